#include "sqlite.h"

#include <sqlite3.h>

#include <cerrno>
#include <string>
#include <utility>

namespace kodrevina::sqlite {

namespace {

// Why the system failed the file, of a code that says it did: the errno of the database
// file's last failed call, else of the connection's.
int systemErrorOf(sqlite3 *db, int code)
{
    const int primary = code & 0xff;
    // SQLite keeps no errno for a full disk; no page limit is set, so that is what it means.
    if (primary == SQLITE_FULL)
        return ENOSPC;
    if (!db || (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR))
        return 0;
    int error = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error) != SQLITE_OK || error == 0)
        error = sqlite3_system_errno(db);
    return error;
}

[[noreturn]] void fail(sqlite3 *db, int code)
{
    // The connection's message tells more than the code's, when it is about this code.
    throw Error(code, db && sqlite3_extended_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code),
                systemErrorOf(db, code));
}

// A nonzero answer makes SQLite abort the running query with SQLITE_INTERRUPT. Relaxed order is
// enough, as no other data is read on the strength of the flag.
int onProgress(void *flag) { return static_cast<const std::atomic<bool> *>(flag)->load(std::memory_order_relaxed) ? 1 : 0; }

// Each connection is used by one thread at a time, so SQLite takes no lock on each call.
constexpr int commonFlags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_EXRESCODE;

} // namespace

Error::Cause Error::cause() const
{
    // These must be matched whole: SQLITE_READONLY_ROLLBACK is 776, and 776 & 0xff is 8, plain
    // SQLITE_READONLY, which the second switch would file under other.
    switch (code_) {
    case SQLITE_READONLY_ROLLBACK:
        return Cause::hotJournal;
    case SQLITE_READONLY_RECOVERY:
    case SQLITE_READONLY_CANTINIT:
        return Cause::walRecovery;
    default:
        break;
    }
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5, SQLITE_BUSY, and so
    // counts as busy.
    switch (code_ & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Cause::busy;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
        return Cause::cannotOpen;
    default:
        return Cause::other;
    }
}

bool Error::damaged() const { return (code_ & 0xff) == SQLITE_CORRUPT || (code_ & 0xff) == SQLITE_NOTADB; }

bool Error::folderReadOnly() const { return code_ == SQLITE_READONLY_DIRECTORY; }

Statement::Statement(Statement &&other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr))
{
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::bind(int index, std::string_view text)
{
    const int code = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK)
        fail(db_, code);
}

void Statement::bind(int index, std::int64_t value)
{
    const int code = sqlite3_bind_int64(statement_, index, value);
    if (code != SQLITE_OK)
        fail(db_, code);
}

void Statement::bindNull(int index)
{
    const int code = sqlite3_bind_null(statement_, index);
    if (code != SQLITE_OK)
        fail(db_, code);
}

bool Statement::step()
{
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    fail(db_, sqlite3_extended_errcode(db_));
}

void Statement::reset()
{
    // reset() repeats the last step's failure, which step() has already thrown.
    sqlite3_reset(statement_);
}

Type Statement::type(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return Type::integer;
    case SQLITE_TEXT:
        return Type::text;
    case SQLITE_NULL:
        return Type::null;
    default:
        return Type::other;
    }
}

std::string_view Statement::text(int column) const
{
    // SQL NULL yields a null pointer and so an empty view, just as an empty string does; type()
    // tells them apart.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    if (!bytes)
        return {};
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

Connection Connection::opened(const std::string &name, int flags)
{
    sqlite3 *db = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &db, flags | commonFlags, nullptr);
    // The connection is closed again on failure, as SQLite asks, once it has told why.
    Connection connection(db);
    if (code != SQLITE_OK)
        fail(db, code);
    return connection;
}

Connection Connection::create(const std::string &path) { return opened(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); }

Connection Connection::openReadOnly(const std::string &path) { return opened(path, SQLITE_OPEN_READONLY); }

Connection Connection::openReadOnlyUri(const std::string &uri) { return opened(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI); }
Connection Connection::openReadWrite(const std::string &path) { return opened(path, SQLITE_OPEN_READWRITE); }

std::size_t Connection::longestPath()
{
    // The file layers are registered by initialization, which may not have happened yet when no
    // connection has been opened.
    sqlite3_initialize();
    const sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    return vfs ? static_cast<std::size_t>(vfs->mxPathname) : 0;
}

Connection::Connection(Connection &&other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection::~Connection()
{
    // Statements still open keep the connection alive until they are finalized.
    sqlite3_close_v2(db_);
}

// Several statements may stand in sql; the first failure stops the run, and the rest are not
// executed.
void Connection::exec(const std::string &sql)
{
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        fail(db_, sqlite3_extended_errcode(db_));
}

Statement Connection::prepare(std::string_view sql)
{
    sqlite3_stmt *statement = nullptr;
    // The size is passed, so sql needs no terminating zero. Only its first statement is compiled.
    const int code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK)
        fail(db_, sqlite3_extended_errcode(db_));
    // Empty text or a mere comment compiles without error to no statement.
    if (!statement)
        throw Error(SQLITE_MISUSE, "no statement in \"" + std::string(sql) + "\"");
    return Statement(db_, statement);
}

void Connection::flushCache()
{
    const int code = sqlite3_db_cacheflush(db_);
    if (code != SQLITE_OK)
        fail(db_, code);
}

std::int64_t Connection::fileSize()
{
    sqlite3_file *file = nullptr;
    sqlite3_int64 size = -1;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods
        || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return -1;
    return size;
}

// flag is kept by address, so it must outlive the queries run here. A second call replaces the
// first flag, as a connection has one handler.
void Connection::stopWhen(const std::atomic<bool> &flag)
{
    // SQLite asks the handler every thousand steps of its virtual machine.
    sqlite3_progress_handler(db_, 1000, onProgress, const_cast<std::atomic<bool> *>(&flag));
}

} // namespace kodrevina::sqlite
