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
    membershipQueries_.clear();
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

QSqlQuery *SqlDictionary::membershipQuery(int length)
{
    auto found = membershipQueries_.find(length);
    if (found == membershipQueries_.end()) {
        QSqlQuery query(QSqlDatabase::database(connectionName_, false));
        query.setForwardOnly(true);
        // A length with no table (or no Reci column) holds no words.
        const bool prepared = query.prepare(
            QStringLiteral("SELECT 1 FROM %1 WHERE upper(Reci) = ? LIMIT 1").arg(tableName(length)));
        found = membershipQueries_.emplace(length, prepared ? std::optional<QSqlQuery>(std::move(query))
                                                            : std::nullopt).first;
    }
    return found->second ? &*found->second : nullptr;
}

bool SqlDictionary::contains(const std::string &candidate)
{
    const int length = static_cast<int>(candidate.size());
    if (length < 1 || length > lastDrawLength)
        return false;
    QSqlQuery *query = membershipQuery(length);
    if (!query)
        return false;
    query->bindValue(0, QString::fromStdString(candidate));
    if (!query->exec())
        throw WordSourceError("cannot look up a word: " + query->lastError().text().toStdString());
    const bool found = query->next();
    query->finish();
    return found;
}

} // namespace kodrevina
