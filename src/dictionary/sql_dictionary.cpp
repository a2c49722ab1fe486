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
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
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

// The CPU this thread runs on now, or -1.
int currentCpu()
{
#if defined(__linux__)
    return sched_getcpu();
#else
    return -1;
#endif
}

// Makes the calling thread one that runs only on CPU time nothing else of the system wants,
// so that it slows neither the window being built nor the X server showing it.
// A new thread starts on the CPU of the thread that made it, and some schedulers (seen on a
// virtual machine) leave it there for many milliseconds; still on the CPU it was made on,
// the thread first moves once to another that the process may use, and is then left to the
// scheduler.
void runInBackground([[maybe_unused]] int openingCpu)
{
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (openingCpu >= 0 && openingCpu < CPU_SETSIZE && sched_getcpu() == openingCpu
        && pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed) == 0) {
        cpu_set_t others = allowed;
        CPU_CLR(openingCpu, &others);
        if (CPU_COUNT(&others) > 0 && pthread_setaffinity_np(pthread_self(), sizeof others, &others) == 0)
            pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed);
    }
    const sched_param lowest{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &lowest);
#endif
}

// Runs a statement through SQLite directly, row by row, taking one column of each row: some
// ten times quicker than through QSqlQuery for the many rows a table has, and usable on a
// connection Qt does not know.
class Rows {
public:
    Rows(sqlite3 *handle, const QString &sql, int column = 0) : handle_(handle), column_(column)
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
        // sqlite3_column_ ones, do not lock the connection on every call. (Each connection
        // is used by one thread only.)
        value_ = step == SQLITE_ROW ? sqlite3_column_value(statement_, column_) : nullptr;
        return value_ != nullptr;
    }
    // Binds text to the statement's parameter at index (from 1), before the first next().
    void bind(int index, const QString &value)
    {
        const QByteArray text = value.toUtf8();
        ok_ = ok_ && sqlite3_bind_text(statement_, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool failed() const { return !ok_; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(handle_)); }
    int type() const { return sqlite3_value_type(value_); }
    long long integer() const { return sqlite3_value_int64(value_); }
    // Another column of the row, as text; for the few rows of the checks at opening.
    QString textOf(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(statement_, column)) : QString();
    }
    // The value as text, as SQLite renders it.
    std::string_view text() const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value_));
        return bytes ? std::string_view(bytes, static_cast<size_t>(sqlite3_value_bytes(value_))) : std::string_view();
    }

private:
    sqlite3 *handle_;
    int column_;
    sqlite3_stmt *statement_ = nullptr;
    sqlite3_value *value_ = nullptr;
    bool ok_ = false;
};

} // namespace

Q_LOGGING_CATEGORY(lcDictionary, "kodrevina.dictionary")

QString unusableDictionaryMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Recnik \"%1\" ne moze da se koristi: %2").arg(path, reason);
}

QString noWordReason(int length) { return QStringLiteral("tabela %1 nema nijednu rec.").arg(length); }

// One call's time on the file: queries that run longer are stopped by onProgress.
class SqlDictionary::Reading {
public:
    explicit Reading(ReadClock &clock) : clock_(clock), outer_(!clock.deadline)
    {
        if (outer_) {
            clock_.timedOut = false;
            clock_.deadline = std::chrono::steady_clock::now() + readLimit;
        }
    }
    ~Reading()
    {
        if (outer_)
            clock_.deadline.reset();
    }
    Reading(const Reading &) = delete;
    Reading &operator=(const Reading &) = delete;

private:
    ReadClock &clock_;
    bool outer_;
};

SqlDictionary::SqlDictionary(QByteArray path, QString connectionName, Prefetch prefetch)
    : path_(std::move(path)), connectionName_(std::move(connectionName)), prefetch_(prefetch)
{
}

SqlDictionary::~SqlDictionary()
{
    stopPrefetch();
    for (Table &table : byLength_)
        table.lookup.reset();
    if (qtConnected_) {
        QSqlDatabase::database(connectionName_, false).close();
        QSqlDatabase::removeDatabase(connectionName_);
    }
    sqlite3_close(rawHandle_);
    if (fd_ >= 0)
        ::close(fd_);
}

QString SqlDictionary::path() const { return QFile::decodeName(path_); }

void SqlDictionary::fail(const QString &reason, const QString &detail) const
{
    throw WordSourceError(WordSourceError::Kind::failed, unusableDictionaryMessage(path(), reason).toStdString(),
                          detail.toStdString());
}

void SqlDictionary::failQuery(const ReadClock &clock, int table, const QString &reason, const QString &detail) const
{
    // A file changed under a query makes it fail in ways of its own ("malformed").
    checkUnchanged();
    if (!clock.timedOut)
        fail(reason, detail);
    const QString what = table > 0 ? QStringLiteral("citanje tabele %1").arg(table) : QStringLiteral("citanje datoteke");
    fail(QStringLiteral("%1 traje duze od %2 s, pa je prekinuto.")
             .arg(what)
             .arg(std::chrono::duration<double>(readLimit).count()),
         detail);
}

int SqlDictionary::onProgress(void *clock)
{
    auto *self = static_cast<ReadClock *>(clock);
    if (self->stop && self->stop->load(std::memory_order_relaxed))
        return 1;
    if (self->deadline && std::chrono::steady_clock::now() > *self->deadline) {
        self->timedOut = true;
        return 1;
    }
    return 0;
}

std::unique_ptr<SqlDictionary> SqlDictionary::open(const QString &path, Prefetch prefetch)
{
    return openEncoded(QFile::encodeName(path), prefetch);
}

std::unique_ptr<SqlDictionary> SqlDictionary::openEncoded(const QByteArray &path, Prefetch prefetch)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path.toStdString()), error);
    if (error)
        absolute = path.toStdString();
    std::unique_ptr<SqlDictionary> dictionary(new SqlDictionary(
        QByteArray::fromStdString(absolute.lexically_normal().native()), nextConnectionName(), prefetch));
    Reading reading(dictionary->clock_);
    dictionary->checkFile();
    dictionary->connect();
    dictionary->checkSchema();
    dictionary->checkUnchanged();
    // Only a file that passed every check is read ahead; what fails there fails a draw.
    if (dictionary->readerHandle_) {
        try {
            dictionary->reader_ = std::thread(&SqlDictionary::prefetchDraws, dictionary.get(), currentCpu());
        } catch (const std::system_error &failure) {
            // Without a thread every length is read when first drawn.
            qCWarning(lcDictionary) << "no thread to read the words ahead:" << failure.what();
        }
    }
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

namespace {

// How the game's connections open the file: read-only and immutable, so that SQLite neither
// creates a missing file nor leaves a journal or any other file beside it. The path goes to
// SQLite as a URI of its bytes, so a name that is not valid text is opened as it is spelled.
QByteArray uriOf(const QByteArray &path) { return "file:" + path.toPercentEncoding("/") + "?mode=ro&immutable=1"; }

// The flags of Qt's SQLite driver for a connection opened read-only with URIs allowed. Each
// connection is used by one thread only (besides sqlite3_interrupt, which may come from any
// thread), so it takes no lock on each call.
constexpr int openFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;

} // namespace

// The checks at opening run on a connection of SQLite's own: loading Qt's SQLite driver
// takes longer than all of them, and the window need not wait for it. Qt's connection is
// made when a lookup first reads the file (see database()).
void SqlDictionary::connect()
{
    const QByteArray uri = uriOf(path_);
    if (sqlite3_open_v2(uri.constData(), &rawHandle_, openFlags, nullptr) != SQLITE_OK) {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(rawHandle_));
        sqlite3_close(rawHandle_);
        rawHandle_ = nullptr;
        fail(QStringLiteral("datoteka ne moze da se otvori."), detail);
    }
    handle_ = rawHandle_;
    sqlite3_progress_handler(handle_, 1000, &SqlDictionary::onProgress, &clock_);
    // The reading thread's connection, opened as the first and right after it, so that both
    // see the same file. Without it every length is read when first drawn.
    if (prefetch_ == Prefetch::draws && sqlite3_threadsafe() != 0
        && sqlite3_open_v2(uri.constData(), &readerHandle_, openFlags, nullptr) != SQLITE_OK) {
        qCWarning(lcDictionary) << "no connection to read the words ahead:" << sqlite3_errmsg(readerHandle_);
        sqlite3_close(readerHandle_);
        readerHandle_ = nullptr;
    }
}

QSqlDatabase SqlDictionary::database()
{
    if (qtConnected_)
        return QSqlDatabase::database(connectionName_, false);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    // A connection that failed is taken away again, so that the next lookup tries afresh.
    const auto failConnection = [&](const QString &reason, const QString &detail = {}) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
        fail(reason, detail);
    };
    if (!db.isValid())
        failConnection(QStringLiteral("nedostaje SQLite upravljac za Qt (paket libqt6sql6-sqlite)."));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    db.setDatabaseName(QString::fromLatin1(uriOf(path_)));
    if (!db.open())
        failConnection(QStringLiteral("datoteka ne moze da se otvori."), db.lastError().text());
    // The driver's own connection, to stop any query that runs too long. (Debian's Qt
    // driver uses the system's SQLite, the library linked here.)
    sqlite3 *driverHandle = nullptr;
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        driverHandle = *static_cast<sqlite3 *const *>(handle.constData());
    if (!driverHandle) {
        db.close();
        failConnection(QStringLiteral("SQLite upravljac za Qt ne daje svoju vezu s bazom."));
    }
    sqlite3_progress_handler(driverHandle, 1000, &SqlDictionary::onProgress, &clock_);
    // From here on the driver's connection serves every read of this thread; the one the
    // checks ran on is no longer needed. (No statement of it is open between calls.)
    handle_ = driverHandle;
    sqlite3_close(rawHandle_);
    rawHandle_ = nullptr;
    qtConnected_ = true;
    return db;
}

void SqlDictionary::checkSchema()
{
    Rows tables(handle_, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type IN ('table', 'view')"));
    QHash<QString, QString> virtualSql;
    while (tables.next()) {
        const QString name = tables.textOf(0);
        const QString sql = tables.textOf(1);
        tables_ << name;
        if (sql.startsWith(QLatin1String("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive))
            virtualSql.insert(name, sql);
    }
    if (tables.failed())
        failQuery(clock_, 0, QStringLiteral("datoteka nije recnik."), tables.error());
    // SQLite reads a file cut inside its last page as if the missing bytes were zeros, so a
    // file shorter than the pages it declares would be played with whatever it has lost.
    {
        Rows pages(handle_, QStringLiteral("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()"));
        if (pages.next() && pages.integer() > opened_.size)
            fail(QStringLiteral("datoteka je skracena i ostecena."));
    }

    for (int n = firstDrawLength; n <= lastDrawLength; ++n) {
        const QString number = QString::number(n);
        if (!tables_.contains(number))
            fail(QStringLiteral("nema tabele %1.").arg(n));
        const QString unreadable = QStringLiteral("tabela %1 ne moze da se procita.").arg(n);
        // A virtual table is read by a module of SQLite's; one this program's SQLite lacks
        // shows no columns at all.
        if (virtualSql.contains(number)) {
            Rows probe(handle_, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(tableName(n)));
            probe.next();
            if (probe.failed()) {
                const QString detail = probe.error();
                const QString module = moduleOf(virtualSql.value(number));
                if (!module.isEmpty()) {
                    Rows known(handle_, QStringLiteral("SELECT 1 FROM pragma_module_list WHERE name = ? COLLATE NOCASE"));
                    known.bind(1, module);
                    if (!known.next() && !known.failed())
                        fail(QStringLiteral("tabela %1 je virtuelna tabela modula %2, koji ovaj program nema.")
                                 .arg(n)
                                 .arg(module.size() <= 40 ? module : module.left(40) + QStringLiteral("...")),
                             detail);
                }
                failQuery(clock_, n, unreadable, detail);
            }
        }
        {
            Rows columns(handle_, QStringLiteral("PRAGMA table_info(%1)").arg(tableName(n)), 1);
            bool hasReci = false;
            bool anyRow = false;
            while (columns.next()) {
                anyRow = true;
                hasReci = hasReci || columns.textOf(1).compare(QLatin1String("Reci"), Qt::CaseInsensitive) == 0;
            }
            // A failure after the first row ends the list, as the columns read so far tell.
            if (columns.failed() && !anyRow)
                failQuery(clock_, n, unreadable, columns.error());
            if (!hasReci)
                fail(QStringLiteral("tabela %1 nema kolonu Reci.").arg(n));
        }

        // One drawable row is enough here; how many there are is counted when a game first
        // draws this length. On our files the first row of the draw index answers; on others
        // the first row that is a word.
        Rows first(handle_, QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(tableName(n), drawable));
        if (!first.next()) {
            if (first.failed())
                failQuery(clock_, n, unreadable, first.error());
            fail(noWordReason(n));
        }
    }
}

namespace {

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

// Whether SQLite would answer the query by sorting the table's rows (the draw without an
// index giving the order) or, with scanCounts, by reading them all (the lookup without an
// index on the upper-cased words).
bool wholeTableWalk(sqlite3 *handle, const QString &sql, bool scanCounts)
{
    // The plan's fourth column describes each step.
    Rows plan(handle, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, 3);
    bool walks = false;
    while (plan.next()) {
        const std::string_view step = plan.text();
        walks = walks || step.find("TEMP B-TREE") != std::string_view::npos || (scanCounts && step.starts_with("SCAN"));
    }
    return walks || plan.failed(); // on a failure, the read that follows tells why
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
SqlDictionary::DrawWords SqlDictionary::readInOrder(sqlite3 *handle, const ReadClock &clock, int length) const
{
    Rows rows(handle, QStringLiteral("SELECT Reci FROM %1 WHERE %2 ORDER BY Reci").arg(tableName(length), drawable));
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
        failQuery(clock, length, QStringLiteral("tabela %1 ne moze da se procita.").arg(length), rows.error());
    words.shrink_to_fit();
    return {std::move(words), std::nullopt};
}

// One pass over the rows of a table, in whatever order they come: its distinct drawable
// words (forDraw), and its rows upper-cased (forLookup), each sorted here.
SqlDictionary::DrawWords SqlDictionary::readWholeTable(sqlite3 *handle, const ReadClock &clock, int length, bool forDraw,
                                                      bool forLookup) const
{
    Rows rows(handle, QStringLiteral("SELECT Reci FROM %1").arg(tableName(length)));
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
        failQuery(clock, length, QStringLiteral("tabela %1 ne moze da se procita.").arg(length), rows.error());
    for (std::vector<PackedWord> *list : {&drawableWords, &upper}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
        list->shrink_to_fit();
    }
    DrawWords words;
    if (forDraw)
        words.drawable = std::move(drawableWords);
    if (forLookup)
        words.upper = std::move(upper);
    return words;
}

// The words a draw of this length needs; with forLookup, also the rows for lookups when
// the whole table is read for the draw anyway.
SqlDictionary::DrawWords SqlDictionary::readForDraw(sqlite3 *handle, const ReadClock &clock, int length,
                                                   bool forLookup) const
{
    // Without an index that gives the words in order, SQLite would sort the whole table to
    // find them; it is read once as it comes instead, and sorted here, which is quicker.
    const QString ordered = QStringLiteral("SELECT Reci FROM %1 WHERE %2 ORDER BY Reci").arg(tableName(length), drawable);
    DrawWords words = wholeTableWalk(handle, ordered, false) ? readWholeTable(handle, clock, length, true, forLookup)
                                                             : readInOrder(handle, clock, length);
    if (words.drawable.empty())
        fail(noWordReason(length));
    return words;
}

void SqlDictionary::install(int length, DrawWords words)
{
    Table &table = byLength_[static_cast<size_t>(length)];
    table.drawable = std::move(words.drawable);
    if (!table.lookupReady && words.upper) {
        table.upper = std::move(words.upper);
        table.lookupReady = true;
    }
    table.drawReady = true;
}

// The reading thread: the lengths a game draws, one after another, each read as a draw
// reads it and within the same time, on the thread's own connection. A length that a draw
// took over is left to the draw. Running at the lowest priority, the thread may be kept
// waiting by a busy machine, so a length it could not read within the time is not counted
// as failed: the draw reads it again itself, at its own priority and within its own time.
void SqlDictionary::prefetchDraws(int openingCpu)
{
    using State = Prefetched::State;
    runInBackground(openingCpu);
    ReadClock clock;
    clock.stop = &stopping_;
    sqlite3_progress_handler(readerHandle_, 1000, &SqlDictionary::onProgress, &clock);
    for (int length = firstDrawLength; length <= lastDrawLength && !stopping_; ++length) {
        Prefetched &slot = prefetched_[static_cast<size_t>(length)];
        State state = State::waiting;
        if (!slot.state.compare_exchange_strong(state, State::reading))
            continue;
        std::exception_ptr error;
        try {
            Reading reading(clock);
            slot.words = readForDraw(readerHandle_, clock, length, true);
            checkUnchanged();
        } catch (...) {
            error = std::current_exception();
        }
        const bool outOfTime = error && clock.timedOut;
        if (!outOfTime)
            slot.error = error;
        // A draw that stopped waiting has taken the length over, and these words stay unused.
        state = State::reading;
        slot.state.compare_exchange_strong(state, outOfTime ? State::taken : State::done);
        slot.finished.release();
    }
    // The connection stays open until the thread has ended, for stopPrefetch; what SQLite
    // holds in memory for it goes now.
    sqlite3_db_release_memory(readerHandle_);
}

// Takes over what the reading thread read of a length. A draw waits a while for a length
// the thread is reading; one it has not begun or not finished by then, the draw takes over
// to read itself, and what the thread could not read is thrown here. A lookup waits for
// nothing and takes only the thread's words.
void SqlDictionary::takePrefetched(int length, bool draw)
{
    if (!reader_.joinable())
        return;
    // A few times what a length takes to read on a free CPU; at the lowest priority, the
    // thread may take far longer on a machine that has none to spare.
    constexpr std::chrono::milliseconds waitForReader{10};
    using State = Prefetched::State;
    Prefetched &slot = prefetched_[static_cast<size_t>(length)];
    bool waited = false;
    for (;;) {
        State state = slot.state.load();
        if (state == State::taken || (state == State::done && slot.error && !draw))
            return;
        if (state == State::done)
            break;
        if (!draw)
            return;
        if (state == State::reading && !waited) {
            waited = true;
            (void)slot.finished.try_acquire_for(waitForReader);
            continue;
        }
        // Not begun, or not finished in time: read here. (Should the thread finish the
        // length meanwhile, it is taken as done.)
        if (slot.state.compare_exchange_strong(state, State::taken))
            return;
    }
    slot.state = State::taken;
    const std::exception_ptr error = std::exchange(slot.error, nullptr);
    // Thrown once: a later draw of this length reads it again itself.
    if (error)
        std::rethrow_exception(error);
    install(length, std::exchange(slot.words, {}));
}

// Stops the reading thread where it is and waits for it to end.
void SqlDictionary::stopPrefetch()
{
    stopping_ = true;
    if (reader_.joinable()) {
        sqlite3_interrupt(readerHandle_);
        reader_.join();
    }
    sqlite3_close(readerHandle_);
    readerHandle_ = nullptr;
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
    const QSqlDatabase db = database();
    QSqlQuery size(db);
    size.setForwardOnly(true);
    if (!size.exec(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 LIMIT %2)").arg(tableName(length)).arg(smallTableRows + 1))
        || !size.next())
        failQuery(clock_, length, unreadable, size.lastError().text());
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE upper(Reci) = ? LIMIT 1").arg(tableName(length));
    if (size.value(0).toInt() <= smallTableRows
        || wholeTableWalk(handle_, QString(sql).replace(QLatin1Char('?'), QLatin1String("''")), true)) {
        table.upper = std::move(readWholeTable(handle_, clock_, length, false, true).upper);
    } else {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            failQuery(clock_, length, unreadable, query.lastError().text());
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
        takePrefetched(length, true);
        Reading reading(clock_);
        if (!table.drawReady)
            install(length, readForDraw(handle_, clock_, length, !table.lookupReady));
        // Read here or ahead, the first draw of a length reads no further from a file
        // changed since it was opened.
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
    // Rows the reading thread has read for lookups along with the draw's words save reading
    // them again.
    if (length >= firstDrawLength && !table.drawReady)
        takePrefetched(length, false);
    // An answer read from the file holds only if the file is still the one opened; one from
    // memory holds for the file as it was read.
    const bool reads = !table.lookupReady || (!table.upper && table.lookup);
    std::optional<Reading> reading;
    if (reads)
        reading.emplace(clock_);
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
            failQuery(clock_, length, QStringLiteral("rec ne moze da se potrazi."), query.lastError().text());
        found = query.next();
        const QSqlError error = query.lastError();
        query.finish();
        if (!found && error.isValid())
            failQuery(clock_, length, QStringLiteral("rec ne moze da se potrazi."), error.text());
    }
    if (reads)
        checkUnchanged();
    return found;
}

} // namespace kodrevina
