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

QString DictionaryProblem::message() const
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

std::unique_ptr<SqlDictionary> SqlDictionary::open(const QString &path, DictionaryProblem *problem)
{
    const QFileInfo info(path);
    auto fail = [&](const QString &reason) -> std::unique_ptr<SqlDictionary> {
        if (problem)
            *problem = {info.absoluteFilePath(), reason};
        return nullptr;
    };
    if (!info.exists())
        return fail(QStringLiteral("datoteka ne postoji."));
    if (info.isDir())
        return fail(QStringLiteral("to je folder, a ne datoteka."));
    if (!info.isReadable())
        return fail(QStringLiteral("datoteka ne moze da se cita."));

    std::unique_ptr<SqlDictionary> dictionary(new SqlDictionary(info.absoluteFilePath(), nextConnectionName()));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), dictionary->connectionName_);
    if (!db.isValid())
        return fail(QStringLiteral("nedostaje SQLite upravljac za Qt (paket libqt6sql6-sqlite)."));
    // Read-only and immutable: SQLite neither creates a missing file nor leaves a journal
    // or any other file beside it.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(dictionary->path_).toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=ro&immutable=1"));
    if (!db.open())
        return fail(QStringLiteral("datoteka ne moze da se otvori (%1).").arg(db.lastError().text()));
    if (const auto reason = dictionary->check())
        return fail(*reason);
    return dictionary;
}

std::optional<QString> SqlDictionary::check()
{
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")))
        return QStringLiteral("datoteka nije recnik (%1).").arg(tables.lastError().text());
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    // SQLite reads a file cut inside its last page as if the missing bytes were zeros, so a
    // file shorter than the pages it declares would be played with whatever it has lost.
    QSqlQuery pages(db);
    if (pages.exec(QStringLiteral("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()"))
        && pages.next() && pages.value(0).toLongLong() > QFileInfo(path_).size())
        return QStringLiteral("datoteka je skracena i ostecena.");

    for (int n = firstDrawLength; n <= lastDrawLength; ++n) {
        if (!names.contains(QString::number(n)))
            return QStringLiteral("nema tabele %1.").arg(n);
        QSqlQuery columns(db);
        bool hasReci = false;
        if (columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tableName(n)))) {
            while (columns.next())
                hasReci = hasReci || columns.value(1).toString().compare(QLatin1String("Reci"), Qt::CaseInsensitive) == 0;
        }
        if (!hasReci)
            return QStringLiteral("tabela %1 nema kolonu Reci.").arg(n);

        // The distinct drawable words, and all drawable rows. Both are counted over the
        // ordered words, which the draw index gives without reading the table.
        QSqlQuery counting(db);
        if (!counting.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM (SELECT DISTINCT Reci FROM %1 WHERE %2)),"
                                          " (SELECT COUNT(*) FROM (SELECT Reci FROM %1 WHERE %2 ORDER BY Reci))")
                               .arg(tableName(n), drawable))
            || !counting.next())
            return QStringLiteral("tabela %1 ne moze da se procita (%2).").arg(n).arg(counting.lastError().text());
        counts_[n] = counting.value(0).toInt();
        if (counts_[n] == 0)
            return QStringLiteral("tabela %1 nema nijednu rec.").arg(n);
        // With no drawable word stored twice, the k-th row in order is the k-th distinct word:
        // the draw then steps over k index entries instead of comparing each with the last,
        // which is some twenty times faster.
        const bool eachOnce = counting.value(1).toInt() == counts_[n];

        QSqlQuery draw(db);
        draw.setForwardOnly(true);
        if (!draw.prepare(QStringLiteral("SELECT %3 Reci FROM %1 WHERE %2 ORDER BY Reci LIMIT 1 OFFSET ?")
                              .arg(tableName(n), drawable, eachOnce ? QString() : QStringLiteral("DISTINCT"))))
            return QStringLiteral("tabela %1 ne moze da se procita (%2).").arg(n).arg(draw.lastError().text());
        drawQueries_.emplace(n, std::move(draw));
    }
    return std::nullopt;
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
        throw WordSourceError("no word " + std::to_string(k) + " of length " + std::to_string(length));
    QSqlQuery &draw = found->second;
    draw.bindValue(0, k);
    if (!draw.exec() || !draw.next()) {
        const std::string why = draw.lastError().text().toStdString();
        draw.finish();
        throw WordSourceError("the dictionary lost word " + std::to_string(k) + " of length "
                              + std::to_string(length) + (why.empty() ? "" : ": " + why));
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
    Membership &result = membership_[length];
    const QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE upper(Reci) = ? LIMIT 1").arg(tableName(length))))
        return result; // no such table: it holds no words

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
    return result;
}

bool SqlDictionary::contains(const std::string &candidate)
{
    const int length = static_cast<int>(candidate.size());
    if (length < 1 || length > lastDrawLength)
        return false;
    Membership &lookup = membership(length);
    if (lookup.words)
        return lookup.words->count(candidate) != 0;
    if (!lookup.query)
        return false;
    QSqlQuery &query = *lookup.query;
    query.bindValue(0, QString::fromStdString(candidate));
    if (!query.exec())
        throw WordSourceError("cannot look up a word: " + query.lastError().text().toStdString());
    const bool found = query.next();
    query.finish();
    return found;
}

} // namespace kodrevina
