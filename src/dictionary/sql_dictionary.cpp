#include "sql_dictionary.h"

#include "schema.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>
#include <QVariant>

#include <atomic>

namespace kodrevina {

namespace {

using schema::drawable;
using schema::tableName;

QString nextConnectionName()
{
    static std::atomic<int> serial{0};
    return QStringLiteral("kodrevina-dictionary-%1").arg(serial++);
}

} // namespace

Q_LOGGING_CATEGORY(lcDictionary, "kodrevina.dictionary")

QString unusableDictionaryMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Recnik \"%1\" ne moze da se koristi: %2").arg(path, reason);
}

SqlDictionary::SqlDictionary(QString path, QString connectionName)
    : path_(std::move(path)), connectionName_(std::move(connectionName))
{
}

SqlDictionary::~SqlDictionary()
{
    drawQueries_.clear();
    membership_.clear();
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
}

void SqlDictionary::fail(const QString &reason, const QString &detail) const
{
    throw WordSourceError(WordSourceError::Kind::failed, unusableDictionaryMessage(path_, reason).toStdString(),
                          detail.toStdString());
}

std::unique_ptr<SqlDictionary> SqlDictionary::open(const QString &path)
{
    const QFileInfo info(path);
    std::unique_ptr<SqlDictionary> dictionary(new SqlDictionary(info.absoluteFilePath(), nextConnectionName()));
    if (!info.exists())
        dictionary->fail(QStringLiteral("datoteka ne postoji."));
    if (info.isDir())
        dictionary->fail(QStringLiteral("to je folder, a ne datoteka."));
    if (!info.isReadable())
        dictionary->fail(QStringLiteral("datoteka ne moze da se cita."));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), dictionary->connectionName_);
    if (!db.isValid())
        dictionary->fail(QStringLiteral("nedostaje SQLite upravljac za Qt (paket libqt6sql6-sqlite)."));
    // Read-only and immutable: SQLite neither creates a missing file nor leaves a journal
    // or any other file beside it.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(dictionary->path_).toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=ro&immutable=1"));
    if (!db.open())
        dictionary->fail(QStringLiteral("datoteka ne moze da se otvori."), db.lastError().text());
    dictionary->check();
    return dictionary;
}

void SqlDictionary::check()
{
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")))
        fail(QStringLiteral("datoteka nije recnik."), tables.lastError().text());
    while (tables.next())
        tables_ << tables.value(0).toString();
    // SQLite reads a file cut inside its last page as if the missing bytes were zeros, so a
    // file shorter than the pages it declares would be played with whatever it has lost.
    QSqlQuery pages(db);
    if (pages.exec(QStringLiteral("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()"))
        && pages.next() && pages.value(0).toLongLong() > QFileInfo(path_).size())
        fail(QStringLiteral("datoteka je skracena i ostecena."));

    for (int n = firstDrawLength; n <= lastDrawLength; ++n) {
        if (!tables_.contains(QString::number(n)))
            fail(QStringLiteral("nema tabele %1.").arg(n));
        const QString unreadable = QStringLiteral("tabela %1 ne moze da se procita.").arg(n);
        QSqlQuery columns(db);
        if (!columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tableName(n))))
            fail(unreadable, columns.lastError().text());
        bool hasReci = false;
        while (columns.next())
            hasReci = hasReci || columns.value(1).toString().compare(QLatin1String("Reci"), Qt::CaseInsensitive) == 0;
        if (!hasReci)
            fail(QStringLiteral("tabela %1 nema kolonu Reci.").arg(n));

        // The distinct drawable words, and all drawable rows. Both are counted over the
        // ordered words, which the draw index gives without reading the table.
        QSqlQuery counting(db);
        if (!counting.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM (SELECT DISTINCT Reci FROM %1 WHERE %2)),"
                                          " (SELECT COUNT(*) FROM (SELECT Reci FROM %1 WHERE %2 ORDER BY Reci))")
                               .arg(tableName(n), drawable))
            || !counting.next())
            fail(unreadable, counting.lastError().text());
        counts_[n] = counting.value(0).toInt();
        if (counts_[n] == 0)
            fail(QStringLiteral("tabela %1 nema nijednu rec.").arg(n));
        // With no drawable word stored twice, the k-th row in order is the k-th distinct word:
        // the draw then steps over k index entries instead of comparing each with the last,
        // which is some twenty times faster.
        const bool eachOnce = counting.value(1).toInt() == counts_[n];

        QSqlQuery draw(db);
        draw.setForwardOnly(true);
        if (!draw.prepare(QStringLiteral("SELECT %3 Reci FROM %1 WHERE %2 ORDER BY Reci LIMIT 1 OFFSET ?")
                              .arg(tableName(n), drawable, eachOnce ? QString() : QStringLiteral("DISTINCT"))))
            fail(unreadable, draw.lastError().text());
        drawQueries_.emplace(n, std::move(draw));
    }
}

int SqlDictionary::count(int length)
{
    if (length < firstDrawLength || length > lastDrawLength)
        return 0;
    return counts_[length];
}

std::string SqlDictionary::wordAt(int length, int k)
{
    const auto found = drawQueries_.find(length);
    if (found == drawQueries_.end() || k < 0 || k >= counts_[length])
        fail(QStringLiteral("nema reci %1 duzine %2.").arg(k).arg(length));
    QSqlQuery &draw = found->second;
    draw.bindValue(0, k);
    if (!draw.exec() || !draw.next()) {
        const QString why = draw.lastError().text();
        draw.finish();
        fail(QStringLiteral("rec %1 duzine %2 vise ne moze da se procita.").arg(k).arg(length), why);
    }
    std::string word = draw.value(0).toString().toStdString();
    draw.finish();
    return word;
}

SqlDictionary::Membership &SqlDictionary::membership(int length)
{
    auto found = membership_.find(length);
    if (found != membership_.end())
        return found->second;
    Membership result;
    // A length without a table has no words; a table that is there must answer.
    if (!tables_.contains(QString::number(length)))
        return membership_[length];
    const QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE upper(Reci) = ? LIMIT 1").arg(tableName(length))))
        fail(QStringLiteral("tabela %1 ne moze da se procita.").arg(length), query.lastError().text());

    // A lookup through SQLite costs some microseconds whatever the table's size, as much as
    // comparing a hundred words; a table of a few hundred words is read into memory once.
    constexpr int smallTableRows = 1024;
    QSqlQuery reading(db);
    reading.setForwardOnly(true);
    if (reading.exec(QStringLiteral("SELECT upper(Reci) FROM %1 WHERE Reci IS NOT NULL LIMIT %2")
                         .arg(tableName(length))
                         .arg(smallTableRows + 1))) {
        std::unordered_set<std::string> words;
        int rows = 0;
        while (reading.next() && ++rows <= smallTableRows)
            words.insert(reading.value(0).toString().toStdString());
        // A table too big, or one that cannot be read to its end, is asked through SQL.
        if (rows <= smallTableRows && !reading.lastError().isValid())
            result.words = std::move(words);
    }
    if (!result.words)
        result.query = std::move(query);
    return membership_[length] = std::move(result);
}

bool SqlDictionary::contains(std::string_view candidate)
{
    const int length = static_cast<int>(candidate.size());
    if (length < 1 || length > lastDrawLength)
        return false;
    Membership &lookup = membership(length);
    if (lookup.words)
        return lookup.words->count(std::string(candidate)) != 0;
    if (!lookup.query)
        return false;
    QSqlQuery &query = *lookup.query;
    query.bindValue(0, QString::fromLatin1(candidate.data(), static_cast<qsizetype>(candidate.size())));
    if (!query.exec())
        fail(QStringLiteral("rec ne moze da se potrazi."), query.lastError().text());
    const bool found = query.next();
    query.finish();
    return found;
}

} // namespace kodrevina
