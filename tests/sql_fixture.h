#pragma once

// Dictionary files made by other means than the game's builder, for the tests: statements
// run through an ordinary connection of the test's own, as another program would run them.

#include "sqlite.h"

#include <QFile>
#include <QList>
#include <QMetaType>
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
    try {
        kodrevina::sqlite::Connection db = kodrevina::sqlite::Connection::create(QFile::encodeName(path).toStdString());
        for (const QString &statement : statements) {
            try {
                db.exec(statement.toStdString());
            } catch (const kodrevina::sqlite::Error &error) {
                QFAIL(qPrintable(statement + QStringLiteral(": ") + QString::fromUtf8(error.what())));
            }
        }
    } catch (const kodrevina::sqlite::Error &error) {
        QFAIL(error.what());
    }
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
// indexes, whatever values it is given (a null or invalid one stored as NULL, a number as
// an integer, anything else as text).
inline void writeForeignFile(const QString &path, const Rows &rows, const QList<int> &tables = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                             const QString &column = QStringLiteral("Reci"))
{
    try {
        kodrevina::sqlite::Connection db = kodrevina::sqlite::Connection::create(QFile::encodeName(path).toStdString());
        db.exec("BEGIN");
        for (const int n : tables)
            db.exec(QStringLiteral("CREATE TABLE \"%1\" (%2 TEXT)").arg(n).arg(column).toStdString());
        for (const auto &[table, value] : rows) {
            kodrevina::sqlite::Statement insert = db.prepare(QStringLiteral("INSERT INTO \"%1\" VALUES (?)").arg(table).toStdString());
            // A parameter left unbound is NULL.
            const int type = value.typeId();
            if (type == QMetaType::Int || type == QMetaType::LongLong)
                insert.bind(1, static_cast<std::int64_t>(value.toLongLong()));
            else if (value.isValid() && !value.isNull() && !(type == QMetaType::QString && value.toString().isNull()))
                insert.bind(1, value.toString().toStdString());
            insert.step();
        }
        db.exec("COMMIT");
    } catch (const kodrevina::sqlite::Error &error) {
        QFAIL(error.what());
    }
}

} // namespace testing
