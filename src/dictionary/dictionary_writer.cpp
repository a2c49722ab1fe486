#include "dictionary_writer.h"

#include "schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kodrevina {

namespace {

// The partial file of the write in progress, for the signal handler: a handler may only
// read such plain objects and lock-free atomics and call async-signal-safe functions.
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

// Names the partial file for the handler while it exists. Declared before the temporary
// file, so that it lets go only after the file is removed or renamed.
class PartialFile {
public:
    PartialFile() = default;
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;
    ~PartialFile() { release(); }

    void arm(const QString &path)
    {
        const QByteArray native = QFile::encodeName(path);
        if (native.size() >= qsizetype(sizeof partialPath))
            return;
        std::memcpy(partialPath, native.constData(), std::size_t(native.size()) + 1);
        partialArmed.store(true);
    }
    void release() { partialArmed.store(false); }
};

// Holds SIGINT and SIGTERM back while the partial file is made and armed, so that no signal
// falls between the two.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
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

// Gives the complete new file the mode of the file it replaces (0644 for a new one) and,
// as far as allowed, its owner and group, then flushes it to disk.
std::optional<QString> finishFile(const QString &path, const struct stat *old)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return systemError(errno);
    std::optional<QString> error;
    // The owner first: a change of owner clears the set-user-ID and set-group-ID bits.
    // Only root may give a file away; anyone may give it a group they are in.
    if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0 && errno == EPERM)
        (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    if (::fchmod(fd, old ? old->st_mode & 07777 : 0644) != 0)
        error = systemError(errno);
    else if (::fsync(fd) != 0)
        error = systemError(errno);
    ::close(fd);
    return error;
}

// Flushes a folder's entries, so that a rename in it survives a power loss.
std::optional<QString> syncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemError(errno);
    std::optional<QString> error;
    if (::fsync(fd) != 0)
        error = systemError(errno);
    ::close(fd);
    return error;
}

QString connectionName()
{
    static std::atomic<int> serial{0};
    return QStringLiteral("kodrevina-writer-%1").arg(serial++);
}

std::optional<QString> fillDatabase(QSqlDatabase &db, const std::array<std::set<QString>, DictionaryWriter::maxLength + 1> &byLength)
{
    QSqlQuery query(db);
    auto run = [&](const QString &sql) -> std::optional<QString> {
        if (query.exec(sql))
            return std::nullopt;
        return QStringLiteral("%1: %2").arg(sql, query.lastError().text());
    };
    for (const char *pragma : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA page_size = 4096"}) {
        if (auto error = run(QString::fromLatin1(pragma)))
            return error;
    }
    if (!db.transaction())
        return db.lastError().text();
    for (int n = DictionaryWriter::minLength; n <= DictionaryWriter::maxLength; ++n) {
        const QString table = schema::tableName(n);
        if (auto error = run(QStringLiteral("CREATE TABLE %1 (Reci TEXT NOT NULL)").arg(table)))
            return error;
        QSqlQuery insert(db);
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 (Reci) VALUES (?)").arg(table)))
            return insert.lastError().text();
        for (const QString &word : byLength[n]) {
            insert.bindValue(0, word);
            if (!insert.exec())
                return insert.lastError().text();
        }
        // The draw walks the drawable words in order; the lookup compares upper-cased words.
        if (auto error = run(QStringLiteral("CREATE INDEX \"draw_%1\" ON %2 (Reci) WHERE %3").arg(n).arg(table, schema::drawable)))
            return error;
        if (auto error = run(QStringLiteral("CREATE INDEX \"upper_%1\" ON %2 (upper(Reci))").arg(n).arg(table)))
            return error;
    }
    if (!db.commit())
        return db.lastError().text();
    return run(QStringLiteral("ANALYZE"));
}

} // namespace

std::optional<QString> DictionaryWriter::write(const QString &path, const QStringList &words, Counts *counts, QString *warning)
{
    std::array<std::set<QString>, maxLength + 1> byLength;
    for (const QString &word : words) {
        if (word.size() < minLength || word.size() > maxLength)
            return QStringLiteral("word \"%1\" is not %2 to %3 characters long").arg(word).arg(minLength).arg(maxLength);
        byLength[static_cast<std::size_t>(word.size())].insert(word);
    }

    const QFileInfo target(path);
    const QString shownTarget = QDir::toNativeSeparators(target.absoluteFilePath());
    if (const auto problem = targetProblem(path))
        return QStringLiteral("cannot write %1: %2").arg(shownTarget, *problem);
    struct stat old {};
    const bool replacing = ::lstat(QFile::encodeName(target.absoluteFilePath()).constData(), &old) == 0 && S_ISREG(old.st_mode);

    PartialFile partial;
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    {
        const SignalsHeld held;
        if (!temporary.open())
            return QStringLiteral("cannot write in %1: %2").arg(QDir::toNativeSeparators(target.absolutePath()), temporary.errorString());
        partial.arm(temporary.fileName());
    }
    temporary.close();
    const QString temporaryPath = temporary.fileName();

    std::optional<QString> error;
    const QString name = connectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(temporaryPath);
        if (!db.isValid())
            error = QStringLiteral("the Qt SQLite driver is missing (package libqt6sql6-sqlite)");
        else if (!db.open())
            error = db.lastError().text();
        else
            error = fillDatabase(db, byLength);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error)
        error = finishFile(temporaryPath, replacing ? &old : nullptr);
    if (error)
        return QStringLiteral("cannot write %1: %2").arg(shownTarget, *error);

    std::error_code renameError;
    std::filesystem::rename(QFile::encodeName(temporaryPath).toStdString(), QFile::encodeName(target.absoluteFilePath()).toStdString(), renameError);
    if (renameError)
        return QStringLiteral("cannot replace %1: %2").arg(shownTarget, QString::fromStdString(renameError.message()));
    temporary.setAutoRemove(false);
    partial.release();
    if (const auto syncError = syncFolder(target.absolutePath()); syncError && warning)
        *warning = QStringLiteral("%1 is in place, but its folder could not be flushed to disk (%2): a power loss now may lose it")
                       .arg(shownTarget, *syncError);

    if (counts) {
        counts->fill(0);
        for (int n = minLength; n <= maxLength; ++n)
            (*counts)[static_cast<std::size_t>(n)] = static_cast<int>(byLength[static_cast<std::size_t>(n)].size());
    }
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

    std::optional<QString> problem = QStringLiteral("it has no table named by a word length %1 to %2 with a column Reci")
                                         .arg(minLength)
                                         .arg(maxLength);
    const QString name = connectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Read-only, honouring other programs' locks; nothing is created beside the file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=ro"));
        if (!db.open()) {
            problem = QStringLiteral("it cannot be opened as an SQLite database (%1)").arg(db.lastError().text());
        } else if (QSqlQuery tables(db); !tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"))) {
            problem = QStringLiteral("it cannot be read as an SQLite database (%1)").arg(tables.lastError().text());
        } else {
            QStringList names;
            while (tables.next())
                names << tables.value(0).toString();
            for (int n = minLength; n <= maxLength && problem; ++n) {
                if (!names.contains(QString::number(n)))
                    continue;
                QSqlQuery columns(db);
                if (!columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(schema::tableName(n))))
                    continue;
                while (columns.next()) {
                    if (columns.value(1).toString().compare(QLatin1String("Reci"), Qt::CaseInsensitive) == 0)
                        problem.reset();
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

void DictionaryWriter::removePartialFileOnSignals()
{
    for (int signalNumber : {SIGINT, SIGTERM}) {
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
