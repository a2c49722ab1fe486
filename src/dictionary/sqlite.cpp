#include "sqlite.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>

namespace kodrevina::sqlite {

namespace {

std::string messageOf(sqlite3 *db, int code)
{
    // The connection's message tells more than the code's, when it is about this code.
    if (db && sqlite3_extended_errcode(db) == code)
        return sqlite3_errmsg(db);
    return sqlite3_errstr(code);
}

int onProgress(void *flag) { return static_cast<const std::atomic<bool> *>(flag)->load(std::memory_order_relaxed) ? 1 : 0; }

// Each connection is used by one thread at a time, so SQLite takes no lock on each call.
constexpr int commonFlags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_EXRESCODE;

// The databases of createOn and readOn are named "/kodrevina-descriptor/<fd>": SQLite's own file layer
// takes the name as it is, and opening it gives a duplicate of the descriptor. (Through
// /proc/self/fd/<fd> it would not do: SQLite follows the link to the unnamed file's
// pretend name and makes a new file of that name.)
constexpr std::string_view descriptorFolder = "/kodrevina-descriptor/";
constexpr const char *descriptorVfsName = "kodrevina-descriptor";
sqlite3_syscall_ptr realOpen = nullptr;

int openDescriptor(const char *path, int flags, int mode)
{
    const std::string_view name(path);
    if (name.substr(0, descriptorFolder.size()) != descriptorFolder)
        return reinterpret_cast<int (*)(const char *, int, int)>(realOpen)(path, flags, mode);
    const std::string_view number = name.substr(descriptorFolder.size());
    int fd = 0;
    for (const char digit : number) {
        if (digit < '0' || digit > '9' || fd > 100000000) {
            fd = -1;
            break;
        }
        fd = fd * 10 + (digit - '0');
    }
    if (number.empty() || fd < 0) {
        errno = ENOENT; // a journal or the like beside it: there is no such file
        return -1;
    }
    // SQLite keeps its files at descriptor 3 and above.
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

int namedAsGiven(sqlite3_vfs *, const char *name, int size, char *out)
{
    const std::size_t length = std::strlen(name);
    if (length + 1 > static_cast<std::size_t>(size))
        return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

// SQLite's own Unix file layer, but for the names of createOn and readOn.
sqlite3_vfs *descriptorVfs()
{
    static sqlite3_vfs *vfs = [] {
        sqlite3_initialize();
        sqlite3_vfs *base = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs copy = *base;
        copy.zName = descriptorVfsName;
        copy.xFullPathname = namedAsGiven;
        // The system calls are shared by all of SQLite's Unix layers; every other name opens
        // as before.
        realOpen = base->xGetSystemCall(base, "open");
        if (!realOpen || base->xSetSystemCall(base, "open", reinterpret_cast<sqlite3_syscall_ptr>(openDescriptor)) != SQLITE_OK)
            return static_cast<sqlite3_vfs *>(nullptr);
        sqlite3_vfs_register(&copy, 0);
        return &copy;
    }();
    return vfs;
}

} // namespace

Statement::Statement(Statement &&other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(statement_);
        db_ = other.db_;
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::fail(int code) const { throw Error(code, messageOf(db_, code)); }

void Statement::bind(int index, std::string_view text)
{
    const int code = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK)
        fail(code);
}

void Statement::bind(int index, std::int64_t value)
{
    const int code = sqlite3_bind_int64(statement_, index, value);
    if (code != SQLITE_OK)
        fail(code);
}

bool Statement::step()
{
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    fail(sqlite3_extended_errcode(db_));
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
    case SQLITE_FLOAT:
        return Type::real;
    case SQLITE_TEXT:
        return Type::text;
    case SQLITE_BLOB:
        return Type::blob;
    default:
        return Type::null;
    }
}

std::string_view Statement::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
    if (!bytes)
        return {};
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

Connection Connection::opened(const std::string &name, int flags, const char *vfs)
{
    sqlite3 *db = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &db, flags | commonFlags, vfs);
    // The connection is closed again on failure, as SQLite asks, once it has told why.
    Connection connection(db);
    if (code != SQLITE_OK)
        connection.fail(code);
    return connection;
}

Connection Connection::create(const std::string &path) { return opened(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); }

Connection Connection::openReadOnly(const std::string &path) { return opened(path, SQLITE_OPEN_READONLY); }

Connection Connection::createOn(int fd)
{
    if (!descriptorVfs())
        throw Error(SQLITE_CANTOPEN, "SQLite's file layer cannot write to an open file");
    return opened(std::string(descriptorFolder) + std::to_string(fd), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                  descriptorVfsName);
}

Connection Connection::readOn(int fd)
{
    if (!descriptorVfs())
        throw Error(SQLITE_CANTOPEN, "SQLite's file layer cannot read an open file");
    // immutable: the file is taken not to change while it is read, so SQLite neither locks it
    // nor looks beside it for a journal.
    return opened("file:" + std::string(descriptorFolder) + std::to_string(fd) + "?immutable=1",
                  SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, descriptorVfsName);
}

Connection::Connection(Connection &&other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stop_(other.stop_)
{
    if (stop_)
        sqlite3_progress_handler(db_, 1000, onProgress, const_cast<std::atomic<bool> *>(stop_));
}

Connection &Connection::operator=(Connection &&other) noexcept
{
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
        stop_ = other.stop_;
    }
    return *this;
}

Connection::~Connection()
{
    // Statements still open keep the connection alive until they are finalized.
    sqlite3_close_v2(db_);
}

void Connection::fail(int code) const { throw Error(code, messageOf(db_, code)); }

void Connection::exec(const std::string &sql)
{
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        fail(sqlite3_extended_errcode(db_));
}

Statement Connection::prepare(std::string_view sql)
{
    sqlite3_stmt *statement = nullptr;
    const int code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK)
        fail(sqlite3_extended_errcode(db_));
    if (!statement)
        throw Error(SQLITE_MISUSE, "no statement in \"" + std::string(sql) + "\"");
    return Statement(db_, statement);
}

void Connection::flushCache()
{
    const int code = sqlite3_db_cacheflush(db_);
    if (code != SQLITE_OK)
        fail(code);
}

void Connection::stopWhen(const std::atomic<bool> *flag)
{
    stop_ = flag;
    // SQLite asks the handler every thousand steps of its virtual machine.
    sqlite3_progress_handler(db_, flag ? 1000 : 0, flag ? onProgress : nullptr, const_cast<std::atomic<bool> *>(flag));
}

} // namespace kodrevina::sqlite
