#include "dictionary.h"

#include "slots.h"
#include "sqlite.h"

#include <QString>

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
    bool spelt = false; // has a column Prikaz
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
                                               " max(name = ?2 COLLATE NOCASE AND type LIKE '%INT%'), max(name = ?3 COLLATE NOCASE)"
                                               " FROM pragma_table_xinfo(?1)");
        columns.bind(1, std::to_string(n));
        columns.bind(2, schema::drawColumn);
        columns.bind(3, schema::spellingColumn);
        columns.step();
        const bool drawColumn = n >= schema::firstDrawLength && columns.integer(1) != 0;
        if (columns.integer(0) == 0)
            throw DictionaryError(Reason::noReciColumn, path, n);
        if (drawColumn && columns.integer(2) == 0)
            throw DictionaryError(Reason::drawColumnNotInteger, path, n);
        shape[static_cast<std::size_t>(n)] = {true, drawColumn, columns.integer(3) != 0};
    }
    return shape;
}

// The table's words; unmarked: set when it holds a word the draw column marks not to draw.
dictionary::LengthWords readTable(sqlite::Connection &db, const std::string &path, int length, TableShape shape, bool *unmarked)
{
    dictionary::LengthWords::Builder builder(length);
    std::string columns = "Reci";
    if (shape.marked)
        columns += std::string(", ") + schema::drawColumn;
    // Whether a word may be shown is all the game needs of the spelling now: its type says.
    if (shape.spelt)
        columns += std::string(", ") + schema::spellingColumn;
    const int shownColumn = shape.marked ? 2 : 1;
    sqlite::Statement rows = db.prepare("SELECT " + columns + " FROM " + schema::quotedTable(length));
    while (rows.step()) {
        const sqlite::Type type = rows.type(0);
        if (shape.marked && rows.type(1) != sqlite::Type::integer)
            throw DictionaryError(Reason::drawValueNotInteger, path, length)
                .withOther(std::string(rows.text(0).substr(0, 2 * schema::lastLength)));
        if (type == sqlite::Type::null)
            continue;
        // Each call into SQLite counts, a row at a time: the text is asked for once.
        const std::string_view text = rows.text(0);
        const bool drawn = !shape.marked || rows.integer(1) != 0;
        const bool shown = !shape.spelt || rows.type(shownColumn) != sqlite::Type::null;
        if (!drawn && !*unmarked && type == sqlite::Type::text && text.size() == static_cast<std::size_t>(length)
            && schema::isDrawableText(text))
            *unmarked = true;
        builder.add(text, type == sqlite::Type::text, drawn, shown);
    }
    return std::move(builder).finish();
}

// Whether the text is n letters A-Z in either case, as a word of table n is.
bool isWordOf(std::string_view text, std::size_t n)
{
    return text.size() == n && schema::isDrawableText(text);
}

// The spellings, in the transaction the words were read in. What cannot be read of them is
// left unknown: the game plays without them.
Dictionary::Notes readNotes(sqlite::Connection &db, const std::array<TableShape, schema::lastLength + 1> &shape)
{
    Dictionary::Notes notes;
    for (int n = schema::firstLength; n <= schema::lastLength; ++n)
        notes.spelt[static_cast<std::size_t>(n)] = shape[static_cast<std::size_t>(n)].spelt;
    try {
        for (int n = schema::firstLength; n <= schema::lastLength; ++n) {
            if (!notes.spelt[static_cast<std::size_t>(n)])
                continue;
            // A word spelt as it is stored needs no spelling of its own.
            sqlite::Statement rows = db.prepare(std::string("SELECT Reci, ") + schema::spellingColumn + " FROM " + schema::quotedTable(n)
                                                + " WHERE typeof(" + schema::spellingColumn + ") = 'text' AND "
                                                + schema::spellingColumn + " <> Reci");
            while (rows.step()) {
                const std::string_view spelt = rows.text(1);
                if (isWordOf(rows.text(0), std::size_t(n)) && !spelt.empty() && spelt.find('\0') == std::string_view::npos)
                    notes.spellings.add(upperCased(rows.text(0)), spelt);
            }
        }
        notes.spellings.finish();
        notes.spellingsRead = true;
    } catch (const sqlite::Error &) {
    } catch (const std::bad_alloc &) {
    }
    return notes;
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

// Reads the words in one snapshot of the file and hands them to wordsRead, then the
// spellings, which it returns. What is wrong with the words is thrown before wordsRead.
Dictionary::Notes readTables(sqlite::Connection &db, const std::string &path, const std::atomic<bool> &stopping, int &reading,
                             const std::function<void(Tables)> &wordsRead)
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
            tables[n] = readTable(db, path, reading, shape[n], &unmarked[n]);
    }
    reading = 0;
    for (int n = schema::firstDrawLength; n <= schema::lastLength; ++n) {
        if (tables[static_cast<std::size_t>(n)].count() == 0)
            throw DictionaryError(unmarked[static_cast<std::size_t>(n)] ? Reason::noDrawableWord : Reason::noWord, path, n);
    }
    wordsRead(std::move(tables));
    return readNotes(db, shape);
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

// Reads the words, hands them to wordsRead, then reads the spellings and returns them.
// What is wrong with the words is thrown before wordsRead is called.
Dictionary::Notes readFile(const std::string &path, const std::atomic<bool> &stopping, const std::function<void(Tables)> &wordsRead)
{
    checkRegularFile(path);
    int reading = 0; // the table being read, once the schema is
    Dictionary::Notes notes;
    try {
        try {
            sqlite::Connection db = sqlite::Connection::openReadOnly(path);
            notes = readTables(db, path, stopping, reading, wordsRead);
        } catch (const sqlite::Error &error) {
            if (!readAsImmutable(error, path))
                throw;
            reading = 0;
            sqlite::Connection db = sqlite::Connection::openReadOnlyUri(immutableUri(path));
            notes = readTables(db, path, stopping, reading, wordsRead);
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
    return notes;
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
    auto words = std::make_shared<std::promise<Tables>>();
    auto notes = std::make_shared<std::promise<Notes>>();
    tables_ = words->get_future().share();
    notes_ = notes->get_future().share();
    const auto read = [this, words, notes, whenRead = std::move(whenRead)] {
        bool handed = false;
        // whenRead runs once the words are in, or once it is known they will not be.
        const auto wordsRead = [&](Tables tables) {
            words->set_value(std::move(tables));
            handed = true;
            if (whenRead)
                whenRead();
        };
        try {
            notes->set_value(readFile(path_, stopping_, wordsRead));
            return;
        } catch (...) {
            // The connection's end (the closing of the file) can still fail once the words are in.
            if (!handed) {
                words->set_exception(std::current_exception());
                if (whenRead)
                    whenRead();
            }
        }
        notes->set_value(Notes{});
    };
    try {
        reading_ = std::async(std::launch::async, read);
    } catch (const std::system_error &) {
        // No thread to spare: read now, for whenRead to say so.
        reading_ = std::async(std::launch::deferred, read);
        reading_.wait();
    }
}

Dictionary::~Dictionary()
{
    stopping_ = true;
    if (reading_.valid())
        reading_.wait();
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

WordNote Dictionary::noteOn(std::string_view word)
{
    tables();
    // Looked up in the file itself, when asked: most rounds refuse no word, and held in memory
    // the forms would take as much again as the words. What cannot be read tells nothing.
    try {
        checkRegularFile(path_);
        sqlite::Connection db = sqlite::Connection::openReadOnly(path_);
        sqlite::Statement table = db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
        table.bind(1, schema::formsTable);
        if (!table.step())
            return {};
        std::string form(word);
        for (char &ch : form)
            ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        sqlite::Statement row = db.prepare(std::string("SELECT Osnova FROM ") + schema::formsTable + " WHERE Oblik = ?");
        row.bind(1, form);
        if (!isWordOf(form, form.size()) || form.size() < std::size_t(schema::firstLength) || !row.step())
            return {WordNote::Kind::Unknown, {}};
        if (row.type(0) == sqlite::Type::null)
            return {WordNote::Kind::Name, {}};
        if (const std::string_view base = row.text(0); row.type(0) == sqlite::Type::text && isWordOf(base, base.size()))
            return {WordNote::Kind::FormOf, upperCased(base)};
        return {WordNote::Kind::Unknown, {}};
    } catch (const DictionaryError &) {
    } catch (const sqlite::Error &) {
    } catch (const std::bad_alloc &) {
    }
    return {};
}

std::string Dictionary::spelling(std::string_view word)
{
    const std::size_t n = word.size();
    if (n < std::size_t(schema::firstLength) || n > std::size_t(schema::lastLength))
        return {};
    const std::string upper = upperCased(word);
    const Notes &known = notes();
    if (!words(static_cast<int>(n)).mayShow(upper) || !known.spelt[n] || !known.spellingsRead)
        return {};
    if (const auto spelt = known.spellings.find(upper))
        return QString::fromUtf8(spelt->data(), qsizetype(spelt->size())).toUpper().toStdString();
    return upper;
}

void Dictionary::visitWords(const std::function<void(std::string_view rows, std::size_t length)> &visit)
{
    for (const dictionary::LengthWords &length : tables())
        length.forEachRun(visit);
}

} // namespace kodrevina
