#pragma once

// The program's one way into SQLite: a connection, its prepared statements, and what stops
// a query. Every failure is thrown as sqlite::Error with SQLite's own result code and message.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kodrevina::sqlite {

class Error : public std::runtime_error {
public:
    // What a failure says about the file, from its result code.
    enum class Cause {
        busy,          // another connection holds a lock that keeps this one out
        hotJournal,    // a rollback journal to play back first, which a reader may not
        walRecovery,   // a write-ahead log to recover first, which a reader may not
        cannotOpen,    // the file cannot be opened or read
        other,         // no database, a damaged one, or anything else
    };

    Error(int code, const std::string &message, int systemError = 0)
        : std::runtime_error(message), code_(code), systemError_(systemError)
    {
    }
    // SQLite's extended result code (SQLITE_CORRUPT, SQLITE_INTERRUPT, ...).
    int code() const { return code_; }
    Cause cause() const;
    // Whether SQLite found the file damaged or no database at all (SQLITE_CORRUPT, _NOTADB).
    bool damaged() const;
    // Whether a reader could not make the WAL index beside a file in WAL mode, its folder
    // not writable (SQLITE_READONLY_DIRECTORY).
    bool folderReadOnly() const;
    // Of a file that could not be opened, read or written: the system's errno; else 0.
    int systemError() const { return systemError_; }

private:
    int code_;
    int systemError_;
};

// The type of a column's value: other is a real number or a blob.
enum class Type { integer, text, null, other };

class Statement {
public:
    Statement(Statement &&other) noexcept;
    ~Statement();

    // Parameters count from 1. The text is copied.
    void bind(int index, std::string_view text);
    void bind(int index, std::int64_t value);
    void bindNull(int index);

    // The next row: true when there is one, false when the statement is done.
    bool step();
    // Back to before the first row, the bindings kept.
    void reset();

    Type type(int column) const;
    // The column's value as text (SQLite renders numbers); valid until the next step.
    std::string_view text(int column) const;
    std::int64_t integer(int column) const;

private:
    friend class Connection;
    Statement(sqlite3 *db, sqlite3_stmt *statement) : db_(db), statement_(statement) {}

    sqlite3 *db_ = nullptr;
    sqlite3_stmt *statement_ = nullptr;
};

class Connection {
public:
    // A database file by name, made when it is missing, for writing.
    static Connection create(const std::string &path);
    // A database file by name, only read; nothing is made beside it.
    static Connection openReadOnly(const std::string &path);
    // The same of a file named by an SQLite URI ("file:...?immutable=1").
    static Connection openReadOnlyUri(const std::string &uri);
    // An existing database file by name, for writing (only read when the file may not be written).
    static Connection openReadWrite(const std::string &path);
    // The longest absolute path SQLite's file layer takes, in bytes.
    static std::size_t longestPath();

    Connection(Connection &&other) noexcept;
    ~Connection();

    // Runs statements that return no rows the caller wants.
    void exec(const std::string &sql);
    Statement prepare(std::string_view sql);
    // Writes the changes of the open transaction out of the cache into the file (or the WAL).
    void flushCache();
    // The size of the main database file as SQLite's file layer sees it; -1 when unknown.
    std::int64_t fileSize();

    // From now on a query stops (SQLITE_INTERRUPT) soon after flag becomes true.
    void stopWhen(const std::atomic<bool> &flag);

private:
    explicit Connection(sqlite3 *db) : db_(db) {}
    static Connection opened(const std::string &name, int flags);

    sqlite3 *db_ = nullptr;
};

} // namespace kodrevina::sqlite
