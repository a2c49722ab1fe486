#include "dictionary.h"

#include "sqlite.h"

#include <QScopeGuard>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kodrevina {

namespace {

using Reason = DictionaryError::Reason;
using Tables = Dictionary::Tables;

// What SQLite cannot tell, since it would open the path and wait on a pipe or read a device
// without end: whether the path leads to a regular file; nor why it cannot open a path
// longer than it takes.
void checkRegularFile(const std::string &path)
{
    if (path.size() >= sqlite::Connection::longestPath())
        throw DictionaryError(Reason::pathTooLong, path);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw DictionaryError(Reason::vanished, path);
        throw DictionaryError(error == ELOOP ? Reason::linkLoop : Reason::unreadable, path).withSystemError(error);
    }
    if (S_ISDIR(info.st_mode))
        throw DictionaryError(Reason::folder, path);
    if (!S_ISREG(info.st_mode))
        throw DictionaryError(Reason::notRegular, path);
}

// What is wrong with a file SQLite finds damaged or no database, from its header as the
// file format lays it out: no SQLite header, shorter than the header says (or than one
// whole page), or otherwise damaged.
Reason damageOf(const std::string &path)
{
    unsigned char header[100] = {};
    ssize_t got = -1;
    struct stat info {};
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0) {
        got = ::pread(fd, header, sizeof header, 0);
        if (::fstat(fd, &info) != 0)
            got = -1;
        ::close(fd);
    }
    static constexpr char magic[] = "SQLite format 3";
    if (got < 16 || std::memcmp(header, magic, sizeof magic) != 0)
        return Reason::notDatabase;
    if (got < static_cast<ssize_t>(sizeof header))
        return Reason::truncated;
    const auto number = [&header](int at, int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | header[at + i];
        return value;
    };
    const std::uint32_t pageSize = number(16, 2) == 1 ? 65536u : number(16, 2);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return Reason::damaged;
    // The size in pages is the header's own only while its change counter matches the
    // number it is valid for.
    const std::uint32_t pages = number(28, 4);
    const bool sizeValid = pages != 0 && number(24, 4) == number(92, 4);
    if (info.st_size % pageSize != 0 || (sizeValid && info.st_size < static_cast<off_t>(pages) * pageSize))
        return Reason::truncated;
    return Reason::damaged;
}

// The reason for what SQLite said, about the file or, with a table, about reading it.
DictionaryError failure(const sqlite::Error &error, const std::string &path, int table = 0)
{
    using Cause = sqlite::Error::Cause;
    switch (error.cause()) {
    case Cause::busy:
        return DictionaryError(Reason::busy, path, 0, error.what());
    case Cause::hotJournal:
        return DictionaryError(Reason::leftHalfChanged, path, 0, error.what()).withOther(path + "-journal");
    case Cause::walRecovery:
        return DictionaryError(Reason::leftHalfChanged, path, 0, error.what()).withOther(path + "-wal");
    case Cause::cannotOpen:
        if (table == 0)
            return DictionaryError(Reason::unreadable, path, 0, error.what());
        break;
    case Cause::other:
        break;
    }
    if (error.damaged()) {
        const Reason reason = damageOf(path);
        return DictionaryError(reason, path, reason == Reason::damaged ? table : 0, error.what());
    }
    return DictionaryError(table == 0 ? Reason::notDictionary : Reason::tableUnreadable, path, table, error.what());
}

// The length a table's name gives, as the program writes them, or 0.
int lengthNamed(std::string_view name)
{
    for (int n = schema::firstLength; n <= schema::lastLength; ++n) {
        if (name == std::to_string(n))
            return n;
    }
    return 0;
}

// The game's checks of the schema: some table is named by a length, every one is a stored
// table with a column Reci, the tables 8 to 12 are there, and a draw column among them is
// declared an integer. Returns, by length, whether the table is there and has a draw column.
struct TableShape {
    bool present = false;
    bool marked = false;
};
std::array<TableShape, schema::lastLength + 1> checkSchema(sqlite::Connection &db, const std::string &path)
{
    enum class Kind { none, table, view, virtualTable };
    std::array<Kind, schema::lastLength + 1> kinds{};
    sqlite::Statement entries = db.prepare("SELECT name, type = 'view', sql LIKE 'CREATE VIRTUAL TABLE%' FROM sqlite_master"
                                           " WHERE type IN ('table', 'view')");
    while (entries.step()) {
        if (const int n = lengthNamed(entries.text(0)))
            kinds[static_cast<std::size_t>(n)] = entries.integer(1) ? Kind::view
                                                : entries.integer(2) ? Kind::virtualTable
                                                                     : Kind::table;
    }
    // An empty file is an empty database to SQLite, and so is one whose schema holds no table
    // of the game's: neither is a dictionary.
    if (std::all_of(kinds.begin(), kinds.end(), [](Kind kind) { return kind == Kind::none; }))
        throw DictionaryError(Reason::notDictionary, path);
    std::array<TableShape, schema::lastLength + 1> shape;
    for (int n = schema::firstLength; n <= schema::lastLength; ++n) {
        switch (kinds[static_cast<std::size_t>(n)]) {
        case Kind::none:
            if (n >= schema::firstDrawLength)
                throw DictionaryError(Reason::noTable, path, n);
            continue;
        case Kind::view:
            throw DictionaryError(Reason::notRealTable, path, n);
        case Kind::virtualTable:
            throw DictionaryError(Reason::virtualTable, path, n);
        case Kind::table:
            break;
        }
        // table_xinfo, unlike table_info, lists generated columns too. A declared type naming
        // INT is SQLite's first rule of integer affinity.
        sqlite::Statement columns = db.prepare("SELECT max(name = 'Reci' COLLATE NOCASE), max(name = ?2 COLLATE NOCASE),"
                                               " max(name = ?2 COLLATE NOCASE AND type LIKE '%INT%')"
                                               " FROM pragma_table_xinfo(?1)");
        columns.bind(1, std::to_string(n));
        columns.bind(2, schema::drawColumn);
        columns.step();
        const bool drawColumn = n >= schema::firstDrawLength && columns.integer(1) != 0;
        if (columns.integer(0) == 0)
            throw DictionaryError(Reason::noReciColumn, path, n);
        if (drawColumn && columns.integer(2) == 0)
            throw DictionaryError(Reason::drawColumnNotInteger, path, n);
        shape[static_cast<std::size_t>(n)] = {true, drawColumn};
    }
    return shape;
}

// The table's words; unmarked: set when it holds a word the draw column marks not to draw.
dictionary::LengthWords readTable(sqlite::Connection &db, const std::string &path, int length, bool marked, bool *unmarked)
{
    dictionary::LengthWords::Builder builder(length);
    const std::string columns = marked ? std::string("Reci, ") + schema::drawColumn : std::string("Reci");
    sqlite::Statement rows = db.prepare("SELECT " + columns + " FROM " + schema::quotedTable(length));
    while (rows.step()) {
        const sqlite::Type type = rows.type(0);
        if (marked && rows.type(1) != sqlite::Type::integer)
            throw DictionaryError(Reason::drawValueNotInteger, path, length)
                .withOther(std::string(rows.text(0).substr(0, 2 * schema::lastLength)));
        if (type == sqlite::Type::null)
            continue;
        const bool drawn = !marked || rows.integer(1) != 0;
        if (!drawn && type == sqlite::Type::text && rows.text(0).size() == static_cast<std::size_t>(length)
            && schema::isDrawableText(rows.text(0)))
            *unmarked = true;
        builder.add(rows.text(0), type == sqlite::Type::text, drawn);
    }
    return std::move(builder).finish();
}

// A file named as a URI that SQLite reads as one that never changes: no lock, no WAL index.
std::string immutableUri(const std::string &path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : path) {
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isalnum(byte) || ch == '/' || ch == '.' || ch == '-' || ch == '_')
            uri += ch;
        else
            uri += {'%', hex[byte >> 4], hex[byte & 15]};
    }
    return uri + "?immutable=1";
}

Tables readTables(sqlite::Connection &db, const std::string &path, const std::atomic<bool> &stopping, int &reading)
{
    Tables tables;
    std::array<bool, schema::lastLength + 1> unmarked{};
    db.stopWhen(stopping);
    // One snapshot of the file: what another program commits meanwhile is not mixed in.
    db.exec("BEGIN");
    const auto shape = checkSchema(db, path);
    // SQLite reads a last page cut short as if the rest were zeros.
    const std::int64_t size = db.fileSize();
    if (sqlite::Statement page = db.prepare("PRAGMA page_size"); page.step() && page.integer(0) > 0 && size > 0
                                                                  && size % page.integer(0) != 0)
        throw DictionaryError(Reason::truncated, path);
    for (reading = schema::firstLength; reading <= schema::lastLength; ++reading) {
        const auto n = static_cast<std::size_t>(reading);
        if (shape[n].present)
            tables[n] = readTable(db, path, reading, shape[n].marked, &unmarked[n]);
    }
    reading = 0;
    db.exec("COMMIT");
    for (int n = schema::firstDrawLength; n <= schema::lastLength; ++n) {
        if (tables[static_cast<std::size_t>(n)].count() == 0)
            throw DictionaryError(unmarked[static_cast<std::size_t>(n)] ? Reason::noDrawableWord : Reason::noWord, path, n);
    }
    return tables;
}

// What a reader that may not write the file's folder makes of a file in WAL mode, which
// SQLite refused: SQLite cannot make the WAL's index beside it. With no WAL, or an empty
// one, every committed change is in the file itself: SQLite reads it then as a file that
// does not change (immutable), which holds as long as no writer comes, and none can but
// one the folder lets in. Returns whether to read it so; throws the reason for a WAL that
// holds changes the file lacks.
bool readAsImmutable(const sqlite::Error &error, const std::string &path)
{
    struct stat info {};
    const bool noWal = ::lstat((path + "-wal").c_str(), &info) != 0 && errno == ENOENT;
    if (error.folderReadOnly())
        return noWal;
    const std::string folder = std::filesystem::path(path).parent_path().native();
    if (error.cause() != sqlite::Error::Cause::cannotOpen || noWal || !S_ISREG(info.st_mode)
        || ::access((path + "-shm").c_str(), F_OK) == 0 || ::access(folder.c_str(), W_OK) == 0)
        return false;
    if (info.st_size == 0)
        return true;
    throw DictionaryError(Reason::leftHalfChanged, path, 0, error.what()).withOther(path + "-wal").withSqliteCode(error.code());
}

Tables readFile(const std::string &path, const std::atomic<bool> &stopping)
{
    checkRegularFile(path);
    Tables tables;
    int reading = 0; // the table being read, once the schema is
    try {
        try {
            sqlite::Connection db = sqlite::Connection::openReadOnly(path);
            tables = readTables(db, path, stopping, reading);
        } catch (const sqlite::Error &error) {
            if (!readAsImmutable(error, path))
                throw;
            reading = 0;
            sqlite::Connection db = sqlite::Connection::openReadOnlyUri(immutableUri(path));
            tables = readTables(db, path, stopping, reading);
        }
    } catch (const sqlite::Error &error) {
        throw failure(error, path, reading).withSystemError(error.systemError()).withSqliteCode(error.code());
    } catch (const std::bad_alloc &) {
        throw DictionaryError(reading == 0 ? Reason::unreadable : Reason::tableUnreadable, path, reading).withSystemError(ENOMEM);
    }
#if defined(__GLIBC__)
    // SQLite's pages are gone; what they held goes back to the system.
    malloc_trim(0);
#endif
    return tables;
}

} // namespace

std::unique_ptr<Dictionary> Dictionary::named(const std::string &path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error)
        absolute = path;
    // As given, made absolute only: cleaned of "..", a path through a symbolic link to a
    // folder would name another file than the one the player named.
    return std::unique_ptr<Dictionary>(new Dictionary(absolute.native()));
}

void Dictionary::read(std::function<void()> whenRead)
{
    const auto read = [this, whenRead = std::move(whenRead)] {
        // whenRead runs as the read ends, whether it returns or throws.
        const auto done = qScopeGuard([&whenRead] {
            if (whenRead)
                whenRead();
        });
        return readFile(path_, stopping_);
    };
    try {
        tables_ = std::async(std::launch::async, read).share();
    } catch (const std::system_error &) {
        // No thread to spare: read now, for whenRead to say so.
        tables_ = std::async(std::launch::deferred, read).share();
        tables_.wait();
    }
}

Dictionary::~Dictionary()
{
    stopping_ = true;
    if (tables_.valid())
        tables_.wait();
}

int Dictionary::count(int length)
{
    if (length < firstDrawLength || length > lastDrawLength)
        return 0;
    return static_cast<int>(words(length).count());
}

std::string Dictionary::wordAt(int length, int k)
{
    if (length < firstDrawLength || length > lastDrawLength || k < 0 || static_cast<std::size_t>(k) >= words(length).count())
        throw DictionaryError(Reason::noSuchWord, path(), length).withOther(std::to_string(k));
    return std::string(words(length).wordAt(static_cast<std::size_t>(k)));
}

bool Dictionary::contains(std::string_view candidate)
{
    if (candidate.size() < static_cast<std::size_t>(schema::firstLength) || candidate.size() > static_cast<std::size_t>(lastDrawLength))
        return false;
    return words(static_cast<int>(candidate.size())).contains(candidate);
}

void Dictionary::visitWords(const std::function<void(std::string_view rows, std::size_t length)> &visit)
{
    for (const dictionary::LengthWords &length : tables())
        length.forEachRun(visit);
}

} // namespace kodrevina
