#include "dictionary_writer.h"

#include "descriptor.h"
#include "file_check.h"
#include "schema.h"
#include "schema_check.h"
#include "sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kodrevina {

namespace {

using dictionary::Descriptor;

// The signals that end the program and that a handler may still clean up after.
constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

// The named partial file of the write in progress, for the signal handler: a handler may
// only read such plain objects and lock-free atomics and call async-signal-safe functions.
char partialPath[PATH_MAX];
std::atomic<bool> partialArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void removePartialFile(int signalNumber)
{
    if (partialArmed.load())
        ::unlink(partialPath);
    // SA_RESETHAND has put the default action back: the signal, held while the handler
    // runs, ends the program once it returns.
    ::raise(signalNumber);
}

// Names a partial file for the handler while it has a name.
class PartialFile {
public:
    PartialFile() = default;
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;
    ~PartialFile() { release(); }

    // False when the path is too long for the handler to hold.
    bool arm(const QByteArray &path)
    {
        if (path.size() >= qsizetype(sizeof partialPath))
            return false;
        std::memcpy(partialPath, path.constData(), std::size_t(path.size()) + 1);
        partialArmed.store(true);
        return true;
    }
    void release() { partialArmed.store(false); }
};

// Holds the handled signals back while a partial file gets its name and is armed, so that
// no signal falls between the two.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signalNumber : handledSignals)
            sigaddset(&held, signalNumber);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A name for the new file while it is renamed into place: hidden, beside the target.
QByteArray partialName(const QByteArray &target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = '.' + target + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// Gives the complete new file the mode of the file it replaces (0644 for a new one) and,
// as far as allowed, its owner and group, then flushes it to disk.
std::optional<QString> finishFile(int fd, const struct stat *old)
{
    // The owner first: a change of owner clears the set-user-ID and set-group-ID bits.
    // Only root may give a file away; anyone may give it a group they are in.
    if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0 && errno == EPERM)
        (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    if (::fchmod(fd, old ? old->st_mode & 07777 : 0644) != 0)
        return systemError(errno);
    if (::fsync(fd) != 0)
        return systemError(errno);
    return std::nullopt;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Why tables are not as DictionaryWriter::Tables says, or nullopt.
std::optional<QString> tablesProblem(const DictionaryWriter::Tables &tables)
{
    for (int n = 0; n <= DictionaryWriter::maxLength; ++n) {
        const std::string &words = tables[std::size_t(n)];
        if (words.empty())
            continue;
        if (n < DictionaryWriter::minLength || words.size() % std::size_t(n) != 0)
            return QStringLiteral("table %1 does not hold words of %1 letters").arg(n);
        if (!std::all_of(words.begin(), words.end(), isLetter))
            return QStringLiteral("table %1 holds something other than the letters a-z and A-Z").arg(n);
        for (std::size_t at = std::size_t(n); at < words.size(); at += std::size_t(n)) {
            if (words.compare(at, std::size_t(n), words, at - std::size_t(n), std::size_t(n)) <= 0)
                return QStringLiteral("table %1 is not sorted, or holds a word twice").arg(n);
        }
    }
    return std::nullopt;
}

// Runs one statement, saying which one failed.
void run(sqlite::Connection &db, const std::string &sql)
{
    try {
        db.exec(sql);
    } catch (const sqlite::Error &error) {
        throw sqlite::Error(error.code(), sql + ": " + error.what());
    }
}

void fillDatabase(sqlite::Connection &db, const DictionaryWriter::Tables &tables)
{
    // One writer and nothing to roll back to: a failed file is thrown away whole. The cache
    // holds the index being built; the sorts of CREATE INDEX stay in memory.
    for (const char *pragma : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA page_size = 4096",
                               "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA cache_size = -65536", "PRAGMA temp_store = MEMORY"})
        run(db, pragma);
    run(db, "BEGIN");
    run(db, "PRAGMA application_id = " + std::to_string(schema::writerApplicationId));
    for (int n = DictionaryWriter::minLength; n <= DictionaryWriter::maxLength; ++n) {
        const std::string table = schema::quotedTable(n);
        run(db, "CREATE TABLE " + table + " (Reci TEXT NOT NULL)");
        // In sorted order, the rows and the draw index's entries go in as the pages fill.
        sqlite::Statement insert = db.prepare("INSERT INTO " + table + " (Reci) VALUES (?)");
        const std::string &words = tables[std::size_t(n)];
        for (std::size_t at = 0; at < words.size(); at += std::size_t(n)) {
            insert.bind(1, std::string_view(words).substr(at, std::size_t(n)));
            insert.step();
            insert.reset();
        }
        // The draw walks the drawable words in order; the lookup compares upper-cased words.
        const std::string number = std::to_string(n);
        run(db, "CREATE INDEX \"draw_" + number + "\" ON " + table + " (Reci) WHERE " + schema::drawableCondition);
        run(db, "CREATE INDEX \"upper_" + number + "\" ON " + table + " (upper(Reci))");
    }
    run(db, "COMMIT");
    run(db, "ANALYZE");
}

// Seals the complete file in fd (see schema::writerApplicationId): its last change writes the
// change counter that this very change brings, one more than the header holds now.
void seal(sqlite::Connection &db, int fd)
{
    const std::optional<std::uint32_t> now = dictionary::changeCounter(fd);
    if (!now)
        throw sqlite::Error(0, std::string("the header cannot be read back: ") + std::strerror(errno));
    // The user version is a signed 32-bit number in SQLite's pragma.
    run(db, "PRAGMA user_version = " + std::to_string(static_cast<std::int32_t>(*now + 1)));
}

} // namespace

DictionaryWriter::Counts DictionaryWriter::counts(const Tables &tables)
{
    Counts counts{};
    for (int n = minLength; n <= maxLength; ++n)
        counts[std::size_t(n)] = static_cast<int>(tables[std::size_t(n)].size() / std::size_t(n));
    return counts;
}

std::optional<QString> DictionaryWriter::write(const QString &path, const QStringList &words, Counts *counts, QString *warning)
{
    std::array<std::vector<std::string>, maxLength + 1> byLength;
    for (const QString &word : words) {
        if (word.size() < minLength || word.size() > maxLength)
            return QStringLiteral("word \"%1\" is not %2 to %3 characters long").arg(word).arg(minLength).arg(maxLength);
        const std::string bytes = word.toStdString();
        if (!std::all_of(bytes.begin(), bytes.end(), isLetter))
            return QStringLiteral("word \"%1\" holds something other than the letters a-z and A-Z").arg(word);
        byLength[std::size_t(word.size())].push_back(bytes);
    }
    Tables tables;
    for (int n = minLength; n <= maxLength; ++n) {
        std::vector<std::string> &same = byLength[std::size_t(n)];
        std::sort(same.begin(), same.end());
        same.erase(std::unique(same.begin(), same.end()), same.end());
        for (const std::string &word : same)
            tables[std::size_t(n)] += word;
    }
    if (auto error = writeTables(path, tables, warning))
        return error;
    if (counts)
        *counts = DictionaryWriter::counts(tables);
    return std::nullopt;
}

std::optional<QString> DictionaryWriter::writeTables(const QString &path, const Tables &tables, QString *warning)
{
    if (auto problem = tablesProblem(tables))
        return problem;
    const QFileInfo target(path);
    const QString shownTarget = QDir::toNativeSeparators(target.absoluteFilePath());
    const QString shownFolder = QDir::toNativeSeparators(target.absolutePath());
    if (const auto problem = targetProblem(path))
        return QStringLiteral("cannot write %1: %2").arg(shownTarget, *problem);
    const QByteArray folderPath = QFile::encodeName(target.absolutePath());
    const QByteArray targetName = QFile::encodeName(target.fileName());
    struct stat old {};
    const Descriptor folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return QStringLiteral("cannot write in %1: %2").arg(shownFolder, systemError(errno));
    const bool replacing = ::fstatat(folder.get(), targetName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);

    // The new file has no name until it is complete, so that nothing of it can stay behind
    // however the program ends. Where the file system has no unnamed files, it is a hidden
    // file beside the target that the handled signals remove.
    PartialFile partial;
    QByteArray name; // the new file's name in the folder, once it has one
    Descriptor file(::openat(folder.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (file.get() < 0) {
        const SignalsHeld held;
        for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
            name = partialName(targetName);
            file.reset(::openat(folder.get(), name.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600));
            if (file.get() < 0 && errno != EEXIST)
                break;
        }
        if (file.get() < 0)
            return QStringLiteral("cannot write in %1: %2").arg(shownFolder, systemError(errno));
        if (!partial.arm(folderPath + '/' + name)) {
            ::unlinkat(folder.get(), name.constData(), 0);
            return QStringLiteral("cannot write in %1: its path is too long").arg(shownFolder);
        }
    }
    auto removeNamed = [&] {
        if (!name.isEmpty())
            ::unlinkat(folder.get(), name.constData(), 0);
        partial.release();
    };

    std::optional<QString> error;
    try {
        sqlite::Connection db = sqlite::Connection::createOn(file.get());
        fillDatabase(db, tables);
        seal(db, file.get());
    } catch (const sqlite::Error &failure) {
        error = QString::fromStdString(failure.what());
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("out of memory");
    }
    if (!error)
        error = finishFile(file.get(), replacing ? &old : nullptr);
    if (error) {
        removeNamed();
        return QStringLiteral("cannot write %1: %2").arg(shownTarget, *error);
    }

    if (name.isEmpty()) {
        // The complete file gets a hidden name beside the target, for the rename.
        const SignalsHeld held;
        const QByteArray viaProc = "/proc/self/fd/" + QByteArray::number(file.get());
        int linked = -1;
        for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
            name = partialName(targetName);
            // Without a path needs a privilege; through /proc, a mounted /proc.
            linked = ::linkat(file.get(), "", folder.get(), name.constData(), AT_EMPTY_PATH);
            if (linked != 0 && errno != EEXIST)
                linked = ::linkat(AT_FDCWD, viaProc.constData(), folder.get(), name.constData(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno != EEXIST)
                break;
        }
        if (linked != 0) {
            const int linkError = errno;
            name.clear();
            return QStringLiteral("cannot write %1: the new file cannot be given a name in its folder (%2)")
                .arg(shownTarget, systemError(linkError));
        }
        if (!partial.arm(folderPath + '/' + name)) {
            removeNamed();
            return QStringLiteral("cannot write in %1: its path is too long").arg(shownFolder);
        }
    }
    if (::renameat(folder.get(), name.constData(), folder.get(), targetName.constData()) != 0) {
        const int renameError = errno;
        removeNamed();
        return QStringLiteral("cannot replace %1: %2").arg(shownTarget, systemError(renameError));
    }
    partial.release();
    if (::fsync(folder.get()) != 0 && warning)
        *warning = QStringLiteral("%1 is in place, but its folder could not be flushed to disk (%2): a power loss now may lose it")
                       .arg(shownTarget, systemError(errno));
    return std::nullopt;
}

std::optional<QString> DictionaryWriter::targetProblem(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt; // nothing there (or nothing to see): the write itself tells what is wrong
    if (S_ISREG(info.st_mode))
        return std::nullopt;
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link, not a regular file (name the file itself)");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("it is a folder, not a regular file");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("it is a FIFO, not a regular file");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("it is a device, not a regular file");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is not a regular file");
}

std::optional<QString> DictionaryWriter::shapeProblem(const QString &path)
{
    if (auto problem = targetProblem(path))
        return problem;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("it cannot be read (%1)").arg(file.errorString());
        if (file.read(16) != QByteArray("SQLite format 3\0", 16))
            return QStringLiteral("it is not an SQLite database");
    }
    try {
        // Read-only, honouring other programs' locks; nothing is made beside the file.
        sqlite::Connection db = sqlite::Connection::openReadOnly(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
        // The game's own reading of the schema. A view or a virtual table named by a length
        // is not one the game plays, but only a dictionary of some kind names its tables so.
        for (const dictionary::LengthTable &table : dictionary::lengthTables(db)) {
            if ((table.kind == dictionary::TableKind::table && table.hasReci) || table.kind == dictionary::TableKind::view
                || table.kind == dictionary::TableKind::virtualTable)
                return std::nullopt;
        }
    } catch (const sqlite::Error &error) {
        return QStringLiteral("it cannot be read as an SQLite database (%1)").arg(QString::fromStdString(error.what()));
    }
    return QStringLiteral("it has no table named by a word length %1 to %2 with a column Reci").arg(minLength).arg(maxLength);
}

void DictionaryWriter::removePartialFileOnSignals()
{
    for (int signalNumber : handledSignals) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue; // a program started to ignore them (nohup, a background job) keeps ignoring them
        struct sigaction action {};
        action.sa_handler = removePartialFile;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace kodrevina
