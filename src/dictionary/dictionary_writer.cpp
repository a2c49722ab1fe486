#include "dictionary_writer.h"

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
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kodrevina {

namespace {

// The column of tables 8 to 12 that marks a word the game may draw.
constexpr char drawColumn[] = "Izvlaci";

// The signals that end the program and that a handler may still clean up after.
constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

// The temporary file of the write in progress, for the signal handler, which may only read
// plain objects such as these and call async-signal-safe functions.
char temporaryPath[PATH_MAX];
volatile std::sig_atomic_t temporaryArmed = 0;

void removeTemporary(int signalNumber)
{
    if (temporaryArmed)
        ::unlink(temporaryPath);
    // SA_RESETHAND has put the default action back: the signal, held while the handler
    // runs, ends the program once it returns.
    ::raise(signalNumber);
}

// Holds the handled signals back while the temporary file comes and goes, so that none
// falls between the file and the handler's knowing of it.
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

// Gives the complete new file the mode of the file it replaces (0644 for a new one) and,
// as far as allowed, its owner and group, then flushes it to disk.
std::optional<QString> finishFile(int fd, const struct stat *old)
{
    // The owner first: a change of owner clears the set-user-ID and set-group-ID bits.
    // Only root may give a file away; anyone may give it a group they are in.
    // Failing both, the file keeps the owner and group it was made with.
    if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0 && errno == EPERM
        && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
    }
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
            return QStringLiteral("tabela %1 ne sadrzi reci od %1 slova").arg(n);
        if (!std::all_of(words.begin(), words.end(), isLetter))
            return QStringLiteral("tabela %1 sadrzi nesto osim slova a-z i A-Z").arg(n);
        for (std::size_t at = std::size_t(n); at < words.size(); at += std::size_t(n)) {
            if (words.compare(at, std::size_t(n), words, at - std::size_t(n), std::size_t(n)) <= 0)
                return QStringLiteral("tabela %1 nije poredjana ili sadrzi neku rec dvaput").arg(n);
        }
    }
    return std::nullopt;
}

// The flag of each word of tables[n], 1 where drawable holds the word; nullptr: all 1.
// Both tables are sorted, so one walk through them serves.
std::optional<QString> drawFlags(const std::string &words, const std::string *drawable, int n, std::vector<char> *flags)
{
    const std::size_t size = std::size_t(n);
    flags->assign(words.size() / size, drawable ? 0 : 1);
    if (!drawable)
        return std::nullopt;
    std::size_t word = 0;
    for (std::size_t at = 0; at < drawable->size(); at += size) {
        const std::string_view wanted = std::string_view(*drawable).substr(at, size);
        while (word < flags->size() && std::string_view(words).substr(word * size, size) < wanted)
            ++word;
        if (word == flags->size() || std::string_view(words).substr(word * size, size) != wanted)
            return QStringLiteral("rec za izvlacenje \"%1\" nije u tabeli %2")
                .arg(QString::fromLatin1(wanted.data(), qsizetype(size)))
                .arg(n);
        (*flags)[word++] = 1;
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

// The tables, their rows in byte order, and nothing else: the game reads each table whole,
// so no index would serve it. Rows added in order fill each page before the next, which
// keeps the file as compact as VACUUM would.
void fillDatabase(sqlite::Connection &db, const DictionaryWriter::Tables &tables, const DictionaryWriter::Tables *drawable)
{
    // One writer and nothing to roll back to: a failed file is thrown away whole, and the
    // complete one is flushed to disk by the caller.
    for (const char *pragma : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA locking_mode = EXCLUSIVE"})
        run(db, pragma);
    run(db, "BEGIN");
    std::vector<char> flags;
    for (int n = DictionaryWriter::minLength; n <= DictionaryWriter::maxLength; ++n) {
        const std::string table = schema::quotedTable(n);
        const std::string &words = tables[std::size_t(n)];
        const bool drawn = n >= DictionaryWriter::firstDrawLength;
        if (!drawn) {
            run(db, "CREATE TABLE " + table + " (Reci TEXT NOT NULL)");
        } else {
            run(db, "CREATE TABLE " + table + " (Reci TEXT NOT NULL, " + drawColumn + " INTEGER NOT NULL)");
            if (auto problem = drawFlags(words, drawable ? &(*drawable)[std::size_t(n)] : nullptr, n, &flags))
                throw sqlite::Error(0, problem->toStdString());
        }
        sqlite::Statement insert = db.prepare("INSERT INTO " + table + (drawn ? " VALUES (?, ?)" : " VALUES (?)"));
        for (std::size_t at = 0, i = 0; at < words.size(); at += std::size_t(n), ++i) {
            insert.bind(1, std::string_view(words).substr(at, std::size_t(n)));
            if (drawn)
                insert.bind(2, std::int64_t(flags[i]));
            insert.step();
            insert.reset();
        }
    }
    run(db, "COMMIT");
}

} // namespace

DictionaryWriter::Counts DictionaryWriter::counts(const Tables &tables)
{
    Counts counts{};
    for (int n = minLength; n <= maxLength; ++n)
        counts[std::size_t(n)] = static_cast<int>(tables[std::size_t(n)].size() / std::size_t(n));
    return counts;
}

std::optional<QString> DictionaryWriter::write(const QString &path, const QStringList &words,
                                               const std::optional<QStringList> &drawable)
{
    // Each list sorted and each word once, n letters back to back per length.
    auto toTables = [](const QStringList &list, Tables *tables) -> std::optional<QString> {
        std::array<std::vector<std::string>, maxLength + 1> byLength;
        for (const QString &word : list) {
            if (word.size() < minLength || word.size() > maxLength)
                return QStringLiteral("rec \"%1\" nema od %2 do %3 znakova").arg(word).arg(minLength).arg(maxLength);
            const std::string bytes = word.toStdString();
            if (!std::all_of(bytes.begin(), bytes.end(), isLetter))
                return QStringLiteral("rec \"%1\" sadrzi nesto osim slova a-z i A-Z").arg(word);
            byLength[std::size_t(word.size())].push_back(bytes);
        }
        for (int n = minLength; n <= maxLength; ++n) {
            std::vector<std::string> &same = byLength[std::size_t(n)];
            std::sort(same.begin(), same.end());
            same.erase(std::unique(same.begin(), same.end()), same.end());
            for (const std::string &word : same)
                (*tables)[std::size_t(n)] += word;
        }
        return std::nullopt;
    };
    Tables tables;
    if (auto error = toTables(words, &tables))
        return error;
    Tables drawn;
    if (drawable) {
        if (auto error = toTables(*drawable, &drawn))
            return error;
    }
    return writeTables(path, tables, drawable ? &drawn : nullptr);
}

std::optional<QString> DictionaryWriter::writeTables(const QString &path, const Tables &tables, const Tables *drawable,
                                                     QString *warning)
{
    if (auto problem = tablesProblem(tables))
        return problem;
    if (drawable) {
        if (auto problem = tablesProblem(*drawable))
            return problem;
    }
    const QFileInfo target(path);
    const QString shownTarget = QDir::toNativeSeparators(target.absoluteFilePath());
    const QString shownFolder = QDir::toNativeSeparators(target.absolutePath());
    if (const auto problem = targetProblem(path))
        return QStringLiteral("%1 ne moze da se upise: %2").arg(shownTarget, *problem);
    const QByteArray targetPath = QFile::encodeName(target.absoluteFilePath());
    const QByteArray folderPath = QFile::encodeName(target.absolutePath());
    struct stat old {};
    const bool replacing = ::lstat(targetPath.constData(), &old) == 0 && S_ISREG(old.st_mode);

    // A hidden name beside the target, made unique by mkostemp.
    QByteArray temporary = folderPath + "/." + QFile::encodeName(target.fileName()) + ".XXXXXX";
    if (temporary.size() >= qsizetype(sizeof temporaryPath))
        return QStringLiteral("u folder %1 ne moze da se pise: putanja je preduga").arg(shownFolder);
    int fd = -1;
    {
        const SignalsHeld held;
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return QStringLiteral("u folder %1 ne moze da se pise: %2").arg(shownFolder, systemError(errno));
        std::memcpy(temporaryPath, temporary.constData(), std::size_t(temporary.size()) + 1);
        temporaryArmed = 1;
    }
    auto removeTemporaryFile = qScopeGuard([&] {
        const SignalsHeld held;
        ::close(fd);
        ::unlink(temporary.constData());
        temporaryArmed = 0;
    });

    std::optional<QString> error;
    try {
        sqlite::Connection db = sqlite::Connection::create(temporary.toStdString());
        fillDatabase(db, tables, drawable);
    } catch (const sqlite::Error &failure) {
        error = QString::fromStdString(failure.what());
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("nema dovoljno memorije");
    }
    // SQLite has closed the file; what it wrote is flushed through the descriptor held.
    if (!error)
        error = finishFile(fd, replacing ? &old : nullptr);
    if (error)
        return QStringLiteral("%1 ne moze da se upise: %2").arg(shownTarget, *error);

    {
        const SignalsHeld held;
        if (::rename(temporary.constData(), targetPath.constData()) != 0)
            return QStringLiteral("%1 ne moze da se zameni: %2").arg(shownTarget, systemError(errno));
        temporaryArmed = 0;
        removeTemporaryFile.dismiss();
        ::close(fd);
    }
    const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = folder >= 0 && ::fsync(folder) == 0;
    const int flushError = errno;
    if (folder >= 0)
        ::close(folder);
    if (!flushed && warning)
        *warning = QStringLiteral("%1 je na svom mestu, ali njegov folder nije mogao da se upise na disk (%2): "
                                  "ako sada nestane struje, mozda ce ga nestati")
                       .arg(shownTarget, systemError(flushError));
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
        return QStringLiteral("to je simbolicka veza, a ne obicna datoteka (navedite samu datoteku)");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("to je folder, a ne obicna datoteka");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("to je FIFO, a ne obicna datoteka");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("to je uredjaj, a ne obicna datoteka");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("to je soket, a ne obicna datoteka");
    return QStringLiteral("to nije obicna datoteka");
}

std::optional<QString> DictionaryWriter::shapeProblem(const QString &path)
{
    if (auto problem = targetProblem(path))
        return problem;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("ne moze da se cita (%1)").arg(file.errorString());
        if (file.read(16) != QByteArray("SQLite format 3\0", 16))
            return QStringLiteral("to nije SQLite baza");
    }
    try {
        // Read-only, honouring other programs' locks; nothing is made beside the file.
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
        return QStringLiteral("ne moze da se cita kao SQLite baza (%1)").arg(QString::fromStdString(error.what()));
    }
    return QStringLiteral("nema tabelu nazvanu po duzini reci od %1 do %2 s kolonom Reci").arg(minLength).arg(maxLength);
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
