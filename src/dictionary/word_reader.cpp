#include "word_reader.h"

#include "schema.h"
#include "word_source.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <string_view>
#include <utility>

namespace kodrevina {

namespace {

constexpr int firstWordLength = 2;
constexpr int lastWordLength = 12;

QString nextConnectionName()
{
    static std::atomic<int> serial{0};
    return QStringLiteral("kodrevina-words-%1").arg(serial++);
}

[[noreturn]] void cannotRead(const QString &detail)
{
    throw WordSourceError(WordSourceError::Kind::failed, "Reci iz recnika ne mogu da se procitaju.",
                          detail.toStdString());
}

// The reading stops after this long, so a table that never ends (a view without end) cannot
// keep the reading thread, and the program with it, busy for good.
constexpr auto readLimit = std::chrono::seconds(5);

int pastDeadline(void *deadline)
{
    return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point *>(deadline) ? 1 : 0;
}

bool hasReciColumn(const QSqlDatabase &db, int length)
{
    QSqlQuery columns(db);
    if (!columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(schema::tableName(length))))
        cannotRead(columns.lastError().text());
    while (columns.next()) {
        if (columns.value(1).toString().compare(QLatin1String("Reci"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// One table's rows, read the quick way: SQLite joins them into one text, a line each, which
// spares the program a step for every row (the separator is written as a literal line break:
// char(10) would be called again for every row). A row holding a line break of its own would
// split in two, so when the lines outnumber the rows the table is read row by row instead.
// Rows of another length than the table's are left out. Returns the rows as UTF-8, each
// followed by a line break.
QByteArray readTable(const QSqlDatabase &db, int length)
{
    const QString table = schema::tableName(length);
    QSqlQuery joined(db);
    joined.setForwardOnly(true);
    if (!joined.exec(QStringLiteral("SELECT COUNT(Reci), group_concat(Reci, '\n') FROM %1").arg(table))
        || !joined.next())
        cannotRead(QStringLiteral("tabela %1: %2").arg(length).arg(joined.lastError().text()));
    const qint64 rowCount = joined.value(0).toLongLong();
    QByteArray text = joined.value(1).toString().toUtf8();
    joined.finish();
    if (rowCount == 0)
        return {};
    text.append('\n');
    if (text.count('\n') == rowCount)
        return text;

    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT Reci FROM %1 WHERE Reci IS NOT NULL").arg(table)))
        cannotRead(QStringLiteral("tabela %1: %2").arg(length).arg(rows.lastError().text()));
    text.clear();
    while (rows.next()) {
        const QByteArray row = rows.value(0).toString().toUtf8();
        if (!row.contains('\n'))
            text.append(row).append('\n');
    }
    if (rows.lastError().isValid())
        cannotRead(QStringLiteral("tabela %1: %2").arg(length).arg(rows.lastError().text()));
    return text;
}

void readTables(const QSqlDatabase &db, std::vector<std::string> &words)
{
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")))
        cannotRead(tables.lastError().text());
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    if (tables.lastError().isValid())
        cannotRead(tables.lastError().text());

    std::vector<std::pair<int, QByteArray>> texts;
    std::size_t lines = 0;
    for (int n = firstWordLength; n <= lastWordLength; ++n) {
        if (!names.contains(QString::number(n)) || !hasReciColumn(db, n))
            continue;
        texts.emplace_back(n, readTable(db, n));
        lines += static_cast<std::size_t>(texts.back().second.count('\n'));
    }
    // A row of n letters is n bytes; a row of another length in bytes is either of another
    // length or not made of the letters A-Z, and no word either way.
    words.reserve(lines);
    for (const auto &[length, text] : texts) {
        const std::string_view all(text.constData(), static_cast<std::size_t>(text.size()));
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\n', at);
            if (end - at == static_cast<std::size_t>(length))
                words.emplace_back(all.substr(at, end - at));
            at = end + 1;
        }
    }
}

// Closes and removes the connection when the reading ends, also by an exception; the
// database handles and queries, declared after it, are gone by then.
class ConnectionGuard {
public:
    explicit ConnectionGuard(QString name) : name_(std::move(name)) {}
    ~ConnectionGuard()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    ConnectionGuard(const ConnectionGuard &) = delete;
    ConnectionGuard &operator=(const ConnectionGuard &) = delete;
    const QString &name() const { return name_; }

private:
    QString name_;
};

} // namespace

std::vector<std::string> readDictionaryWords(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        cannotRead(QStringLiteral("nema datoteke %1").arg(info.absoluteFilePath()));

    const ConnectionGuard connection(nextConnectionName());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection.name());
    if (!db.isValid())
        cannotRead(QStringLiteral("nedostaje SQLite upravljac za Qt"));
    // Read-only and immutable, as the game opens the file: nothing is created or written
    // beside it.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=ro&immutable=1"));
    if (!db.open())
        cannotRead(db.lastError().text());
    auto deadline = std::chrono::steady_clock::now() + readLimit;
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        sqlite3_progress_handler(*static_cast<sqlite3 *const *>(handle.constData()), 1000, pastDeadline, &deadline);
    std::vector<std::string> words;
    readTables(db, words);
    return words;
}

} // namespace kodrevina
