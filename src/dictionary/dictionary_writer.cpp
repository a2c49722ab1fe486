#include "dictionary_writer.h"

#include "length_words.h"
#include "schema.h"
#include "sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

#include <fcntl.h>
#include <pthread.h>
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

// Runs one statement, saying which one failed.
void run(sqlite::Connection &db, const std::string &sql)
{
    try {
        db.exec(sql);
    } catch (const sqlite::Error &error) {
        throw sqlite::Error(error.code(), sql + ": " + error.what(), error.systemError());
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
    const std::string spelling = knowledge.shown ? ", " + std::string(schema::spellingColumn) + " TEXT" : std::string();
    for (int n = DictionaryWriter::minLength; n <= DictionaryWriter::maxLength; ++n) {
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
        const auto mayDraw = dictionary::recordsOf(drawList, std::size_t(n));
        for (std::string_view word : dictionary::recordsOf(tables[std::size_t(n)], std::size_t(n))) {
            insert.bind(1, word);
            if (drawn)
                insert.bind(2, std::int64_t(!drawable || std::ranges::binary_search(mayDraw, word)));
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
    if (knowledge.forms) {
        // Without a row id the primary key is the table itself: no second copy of the forms.
        run(db, "CREATE TABLE " + std::string(schema::formsTable) + " (Oblik TEXT PRIMARY KEY, Osnova TEXT) WITHOUT ROWID");
        sqlite::Statement insert = db.prepare("INSERT INTO " + std::string(schema::formsTable) + " VALUES (?, ?)");
        for (const auto &[form, base] : *knowledge.forms) {
            insert.bind(1, form);
            if (base.empty())
                insert.bindNull(2);
            else
                insert.bind(2, base);
            insert.step();
            insert.reset();
        }
    }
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
        const auto all = dictionary::recordsOf(tables[std::size_t(n)], std::size_t(n));
        for (std::string_view wanted : dictionary::recordsOf((*drawable)[std::size_t(n)], std::size_t(n))) {
            if (!std::ranges::binary_search(all, wanted))
                return WriteError{WriteError::Reason::drawWordMissing, {}, 0, {}, n,
                                  QString::fromLatin1(wanted.data(), qsizetype(wanted.size()))};
        }
    }
    return std::nullopt;
}

} // namespace

DictionaryWriter::Counts DictionaryWriter::counts(const Tables &tables)
{
    Counts counts{};
    for (int n = minLength; n <= maxLength; ++n)
        counts[std::size_t(n)] = static_cast<int>(tables[std::size_t(n)].size() / std::size_t(n));
    return counts;
}

std::optional<WriteError> DictionaryWriter::writeTables(const QString &path, const Tables &tables, const Tables *drawable,
                                                        std::optional<WriteError> *warning, const Knowledge &knowledge)
{
    using Reason = WriteError::Reason;
    const QFileInfo target(path);
    const QString shownTarget = QDir::toNativeSeparators(target.absoluteFilePath());
    const QString shownFolder = QDir::toNativeSeparators(target.absolutePath());
    std::optional<WriteError> problem = targetProblem(path);
    if (!problem)
        problem = drawWordMissing(tables, drawable);
    if (problem) {
        problem->path = shownTarget;
        return problem;
    }
    const QByteArray targetPath = QFile::encodeName(target.absoluteFilePath());
    const QByteArray folderPath = QFile::encodeName(target.absolutePath());
    struct stat old {};
    const bool replacing = ::lstat(targetPath.constData(), &old) == 0 && S_ISREG(old.st_mode);

    // A hidden name beside the target, made unique by mkostemp.
    const QByteArray pattern = folderPath + "/." + QFile::encodeName(target.fileName()) + ".XXXXXX";
    if (pattern.size() >= qsizetype(sizeof temporaryPath))
        return WriteError{Reason::folderUnwritable, shownFolder, ENAMETOOLONG};
    int fd = -1;
    {
        const auto held = holdSignals();
        std::memcpy(temporaryPath, pattern.constData(), std::size_t(pattern.size()) + 1);
        fd = ::mkostemp(temporaryPath, O_CLOEXEC);
        if (fd < 0)
            return WriteError{Reason::folderUnwritable, shownFolder, errno};
        temporaryArmed = 1;
    }
    // Removes the temporary file unless it has been renamed over the target.
    const auto cleanUp = qScopeGuard([fd] {
        const auto held = holdSignals();
        if (temporaryArmed)
            ::unlink(temporaryPath);
        temporaryArmed = 0;
        ::close(fd);
    });

    std::optional<WriteError> error;
    try {
        sqlite::Connection db = sqlite::Connection::create(temporaryPath);
        fillDatabase(db, tables, drawable, knowledge);
    } catch (const sqlite::Error &failure) {
        error = WriteError{Reason::notWritten, shownTarget, failure.systemError(), failure.what()};
    } catch (const std::bad_alloc &) {
        error = WriteError{Reason::notWritten, shownTarget, ENOMEM};
    }
    // SQLite has closed the file; it gets the owner and group (as far as allowed) and then
    // the mode of the file it replaces (0644 for a new one): a change of owner clears the
    // set-user-ID bits. Then it is flushed through the descriptor held.
    if (!error && replacing && ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno == EPERM
        && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Failing both, the file keeps the owner and group it was made with.
    }
    if (!error && (::fchmod(fd, replacing ? old.st_mode & 07777 : 0644) != 0 || ::fsync(fd) != 0))
        error = WriteError{Reason::notWritten, shownTarget, errno};
    if (error)
        return error;

    {
        const auto held = holdSignals();
        if (::rename(temporaryPath, targetPath.constData()) != 0)
            return WriteError{Reason::notReplaced, shownTarget, errno};
        temporaryArmed = 0;
    }
    const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = folder >= 0 && ::fsync(folder) == 0;
    const int flushError = errno;
    if (folder >= 0)
        ::close(folder);
    if (!flushed && warning)
        *warning = WriteError{Reason::folderNotFlushed, shownTarget, flushError};
    return std::nullopt;
}

std::optional<WriteError> DictionaryWriter::targetProblem(const QString &path)
{
    using Reason = WriteError::Reason;
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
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
    return WriteError{reason, path};
}

std::optional<WriteError> DictionaryWriter::shapeProblem(const QString &path)
{
    using Reason = WriteError::Reason;
    try {
        sqlite::Connection db = sqlite::Connection::openReadOnly(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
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
            return WriteError{Reason::notSqlite, path};
        return WriteError{Reason::unreadableDatabase, path, error.systemError(), error.what()};
    }
    return WriteError{Reason::noGameTable, path};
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
