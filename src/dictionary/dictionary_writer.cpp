#include "dictionary_writer.h"

#include "length_words.h"
#include "schema.h"
#include "slots.h"
#include "sqlite.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kodrevina {

namespace {

// The signals that end the program and that a handler may still clean up after.
constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

// The temporary file of the write in progress, for the signal handler.
char temporaryPath[PATH_MAX];
volatile std::sig_atomic_t temporaryArmed = 0;

void removeTemporary(int signalNumber)
{
    if (temporaryArmed)
        ::unlink(temporaryPath);
    // SA_RESETHAND has put the default action back: the signal ends the program.
    ::raise(signalNumber);
}

// Holds the handled signals back while the temporary file comes and goes, so that none
// falls between the file and the handler's knowing of it.
[[nodiscard]] auto holdSignals()
{
    sigset_t held;
    sigset_t previous;
    sigemptyset(&held);
    for (int signalNumber : handledSignals)
        sigaddset(&held, signalNumber);
    pthread_sigmask(SIG_BLOCK, &held, &previous);
    return qScopeGuard([previous] { pthread_sigmask(SIG_SETMASK, &previous, nullptr); });
}

// Whether another process holds a lock on the file at path. SQLite's locks are POSIX record
// locks, which F_GETLK reports whoever holds them; a connection in WAL mode holds one on the
// file and on its -shm for as long as it is open.
bool lockedByOther(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET; // from 0 for a length of 0: the whole file
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

bool exists(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

// Whether the file at path starts as an SQLite database does.
bool isSqliteFile(const QByteArray &path)
{
    constexpr std::string_view header("SQLite format 3\0", 16);
    char start[header.size()];
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool sqlite = ::read(fd, start, sizeof start) == ssize_t(sizeof start) && std::string_view(start, sizeof start) == header;
    ::close(fd);
    return sqlite;
}

// Whether name in the folder dirFd (or the current one) is the file open as fd.
bool names(int dirFd, const char *name, int fd)
{
    struct stat named {};
    struct stat opened {};
    return ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &opened) == 0
        && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Whether name is one mkostemp made from the pattern "." + the target's name + ".XXXXXX".
bool isTemporaryName(std::string_view name, std::string_view prefix)
{
    constexpr std::size_t unique = 6;
    if (name.size() != prefix.size() + unique || !name.starts_with(prefix))
        return false;
    return std::ranges::all_of(name.substr(prefix.size()), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    });
}

// Removes the temporary files beside the target (folder, its name) that no writer holds
// locked: those of runs that were killed. A writer that has just made its file and not yet
// locked it finds it gone and makes another.
void removeLeftovers(const QByteArray &folder, const QByteArray &targetName)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const std::string prefix = '.' + targetName.toStdString() + '.';
    while (const dirent *entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name, prefix))
            continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
            && names(::dirfd(dir), entry->d_name, fd))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// The name of the hidden temporary file beside the target, to be made unique by mkostemp.
QByteArray temporaryPattern(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return target.left(slash) + "/." + target.mid(slash + 1) + ".XXXXXX";
}

// The path made absolute, and nothing else: taken out, a ".." after a symbolic link to a
// folder would lead elsewhere than the kernel goes.
QByteArray absolute(const QByteArray &path)
{
    if (path.startsWith('/'))
        return path;
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof folder) ? QByteArray(folder) + '/' + path : path;
}

// A path as a message names it.
QString shown(const QByteArray &path) { return QFile::decodeName(path); }

// Runs one statement, saying which one failed.
void run(sqlite::Connection &db, const std::string &sql)
{
    try {
        db.exec(sql);
    } catch (const sqlite::Error &error) {
        throw sqlite::Error(error.code(), sql + ": " + error.what(), error.systemError());
    }
}

// The table of the words of n letters, its rows in byte order: whether each may be drawn
// (from n = firstDrawLength on) and, with knowledge.shown, its spelling.
void writeLengthTable(sqlite::Connection &db, int n, const DictionaryWriter::Tables &tables, const DictionaryWriter::Tables *drawable,
                      const DictionaryWriter::Knowledge &knowledge)
{
    const std::string spelling = knowledge.shown ? ", " + std::string(schema::spellingColumn) + " TEXT" : std::string();
    const std::string table = schema::quotedTable(n);
    const bool drawn = n >= DictionaryWriter::firstDrawLength;
    run(db, "CREATE TABLE " + table + " (Reci TEXT NOT NULL"
                + (drawn ? ", " + std::string(schema::drawColumn) + " INTEGER NOT NULL" : std::string()) + spelling + ')');
    const int columns = 1 + int(drawn) + int(knowledge.shown != nullptr);
    std::string values = "?";
    for (int column = 2; column <= columns; ++column)
        values += ", ?";
    sqlite::Statement insert = db.prepare("INSERT INTO " + table + " VALUES (" + values + ')');
    const std::string_view drawList = drawable ? std::string_view((*drawable)[std::size_t(n)]) : std::string_view();
    const auto mayDraw = dictionary::upperCasedRecords(drawList, std::size_t(n));
    for (std::string_view word : dictionary::recordsOf(tables[std::size_t(n)], std::size_t(n))) {
        insert.bind(1, word);
        if (drawn)
            insert.bind(2, std::int64_t(!drawable || std::ranges::binary_search(mayDraw, upperCased(word))));
        if (knowledge.shown) {
            // A reset keeps the bindings: NULL is bound anew each time.
            if (const auto found = knowledge.shown->find(word); found != knowledge.shown->end())
                insert.bind(columns, found->second);
            else
                insert.bindNull(columns);
        }
        insert.step();
        insert.reset();
    }
}

// The table of the forms, each with the word it is a form of (NULL for a name).
void writeFormsTable(sqlite::Connection &db, const DictionaryWriter::Forms &forms)
{
    // Without a row id the primary key is the table itself: no second copy of the forms.
    run(db, "CREATE TABLE " + std::string(schema::formsTable) + " (Oblik TEXT PRIMARY KEY, Osnova TEXT) WITHOUT ROWID");
    sqlite::Statement insert = db.prepare("INSERT INTO " + std::string(schema::formsTable) + " VALUES (?, ?)");
    for (const auto &[form, base] : forms) {
        insert.bind(1, form);
        if (base.empty())
            insert.bindNull(2);
        else
            insert.bind(2, base);
        insert.step();
        insert.reset();
    }
}

// The tables, their rows in byte order, and no index: the game reads each table whole.
void fillDatabase(sqlite::Connection &db, const DictionaryWriter::Tables &tables, const DictionaryWriter::Tables *drawable,
                  const DictionaryWriter::Knowledge &knowledge)
{
    // A failed file is thrown away whole, and the complete one is flushed by the caller.
    for (const char *pragma : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA locking_mode = EXCLUSIVE"})
        run(db, pragma);
    run(db, "BEGIN");
    for (int n = DictionaryWriter::minLength; n <= DictionaryWriter::maxLength; ++n)
        writeLengthTable(db, n, tables, drawable, knowledge);
    if (knowledge.forms)
        writeFormsTable(db, *knowledge.forms);
    run(db, "COMMIT");
    // Rows come in key order, which leaves the pages of a table without a row id an eighth
    // empty; built anew, the forms take 12 % fewer pages.
    if (knowledge.forms)
        run(db, "VACUUM");
}

// The first word of the draw list that the tables lack, if any.
std::optional<WriteError> drawWordMissing(const DictionaryWriter::Tables &tables, const DictionaryWriter::Tables *drawable)
{
    for (int n = DictionaryWriter::firstDrawLength; drawable && n <= DictionaryWriter::maxLength; ++n) {
        const auto all = dictionary::upperCasedRecords(tables[std::size_t(n)], std::size_t(n));
        for (std::string_view wanted : dictionary::recordsOf((*drawable)[std::size_t(n)], std::size_t(n))) {
            if (!std::ranges::binary_search(all, upperCased(wanted)))
                return WriteError{WriteError::Reason::drawWordMissing, {}, 0, {}, n,
                                  QString::fromLatin1(wanted.data(), qsizetype(wanted.size()))};
        }
    }
    return std::nullopt;
}

// Makes the temporary file from pattern in temporaryPath, locks it and arms its removal by a
// signal; its descriptor in *fd, or why not, naming shownFolder. Locked from the start: another run's
// removeLeftovers() may take it in the moment between, and then it is made anew.
std::optional<WriteError> makeTemporary(const QByteArray &pattern, const QString &shownFolder, int *fd)
{
    using Reason = WriteError::Reason;
    for (int attempt = 1;; ++attempt) {
        const auto held = holdSignals();
        std::memcpy(temporaryPath, pattern.constData(), std::size_t(pattern.size()) + 1);
        *fd = ::mkostemp(temporaryPath, O_CLOEXEC);
        if (*fd < 0)
            return WriteError{Reason::folderUnwritable, shownFolder, errno};
        if (::flock(*fd, LOCK_EX | LOCK_NB) == 0 && names(AT_FDCWD, temporaryPath, *fd)) {
            // Armed while the signals are held: one let through after this removes the file.
            temporaryArmed = 1;
            return std::nullopt;
        }
        const int error = errno;
        ::close(*fd);
        *fd = -1;
        if (attempt == 10)
            return WriteError{Reason::folderUnwritable, shownFolder, error == 0 ? EAGAIN : error};
    }
}

// SQLite has closed the file open as fd; it gets the owner and group (as far as allowed) and
// then the mode of the file old it replaces (0644 for a new one, old null): a change of owner
// clears the set-user-ID bits. Then it is flushed through fd. Whether all went well, errno
// saying why not.
bool finishTemporary(int fd, const struct stat *old)
{
    if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0 && errno == EPERM
        && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
        // Failing both, the file keeps the owner and group it was made with.
    }
    return ::fchmod(fd, old ? old->st_mode & 07777 : 0644) == 0 && ::fsync(fd) == 0;
}

// Flushes the folder at path, so that a rename in it lasts; nullopt, or the error that kept it.
std::optional<int> folderFlushError(const QByteArray &path)
{
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = folder >= 0 && ::fsync(folder) == 0;
    const int flushError = errno;
    if (folder >= 0)
        ::close(folder);
    return flushed ? std::nullopt : std::optional<int>(flushError);
}

} // namespace

DictionaryWriter::Counts DictionaryWriter::counts(const Tables &tables)
{
    Counts counts{};
    for (int n = minLength; n <= maxLength; ++n)
        counts[std::size_t(n)] = static_cast<int>(tables[std::size_t(n)].size() / std::size_t(n));
    return counts;
}

std::optional<WriteError> DictionaryWriter::writeTables(const QByteArray &path, const Tables &tables, const Tables *drawable,
                                                        std::optional<WriteError> *warning, const Knowledge &knowledge)
{
    using Reason = WriteError::Reason;
    const QByteArray targetPath = absolute(path);
    const QByteArray folderPath = targetPath.left(targetPath.lastIndexOf('/'));
    const QString shownTarget = shown(targetPath);
    const QString shownFolder = shown(folderPath);
    std::optional<WriteError> problem = targetProblem(path);
    if (!problem)
        problem = drawWordMissing(tables, drawable);
    if (problem) {
        problem->path = shownTarget;
        return problem;
    }
    struct stat old {};
    const bool replacing = ::lstat(targetPath.constData(), &old) == 0 && S_ISREG(old.st_mode);

    // A hidden name beside the target, made unique by mkostemp; targetProblem() saw that it fits.
    int fd = -1;
    if (auto unmade = makeTemporary(temporaryPattern(targetPath), shownFolder, &fd))
        return unmade;
    // Removes the temporary file unless it has been renamed over the target.
    const auto cleanUp = qScopeGuard([fd] {
        const auto held = holdSignals();
        if (temporaryArmed)
            ::unlink(temporaryPath);
        temporaryArmed = 0;
        ::close(fd);
    });

    // Before SQLite opens the file: closing a descriptor of it, as removeLeftovers() does
    // with every such name, would drop SQLite's locks on it.
    removeLeftovers(folderPath, targetPath.mid(folderPath.size() + 1));

    try {
        sqlite::Connection db = sqlite::Connection::create(temporaryPath);
        fillDatabase(db, tables, drawable, knowledge);
    } catch (const sqlite::Error &failure) {
        WriteError error{Reason::notWritten, shownTarget, failure.systemError(), failure.what()};
        error.sqliteCode = failure.code();
        return error;
    } catch (const std::bad_alloc &) {
        return WriteError{Reason::notWritten, shownTarget, ENOMEM};
    }
    if (!finishTemporary(fd, replacing ? &old : nullptr))
        return WriteError{Reason::notWritten, shownTarget, errno};

    // Again just before: another program may have opened the old file meanwhile.
    if (auto unsettled = settleSideFiles(path))
        return unsettled;
    {
        const auto held = holdSignals();
        if (::rename(temporaryPath, targetPath.constData()) != 0)
            return WriteError{Reason::notReplaced, shownTarget, errno};
        temporaryArmed = 0;
    }
    if (const auto flushError = folderFlushError(folderPath); flushError && warning)
        *warning = WriteError{Reason::folderNotFlushed, shownTarget, *flushError};
    return std::nullopt;
}

std::optional<WriteError> DictionaryWriter::targetProblem(const QByteArray &path)
{
    using Reason = WriteError::Reason;
    // SQLite takes a database's absolute name with room for its journal's beside it.
    constexpr std::size_t journalSuffix = sizeof "-journal" - 1;
    const QByteArray target = absolute(path);
    if (std::size_t(temporaryPattern(target).size()) + journalSuffix > sqlite::Connection::longestPath())
        return WriteError{Reason::pathTooLong, shown(target), ENAMETOOLONG};
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return std::nullopt; // nothing there (or nothing to see): the write itself tells what is wrong
    if (S_ISREG(info.st_mode))
        return std::nullopt;
    const mode_t mode = info.st_mode;
    const Reason reason = S_ISLNK(mode)                  ? Reason::symbolicLink
                        : S_ISDIR(mode)                  ? Reason::folder
                        : S_ISFIFO(mode)                 ? Reason::fifo
                        : S_ISCHR(mode) || S_ISBLK(mode) ? Reason::device
                        : S_ISSOCK(mode)                 ? Reason::socket
                                                         : Reason::notRegular;
    return WriteError{reason, shown(path)};
}

std::optional<WriteError> DictionaryWriter::settleSideFiles(const QByteArray &path)
{
    using Reason = WriteError::Reason;
    const QByteArray &file = path;
    const QByteArray journal = file + "-journal";
    const QByteArray wal = file + "-wal";
    const QByteArray shm = file + "-shm";
    if (!exists(journal) && !exists(wal))
        return std::nullopt;
    const auto refused = [&path](Reason reason, const QByteArray &side, int systemError = 0, std::string detail = {}) {
        return WriteError{reason, shown(absolute(path)), systemError, std::move(detail), 0, shown(absolute(side))};
    };
    const QByteArray &first = exists(journal) ? journal : wal;
    if (lockedByOther(file) || lockedByOther(shm))
        return refused(Reason::sideFileInUse, first);
    struct stat info {};
    if (::lstat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return refused(Reason::sideFileUnsettled, first); // nothing to play them into
    // SQLite opens a file it may not write for reading only, and then neither plays back a
    // journal nor empties a WAL.
    if (::faccessat(AT_FDCWD, file.constData(), R_OK | W_OK, AT_EACCESS) != 0)
        return refused(Reason::sideFileUnsettled, first, errno);
    // SQLite would take a journal that fits no database for no change at all, and remove it.
    if (info.st_size > 0 && !isSqliteFile(file))
        return refused(Reason::sideFileUnsettled, first, 0, "file is not a database");
    try {
        sqlite::Connection db = sqlite::Connection::openReadWrite(file.toStdString());
        // The first read plays back a journal left by a program that stopped in the middle of
        // a change; leaving WAL mode copies the WAL into the file and removes it, once no
        // other connection has the file open.
        db.exec("SELECT count(*) FROM sqlite_master");
        sqlite::Statement mode = db.prepare("PRAGMA journal_mode = DELETE");
        if (!mode.step() || mode.text(0) != "delete")
            return refused(Reason::sideFileInUse, first);
    } catch (const sqlite::Error &error) {
        if (error.cause() == sqlite::Error::Cause::busy)
            return refused(Reason::sideFileInUse, first);
        return refused(Reason::sideFileUnsettled, first, error.systemError(), error.what());
    }
    // What is left holds no change the file lacks: a journal SQLite keeps (journal_mode
    // PERSIST or TRUNCATE), a WAL index.
    for (const QByteArray &side : {journal, wal, shm}) {
        if (!exists(side))
            continue;
        if (lockedByOther(file) || lockedByOther(shm))
            return refused(Reason::sideFileInUse, side);
        if (::unlink(side.constData()) != 0 && errno != ENOENT)
            return refused(Reason::sideFileUnsettled, side, errno);
    }
    return std::nullopt;
}

std::optional<WriteError> DictionaryWriter::shapeProblem(const QByteArray &path)
{
    using Reason = WriteError::Reason;
    try {
        sqlite::Connection db = sqlite::Connection::openReadOnly(absolute(path).toStdString());
        // A view or a virtual table named by a length is not one the game plays, but only a
        // dictionary of some kind names its tables so.
        std::string names;
        for (int n = minLength; n <= maxLength; ++n)
            names += (names.empty() ? "'" : ", '") + std::to_string(n) + '\'';
        sqlite::Statement tables = db.prepare("SELECT name, type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL%' FROM sqlite_master"
                                              " WHERE type IN ('table', 'view') AND name IN (" + names + ')');
        while (tables.step()) {
            if (tables.integer(1) == 0)
                return std::nullopt;
            sqlite::Statement columns = db.prepare("SELECT 1 FROM pragma_table_xinfo(?) WHERE name = 'Reci' COLLATE NOCASE");
            columns.bind(1, tables.text(0));
            if (columns.step())
                return std::nullopt;
        }
    } catch (const sqlite::Error &error) {
        if (error.cause() == sqlite::Error::Cause::other)
            return WriteError{Reason::notSqlite, shown(path)};
        WriteError unreadable{Reason::unreadableDatabase, shown(path), error.systemError(), error.what()};
        unreadable.sqliteCode = error.code();
        return unreadable;
    }
    return WriteError{Reason::noGameTable, shown(path)};
}

void DictionaryWriter::removeTemporaryOnSignals()
{
    for (int signalNumber : handledSignals) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue; // a program started to ignore them (nohup, a background job) keeps ignoring them
        struct sigaction action {};
        action.sa_handler = removeTemporary;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace kodrevina
