#pragma once

// Dictionary files made by other means than the game's builder, for the tests: statements
// run through an ordinary connection of the test's own, as another program would run them.

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QtTest>

#include <utility>

namespace testing {

// Rows for the tables: the table's length and the value stored.
using Rows = QList<std::pair<int, QVariant>>;

// Runs the statements on the file (created when missing), each of which must succeed.
inline void runSql(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("fixture-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(statement + QStringLiteral(": ") + query.lastError().text()));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A table made by a recursive query that never ends: its rows, row (an SQL expression of
// the row's number x) each, come one after another for as long as they are read.
inline QString endlessView(int table, const QString &row)
{
    return QStringLiteral("CREATE VIEW \"%1\" AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
                          " SELECT %2 AS Reci FROM c")
        .arg(table)
        .arg(row);
}

// A file with the given tables, each with one text column of that name, and the rows: no
// indexes, whatever values it is given.
inline void writeForeignFile(const QString &path, const Rows &rows, const QList<int> &tables = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                             const QString &column = QStringLiteral("Reci"))
{
    const QString name = QStringLiteral("foreign-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const int n : tables)
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE \"%1\" (%2 TEXT)").arg(n).arg(column)));
        for (const auto &[table, value] : rows) {
            QVERIFY(query.prepare(QStringLiteral("INSERT INTO \"%1\" VALUES (?)").arg(table)));
            query.addBindValue(value);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace testing
