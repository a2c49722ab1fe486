#include "sql_dictionary.h"

#include "schema.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kodrevina {

namespace {

using schema::drawable;
using schema::tableName;

QString nextConnectionName()
{
    static std::atomic<int> serial{0};
    return QStringLiteral("kodrevina-dictionary-%1").arg(serial++);
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The bytes SQLite locks in a database file (its unix locking): a program changing the file
// holds a write lock on one of them, readers hold only read locks.
constexpr off_t pendingByte = 0x40000000;
constexpr off_t lockBytes = 2 + 510; // pending, reserved and the shared range
// The byte of the shared-memory file that every connection to a WAL database keeps locked.
constexpr off_t walConnectionByte = 128;

// Whether another process holds a lock on the bytes that conflicts with one of kind type:
// F_RDLCK asks for write locks only, F_WRLCK for any lock.
bool lockedElsewhere(int fd, short type, off_t start, off_t length)
{
    struct flock probe {};
    probe.l_type = type;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    return ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// The first bytes of a plain file beside the dictionary; empty when there is none.
QByteArray leadingBytes(const QByteArray &path, int count)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    QByteArray bytes(count, '\0');
    const ssize_t got = ::pread(fd, bytes.data(), static_cast<size_t>(count), 0);
    ::close(fd);
    bytes.truncate(got > 0 ? static_cast<int>(got) : 0);
    return bytes;
}

// A rollback journal that starts with its header, left by a program that stopped while
// changing the file: SQLite would put the file back from it before reading. (A journal
// without that header, or an emptied one, holds nothing to put back.)
bool isHotJournal(const QByteArray &journal)
{
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    return leadingBytes(journal, 8) == magic;
}

// A write-ahead log with a valid header and at least one frame: changes that belong to the
// database but are not in its file yet.
bool walHoldsChanges(const QByteArray &wal)
{
    const QByteArray head = leadingBytes(wal, 33);
    return head.size() == 33 && head.startsWith(QByteArray("\x37\x7f\x06", 3))
           && (head[3] == '\x82' || head[3] == '\x83');
}

// The module a CREATE VIRTUAL TABLE statement names, as written; empty if it cannot tell.
QString moduleOf(const QString &sql)
{
    static const QRegularExpression name(QStringLiteral(R"((?:"(?:[^"]|"")*"|\[[^\]]*\]|`(?:[^`]|``)*`|'(?:[^']|'')*'|[^\s.(]+))"));
    static const QRegularExpression statement(
        QStringLiteral(R"(^\s*CREATE\s+VIRTUAL\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?%1(?:\s*\.\s*%1)?\s+USING\s+([A-Za-z_][A-Za-z0-9_$]*))")
            .arg(name.pattern()),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = statement.match(sql);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

Q_LOGGING_CATEGORY(lcDictionary, "kodrevina.dictionary")

QString unusableDictionaryMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Recnik \"%1\" ne moze da se koristi: %2").arg(path, reason);
}

// One call's time on the file: queries that run longer are stopped by onProgress.
class SqlDictionary::Reading {
public:
    explicit Reading(SqlDictionary &dictionary) : dictionary_(dictionary), outer_(!dictionary.deadline_)
    {
        if (outer_) {
            dictionary_.timedOut_ = false;
            dictionary_.deadline_ = std::chrono::steady_clock::now() + readLimit;
        }
    }
    ~Reading()
    {
        if (outer_)
            dictionary_.deadline_.reset();
    }
    Reading(const Reading &) = delete;
    Reading &operator=(const Reading &) = delete;

private:
    SqlDictionary &dictionary_;
    bool outer_;
};

SqlDictionary::SqlDictionary(QByteArray path, QString connectionName)
    : path_(std::move(path)), connectionName_(std::move(connectionName))
{
}

SqlDictionary::~SqlDictionary()
{
    for (Table &table : byLength_)
        table.lookup.reset();
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
    if (fd_ >= 0)
        ::close(fd_);
}

QString SqlDictionary::path() const { return QFile::decodeName(path_); }

void SqlDictionary::fail(const QString &reason, const QString &detail) const
{
    throw WordSourceError(WordSourceError::Kind::failed, unusableDictionaryMessage(path(), reason).toStdString(),
                          detail.toStdString());
}

void SqlDictionary::failQuery(int table, const QString &reason, const QString &detail) const
{
    // A file changed under a query makes it fail in ways of its own ("malformed").
    checkUnchanged();
    if (!timedOut_)
        fail(reason, detail);
    const QString what = table > 0 ? QStringLiteral("citanje tabele %1").arg(table) : QStringLiteral("citanje datoteke");
    fail(QStringLiteral("%1 traje duze od %2 s, pa je prekinuto.")
             .arg(what)
             .arg(std::chrono::duration<double>(readLimit).count()),
         detail);
}

int SqlDictionary::onProgress(void *dictionary)
{
    auto *self = static_cast<SqlDictionary *>(dictionary);
    if (self->deadline_ && std::chrono::steady_clock::now() > *self->deadline_) {
        self->timedOut_ = true;
        return 1;
    }
    return 0;
}

std::unique_ptr<SqlDictionary> SqlDictionary::open(const QString &path) { return openEncoded(QFile::encodeName(path)); }

std::unique_ptr<SqlDictionary> SqlDictionary::openEncoded(const QByteArray &path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path.toStdString()), error);
    if (error)
        absolute = path.toStdString();
    std::unique_ptr<SqlDictionary> dictionary(
        new SqlDictionary(QByteArray::fromStdString(absolute.lexically_normal().native()), nextConnectionName()));
    Reading reading(*dictionary);
    dictionary->checkFile();
    dictionary->connect();
    dictionary->checkSchema();
    dictionary->checkUnchanged();
    return dictionary;
}

SqlDictionary::FileState SqlDictionary::fileState() const
{
    FileState state;
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        fail(QStringLiteral("datoteka vise ne moze da se cita."), errnoText(errno));
    state.size = info.st_size;
    state.modified = static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    // SQLite counts every change it commits at offset 24 of the header.
    if (::pread(fd_, state.changeCounter.data(), state.changeCounter.size(), 24) < 0)
        fail(QStringLiteral("datoteka vise ne moze da se cita."), errnoText(errno));
    return state;
}

void SqlDictionary::checkUnchanged() const
{
    if (fileState() != opened_)
        fail(QStringLiteral("datoteka je izmenjena otkako je igra pocela da je cita. Pokrenite igru ponovo."));
}

// What must hold before SQLite reads the file: a plain file (after symbolic links), that
// can be read, and that no other program holds in the middle of a change.
void SqlDictionary::checkFile()
{
    struct stat info {};
    if (::stat(path_.constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            fail(QStringLiteral("datoteka ne postoji."));
        fail(QStringLiteral("datoteka ne moze da se cita."), errnoText(error));
    }
    if (S_ISDIR(info.st_mode))
        fail(QStringLiteral("to je folder, a ne datoteka."));
    // A pipe would block the read forever, a device would be read without end.
    if (!S_ISREG(info.st_mode))
        fail(QStringLiteral("to nije obicna datoteka."));
    if (::access(path_.constData(), R_OK) != 0)
        fail(QStringLiteral("datoteka ne moze da se cita."), errnoText(errno));
    fd_ = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0)
        fail(QStringLiteral("datoteka ne moze da se cita."), errnoText(errno));
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
        fail(QStringLiteral("to nije obicna datoteka."));
    opened_ = fileState();

    // SQLite is told the file is immutable, so that it neither locks it nor creates a
    // journal or WAL files beside it; it would therefore not see what another program is
    // doing to the file. The game refuses, as SQLite's own locking would, a file that
    // another program is writing, and one that a program left half-changed.
    const QString busy = QStringLiteral("datoteku upravo menja drugi program. Pokusajte ponovo kad on zavrsi.");
    if (lockedElsewhere(fd_, F_RDLCK, pendingByte, lockBytes))
        fail(busy);
    const auto leftHalfChanged = [this](const QByteArray &beside) {
        fail(QStringLiteral("drugi program je prekinut usred izmene i ostavio je datoteku %1. Datoteku prvo treba "
                            "oporaviti: otvorite je jednom u programu sqlite3, u folderu u koji moze da se pise.")
                 .arg(QFile::decodeName(beside)));
    };
    if (isHotJournal(path_ + "-journal"))
        leftHalfChanged(path_ + "-journal");
    QByteArray header(100, '\0');
    const bool isDatabase = ::pread(fd_, header.data(), 100, 0) == 100 && header.startsWith(QByteArray("SQLite format 3", 16));
    const bool walMode = isDatabase && (header[18] == 2 || header[19] == 2);
    if (walMode && walHoldsChanges(path_ + "-wal")) {
        const int shm = ::open((path_ + "-shm").constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        const bool inUse = shm >= 0 && lockedElsewhere(shm, F_WRLCK, walConnectionByte, 1);
        if (shm >= 0)
            ::close(shm);
        if (inUse)
            fail(busy);
        leftHalfChanged(path_ + "-wal");
    }
}

void SqlDictionary::connect()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    if (!db.isValid())
        fail(QStringLiteral("nedostaje SQLite upravljac za Qt (paket libqt6sql6-sqlite)."));
    // Read-only and immutable: SQLite neither creates a missing file nor leaves a journal
    // or any other file beside it. The path goes to SQLite as a URI of its bytes, so a name
    // that is not valid text is opened as it is spelled.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    db.setDatabaseName(QStringLiteral("file:") + QString::fromLatin1(path_.toPercentEncoding("/"))
                       + QStringLiteral("?mode=ro&immutable=1"));
    if (!db.open())
        fail(QStringLiteral("datoteka ne moze da se otvori."), db.lastError().text());
    // The driver's own connection, to stop any query that runs too long. (Debian's Qt
    // driver uses the system's SQLite, the library linked here.)
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        handle_ = *static_cast<sqlite3 *const *>(handle.constData());
    if (!handle_)
        fail(QStringLiteral("SQLite upravljac za Qt ne daje svoju vezu s bazom."));
    sqlite3_progress_handler(handle_, 1000, &SqlDictionary::onProgress, this);
}

void SqlDictionary::checkSchema()
{
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type IN ('table', 'view')")))
        failQuery(0, QStringLiteral("datoteka nije recnik."), tables.lastError().text());
    QHash<QString, QString> virtualSql;
    while (tables.next()) {
        const QString name = tables.value(0).toString();
        const QString sql = tables.value(1).toString();
        tables_ << name;
        if (sql.startsWith(QLatin1String("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive))
            virtualSql.insert(name, sql);
    }
    if (tables.lastError().isValid())
        failQuery(0, QStringLiteral("datoteka nije recnik."), tables.lastError().text());
    // SQLite reads a file cut inside its last page as if the missing bytes were zeros, so a
    // file shorter than the pages it declares would be played with whatever it has lost.
    QSqlQuery pages(db);
    if (pages.exec(QStringLiteral("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()"))
        && pages.next() && pages.value(0).toLongLong() > opened_.size)
        fail(QStringLiteral("datoteka je skracena i ostecena."));

    for (int n = firstDrawLength; n <= lastDrawLength; ++n) {
        const QString number = QString::number(n);
        if (!tables_.contains(number))
            fail(QStringLiteral("nema tabele %1.").arg(n));
        const QString unreadable = QStringLiteral("tabela %1 ne moze da se procita.").arg(n);
        // A virtual table is read by a module of SQLite's; one this program's SQLite lacks
        // shows no columns at all.
        if (virtualSql.contains(number)) {
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(tableName(n)))) {
                const QString detail = probe.lastError().text();
                const QString module = moduleOf(virtualSql.value(number));
                QSqlQuery known(db);
                known.prepare(QStringLiteral("SELECT 1 FROM pragma_module_list WHERE name = ? COLLATE NOCASE"));
                known.addBindValue(module);
                if (!module.isEmpty() && known.exec() && !known.next())
                    fail(QStringLiteral("tabela %1 je virtuelna tabela modula %2, koji ovaj program nema.")
                             .arg(n)
                             .arg(module.size() <= 40 ? module : module.left(40) + QStringLiteral("...")),
                         detail);
                failQuery(n, unreadable, detail);
            }
        }
        QSqlQuery columns(db);
        if (!columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tableName(n))))
            failQuery(n, unreadable, columns.lastError().text());
        bool hasReci = false;
        while (columns.next())
            hasReci = hasReci || columns.value(1).toString().compare(QLatin1String("Reci"), Qt::CaseInsensitive) == 0;
        if (!hasReci)
            fail(QStringLiteral("tabela %1 nema kolonu Reci.").arg(n));

        // One drawable row is enough here; how many there are is counted when a game first
        // draws this length. On our files the first row of the draw index answers; on others
        // the first row that is a word.
        QSqlQuery first(db);
        first.setForwardOnly(true);
        if (!first.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(tableName(n), drawable)))
            failQuery(n, unreadable, first.lastError().text());
        if (!first.next()) {
            if (first.lastError().isValid())
                failQuery(n, unreadable, first.lastError().text());
            fail(QStringLiteral("tabela %1 nema nijednu rec.").arg(n));
        }
    }
}

// Whether SQLite would answer the query by sorting the table's rows (the draw without an
// index giving the order) or, with scanCounts, by reading them all (the lookup without an
// index on the upper-cased words).
bool SqlDictionary::wholeTableWalk(const QString &sql, bool scanCounts)
{
    QSqlQuery plan(QSqlDatabase::database(connectionName_, false));
    plan.setForwardOnly(true);
    if (!plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
        return true; // the read that follows tells why
    bool walks = false;
    while (plan.next()) {
        const QString step = plan.value(3).toString();
        walks = walks || step.contains(QLatin1String("TEMP B-TREE")) || (scanCounts && step.startsWith(QLatin1String("SCAN")));
    }
    return walks;
}

namespace {

// Runs a statement through SQLite directly, row by row: some ten times quicker than
// through QSqlQuery for the many rows a table has.
class Rows {
public:
    Rows(sqlite3 *handle, const QString &sql) : handle_(handle)
    {
        const QByteArray text = sql.toUtf8();
        ok_ = sqlite3_prepare_v2(handle_, text.constData(), -1, &statement_, nullptr) == SQLITE_OK;
    }
    ~Rows() { sqlite3_finalize(statement_); }
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;

    bool next()
    {
        if (!ok_)
            return false;
        const int step = sqlite3_step(statement_);
        ok_ = step == SQLITE_ROW || step == SQLITE_DONE;
        // The row's one value, taken once: the sqlite3_value_ functions, unlike the
        // sqlite3_column_ ones, do not lock the connection on every call. (Only this
        // thread uses the connection.)
        value_ = step == SQLITE_ROW ? sqlite3_column_value(statement_, 0) : nullptr;
        return value_ != nullptr;
    }
    bool failed() const { return !ok_; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(handle_)); }
    int type() const { return sqlite3_value_type(value_); }
    // The value as text, as SQLite renders it.
    std::string_view text() const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value_));
        return bytes ? std::string_view(bytes, static_cast<size_t>(sqlite3_value_bytes(value_))) : std::string_view();
    }

private:
    sqlite3 *handle_;
    sqlite3_stmt *statement_ = nullptr;
    sqlite3_value *value_ = nullptr;
    bool ok_ = false;
};

// Packs 1 to 12 bytes (the caller ensures the size) into two big-endian numbers; with
// upper, the letters a-z upper-cased, as SQLite's upper() does and nothing more.
std::pair<std::uint64_t, std::uint32_t> packWord(std::string_view text, bool upper = false)
{
    std::array<unsigned char, SqlDictionary::lastDrawLength> bytes{};
    std::memcpy(bytes.data(), text.data(), text.size());
    if (upper) {
        for (unsigned char &ch : bytes)
            ch = (ch >= 'a' && ch <= 'z') ? static_cast<unsigned char>(ch - 'a' + 'A') : ch;
    }
    std::uint64_t high = 0;
    std::uint32_t low = 0;
    std::memcpy(&high, bytes.data(), sizeof high);
    std::memcpy(&low, bytes.data() + sizeof high, sizeof low);
    if constexpr (std::endian::native == std::endian::little)
        return {__builtin_bswap64(high), __builtin_bswap32(low)};
    else
        return {high, low};
}

std::string unpackWord(std::uint64_t high, std::uint32_t low)
{
    std::string word;
    for (int shift = 56; shift >= 0 && ((high >> shift) & 0xff) != 0; shift -= 8)
        word += static_cast<char>((high >> shift) & 0xff);
    if (word.size() == 8) {
        for (int shift = 24; shift >= 0 && ((low >> shift) & 0xff) != 0; shift -= 8)
            word += static_cast<char>((low >> shift) & 0xff);
    }
    return word;
}

} // namespace

// The distinct drawable words of a table whose draw index gives them in order: one walk
// over the index.
void SqlDictionary::readInOrder(int length)
{
    Rows rows(handle_, QStringLiteral("SELECT Reci FROM %1 WHERE %2 ORDER BY Reci").arg(tableName(length), drawable));
    std::vector<PackedWord> words;
    while (rows.next()) {
        const std::string_view text = rows.text();
        if (!schema::isDrawableText(text))
            continue;
        const auto [high, low] = packWord(text);
        const PackedWord word{high, low};
        if (words.empty() || !(words.back() == word))
            words.push_back(word);
    }
    if (rows.failed())
        failQuery(length, QStringLiteral("tabela %1 ne moze da se procita.").arg(length), rows.error());
    words.shrink_to_fit();
    byLength_[static_cast<size_t>(length)].drawable = std::move(words);
}

// One pass over the rows of a table, in whatever order they come: its distinct drawable
// words (forDraw), and its rows upper-cased (forLookup), each sorted here.
void SqlDictionary::readWholeTable(int length, bool forDraw, bool forLookup)
{
    Rows rows(handle_, QStringLiteral("SELECT Reci FROM %1").arg(tableName(length)));
    std::vector<PackedWord> drawableWords;
    std::vector<PackedWord> upper;
    while (rows.next()) {
        const int type = rows.type();
        if (type == SQLITE_NULL)
            continue;
        const std::string_view text = rows.text();
        if (forDraw && type == SQLITE_TEXT && schema::isDrawableText(text)) {
            const auto [high, low] = packWord(text);
            drawableWords.push_back({high, low});
        }
        // Only rows as long as the table's words can equal a candidate looked up here, and
        // one with a NUL inside never can.
        if (forLookup && text.size() == static_cast<size_t>(length) && text.find('\0') == std::string_view::npos) {
            const auto [high, low] = packWord(text, true);
            upper.push_back({high, low});
        }
    }
    if (rows.failed())
        failQuery(length, QStringLiteral("tabela %1 ne moze da se procita.").arg(length), rows.error());
    Table &table = byLength_[static_cast<size_t>(length)];
    for (std::vector<PackedWord> *list : {&drawableWords, &upper}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
        list->shrink_to_fit();
    }
    if (forDraw)
        table.drawable = std::move(drawableWords);
    if (forLookup)
        table.upper = std::move(upper);
}

SqlDictionary::Table &SqlDictionary::forDraw(int length)
{
    Table &table = byLength_[static_cast<size_t>(length)];
    if (table.drawReady)
        return table;
    // Without an index that gives the words in order, SQLite would sort the whole table to
    // find them; it is read once as it comes instead, and sorted here, which is quicker.
    const QString ordered = QStringLiteral("SELECT Reci FROM %1 WHERE %2 ORDER BY Reci").arg(tableName(length), drawable);
    if (wholeTableWalk(ordered, false))
        readWholeTable(length, true, !table.lookupReady);
    else
        readInOrder(length);
    if (!table.lookupReady && table.upper)
        table.lookupReady = true;
    if (table.drawable.empty())
        fail(QStringLiteral("tabela %1 nema nijednu rec.").arg(length));
    table.drawReady = true;
    return table;
}

SqlDictionary::Table &SqlDictionary::forLookup(int length)
{
    Table &table = byLength_[static_cast<size_t>(length)];
    if (table.lookupReady)
        return table;
    // A length without a table has no words; a table that is there must answer.
    if (!tables_.contains(QString::number(length))) {
        table.lookupReady = true;
        return table;
    }
    const QString unreadable = QStringLiteral("tabela %1 ne moze da se procita.").arg(length);
    // A lookup through SQLite costs some microseconds whatever the table's size, as much as
    // comparing a hundred words; a table of a few hundred rows is read into memory once,
    // and so is a larger one that has no index for the lookup, which would read the whole
    // table for each word.
    constexpr int smallTableRows = 1024;
    const QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QSqlQuery size(db);
    size.setForwardOnly(true);
    if (!size.exec(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 LIMIT %2)").arg(tableName(length)).arg(smallTableRows + 1))
        || !size.next())
        failQuery(length, unreadable, size.lastError().text());
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE upper(Reci) = ? LIMIT 1").arg(tableName(length));
    if (size.value(0).toInt() <= smallTableRows || wholeTableWalk(QString(sql).replace(QLatin1Char('?'), QLatin1String("''")), true)) {
        readWholeTable(length, false, true);
    } else {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            failQuery(length, unreadable, query.lastError().text());
        table.lookup = std::move(query);
    }
    table.lookupReady = true;
    return table;
}

int SqlDictionary::count(int length)
{
    if (length < firstDrawLength || length > lastDrawLength)
        return 0;
    Table &table = byLength_[static_cast<size_t>(length)];
    if (!table.drawReady) {
        Reading reading(*this);
        forDraw(length);
        checkUnchanged();
    }
    return static_cast<int>(table.drawable.size());
}

std::string SqlDictionary::wordAt(int length, int k)
{
    if (length < firstDrawLength || length > lastDrawLength || k < 0 || k >= count(length))
        fail(QStringLiteral("nema reci %1 duzine %2.").arg(k).arg(length));
    const PackedWord &word = byLength_[static_cast<size_t>(length)].drawable[static_cast<size_t>(k)];
    return unpackWord(word.high, word.low);
}

bool SqlDictionary::contains(std::string_view candidate)
{
    const int length = static_cast<int>(candidate.size());
    if (length < 1 || length > lastDrawLength)
        return false;
    Table &table = byLength_[static_cast<size_t>(length)];
    // An answer read from the file holds only if the file is still the one opened; one from
    // memory holds for the file as it was read.
    const bool reads = !table.lookupReady || (!table.upper && table.lookup);
    std::optional<Reading> reading;
    if (reads)
        reading.emplace(*this);
    forLookup(length);
    bool found = false;
    if (table.upper) {
        if (candidate.find('\0') == std::string_view::npos) {
            const auto [high, low] = packWord(candidate);
            found = std::binary_search(table.upper->begin(), table.upper->end(), PackedWord{high, low});
        }
    } else if (table.lookup) {
        QSqlQuery &query = *table.lookup;
        query.bindValue(0, QString::fromLatin1(candidate.data(), static_cast<qsizetype>(candidate.size())));
        if (!query.exec())
            failQuery(length, QStringLiteral("rec ne moze da se potrazi."), query.lastError().text());
        found = query.next();
        const QSqlError error = query.lastError();
        query.finish();
        if (!found && error.isValid())
            failQuery(length, QStringLiteral("rec ne moze da se potrazi."), error.text());
    }
    if (reads)
        checkUnchanged();
    return found;
}

} // namespace kodrevina
