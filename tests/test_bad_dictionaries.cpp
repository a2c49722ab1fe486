// Start-up against dictionary files that are missing, broken or of another shape. Each one
// either plays correctly or gives the start-up message naming the file; nothing is ever
// written beside it, and the file stays as it was.

#include "dictionary_writer.h"
#include "game.h"
#include "open_for_test.h"
#include "sql_fixture.h"
#include "written_words.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using kodrevina::Game;

namespace {

using testing::endlessView;
using testing::runSql;

using Fixture = std::function<void(const QString &file)>;

enum class Outcome { plays, refused, refusedUnlessRoot };

// What the case does to the permissions once the file is made.
enum class Lock { none, readOnlyFolder, unreadableFile };

// What another program does once it has run its statements on the file.
enum class Then {
    stays, // keeps the file open as it is, until the case ends
    dies,  // stops dead, as on a crash or a power loss: nothing committed, closed or cleaned up
};

constexpr int gamesPerCase = 20;

// Two words of this length, 2 to 14 letters, distinct from each other.
QString wordOf(int length, int which)
{
    static const QString sources[] = {QStringLiteral("KODREVINASLOVA"), QStringLiteral("PROGRAMIRANJEM")};
    return sources[which].left(length);
}

QString insertRows(int table, const QStringList &values)
{
    return QStringLiteral("INSERT INTO \"%1\" (Reci) VALUES (%2)").arg(table).arg(values.join(QStringLiteral("), (")));
}

QString quoted(const QString &word) { return QLatin1Char('\'') + word + QLatin1Char('\''); }

// Plain tables 2 to 12, two words each, no indexes: a dictionary made by other means.
// Tables listed in skip are left out.
QStringList plainTables(std::initializer_list<int> skip = {})
{
    QStringList sql;
    for (int n = 2; n <= 12; ++n) {
        if (std::find(skip.begin(), skip.end(), n) != skip.end())
            continue;
        sql << QStringLiteral("CREATE TABLE \"%1\" (Reci TEXT)").arg(n)
            << insertRows(n, {quoted(wordOf(n, 0)), quoted(wordOf(n, 1))});
    }
    return sql;
}

// The same tables with a column Izvlaci of that declaration, tables 2 to 12: each word's
// value in it the SQL that mark gives for the table's length and the word (0 or 1).
QStringList markedTables(const QString &declared, const std::function<QString(int, int)> &mark)
{
    QStringList sql;
    for (int n = 2; n <= 12; ++n)
        sql << QStringLiteral("CREATE TABLE \"%1\" (Reci TEXT, Izvlaci %2)").arg(n).arg(declared)
            << QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3), (%4, %5)")
                   .arg(n)
                   .arg(quoted(wordOf(n, 0)), mark(n, 0), quoted(wordOf(n, 1)), mark(n, 1));
    return sql;
}

// Plain tables 2 to 12 with a column Prikaz, each word's value in it the SQL that spelling
// gives for the table's length and the word (0 or 1).
QStringList speltTables(const std::function<QString(int, int)> &spelling)
{
    QStringList sql;
    for (int n = 2; n <= 12; ++n)
        sql << QStringLiteral("CREATE TABLE \"%1\" (Reci TEXT, Prikaz TEXT)").arg(n)
            << QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3), (%4, %5)")
                   .arg(n)
                   .arg(quoted(wordOf(n, 0)), spelling(n, 0), quoted(wordOf(n, 1)), spelling(n, 1));
    return sql;
}

Fixture sqlFile(const QStringList &statements)
{
    return [statements](const QString &file) { runSql(file, statements); };
}

// A dictionary our writer makes, of some three thousand words over many pages.
void writtenDictionary(const QString &file)
{
    std::mt19937 engine(5u);
    QStringList words;
    for (int i = 0; i < 3000; ++i) {
        QString word;
        const int length = 2 + static_cast<int>(engine() % 11);
        for (int k = 0; k < length; ++k)
            word += QLatin1Char(static_cast<char>('a' + engine() % 26));
        words << word;
    }
    const auto error = testing::writeWords(file, words);
    QVERIFY2(!error, error ? qPrintable(*error) : "");
}

// A written dictionary cut short: keep gives the bytes to keep from the file's size.
Fixture truncated(qint64 (*keep)(qint64 size))
{
    return [keep](const QString &file) {
        writtenDictionary(file);
        QFile cut(file);
        QVERIFY(cut.size() > 3 * 4096);
        QVERIFY(cut.resize(keep(cut.size())));
    };
}

// A written dictionary with bytes overwritten at offset, its size as it was.
Fixture damagedAt(qint64 offset, const QByteArray &bytes)
{
    return [offset, bytes](const QString &file) {
        writtenDictionary(file);
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::ReadWrite) && damaged.seek(offset));
        QCOMPARE(damaged.write(bytes), bytes.size());
    };
}

void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(bytes), bytes.size());
}

// The programs started by anotherProgram() that stay: each one's process and the pipe whose
// closing lets it end.
std::vector<std::pair<pid_t, int>> &stayingPrograms()
{
    static std::vector<std::pair<pid_t, int>> programs;
    return programs;
}

// How long the other program may take to do its part, or to end once told to.
constexpr int otherProgramBoundMs = 10000;

// Waits for the other program to end, ending it should it still run after the bound.
void reap(pid_t pid)
{
    const QDeadlineTimer deadline(otherProgramBoundMs);
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void endStayingPrograms()
{
    for (const auto &[pid, release] : stayingPrograms()) {
        ::close(release);
        reap(pid);
    }
    stayingPrograms().clear();
}

// A file that another program, in a process of its own, works on through SQLite: after
// make, it runs the statements, writes what they changed out of its cache into the file
// (or the WAL), and then does what then says.
Fixture anotherProgram(Fixture make, const QStringList &statements, Then then)
{
    return [=](const QString &file) {
        make(file);
        if (QTest::currentTestFailed())
            return;
        const QByteArray path = QFile::encodeName(file);
        QList<QByteArray> sql;
        for (const QString &statement : statements)
            sql << statement.toUtf8();
        int ready[2];
        int release[2];
        QVERIFY(::pipe(ready) == 0 && ::pipe(release) == 0);
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            bool done = true;
            std::optional<kodrevina::sqlite::Connection> db;
            try {
                db.emplace(kodrevina::sqlite::Connection::create(path.toStdString()));
                for (const QByteArray &statement : sql)
                    db->exec(statement.toStdString());
                db->flushCache();
            } catch (const kodrevina::sqlite::Error &) {
                done = false;
            }
            char answer = done ? 'y' : 'n';
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &answer, 1);
            if (then == Then::stays)
                [[maybe_unused]] const ssize_t released = ::read(release[0], &answer, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char answer = 'n';
        pollfd answered{ready[0], POLLIN, 0};
        const ssize_t told = ::poll(&answered, 1, otherProgramBoundMs) == 1 ? ::read(ready[0], &answer, 1) : 0;
        ::close(ready[0]);
        if (told != 1)
            ::kill(pid, SIGKILL);
        if (then == Then::stays) {
            stayingPrograms().push_back({pid, release[1]});
        } else {
            ::close(release[1]);
            reap(pid);
        }
        QVERIFY2(told == 1 && answer == 'y', "the other program could not do its part in time");
    };
}

// Every entry under the folder, with what it holds: the whole state a start-up might touch.
// Except SQLite's own locks of a database in WAL mode, which any reader of one takes: its
// shared-memory index and an empty log (the folder too, which they change).
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (path.endsWith(QLatin1String("-shm")) || (path.endsWith(QLatin1String("-wal")) && info.size() == 0))
            continue;
        if (info.isDir()) {
            entries.insert(QDir(folder).relativeFilePath(path), QByteArray("folder"));
            continue;
        }
        QByteArray state = QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' '
                           + QByteArray::number(static_cast<int>(info.permissions()), 16);
        if (info.isFile()) {
            QFile file(path);
            state += file.open(QIODevice::ReadOnly)
                         ? ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()
                         : QByteArray(" unreadable");
        }
        entries.insert(QDir(folder).relativeFilePath(path), state);
    }
    return entries;
}

bool isDrawable(const std::string &word)
{
    if (word.empty() || word.size() > 12)
        return false;
    for (const char ch : word) {
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')))
            return false;
    }
    return true;
}

// Puts permissions back when the case ends, so the folder can be removed.
struct PermissionsGuard {
    QList<std::pair<QString, QFile::Permissions>> saved;
    void set(const QString &path, QFile::Permissions permissions)
    {
        saved.prepend({path, QFile::permissions(path)});
        QFile::setPermissions(path, permissions);
    }
    ~PermissionsGuard()
    {
        for (const auto &[path, permissions] : saved)
            QFile::setPermissions(path, permissions);
    }
};

} // namespace

Q_DECLARE_METATYPE(Fixture)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Lock)

class TestBadDictionaries : public QObject {
    Q_OBJECT
private slots:
    // The data folders the program also looks in are empty ones of the test's own, so that
    // a dictionary installed on this machine is not found first.
    void initTestCase()
    {
        QVERIFY(dataFolders_.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataFolders_.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dataFolders_.filePath(QStringLiteral("system"))));
    }
    void startUp_data();
    void startUp();
    void brokenForms_data();
    void brokenForms();
    void cleanup() { endStayingPrograms(); }
    void readOnlyFolder_data();
    void readOnlyFolder();

private:
    QTemporaryDir dataFolders_;
};

void TestBadDictionaries::startUp_data()
{
    QTest::addColumn<Fixture>("make");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("reason"); // a piece of the message when refused
    QTest::addColumn<Lock>("lock");

    const QString notADictionary = QStringLiteral("nije recnik");
    const QString notADatabase = QStringLiteral("datoteka nije recnik (nije ni SQLite baza).");
    const QString cutShort = QStringLiteral("datoteka je skracena");
    const QString damaged = QStringLiteral("datoteka je ostecena");
    const QString noWord = QStringLiteral("nema nijednu rec");

    // Files that are no database, or no longer a whole one.
    QTest::newRow("missing file") << Fixture() << Outcome::refused << QStringLiteral("nije pronadjen") << Lock::none;
    QTest::newRow("zero-byte file") << Fixture([](const QString &file) { writeBytes(file, {}); }) << Outcome::refused
                                    << notADictionary << Lock::none;
    QTest::newRow("text file") << Fixture([](const QString &file) {
        writeBytes(file, QByteArray("Ovo je obican tekst, a ne recnik.\n").repeated(200));
    }) << Outcome::refused << notADatabase << Lock::none;
    QTest::newRow("text file beginning as a database") << Fixture([](const QString &file) {
        writeBytes(file, QByteArray("SQLite format 2\n") + QByteArray(8192, 'x'));
    }) << Outcome::refused << notADatabase << Lock::none;
    // Cut short, at a page boundary or not: the header says how many pages there were.
    QTest::newRow("truncated inside the header") << truncated([](qint64) { return qint64(60); }) << Outcome::refused
                                                 << cutShort << Lock::none;
    QTest::newRow("truncated to its first page") << truncated([](qint64) { return qint64(4096); }) << Outcome::refused
                                                 << cutShort << Lock::none;
    QTest::newRow("truncated to half") << truncated([](qint64 size) { return size / 2; }) << Outcome::refused
                                       << cutShort << Lock::none;
    QTest::newRow("truncated by one page") << truncated([](qint64 size) { return size - 4096; }) << Outcome::refused
                                           << cutShort << Lock::none;
    QTest::newRow("truncated by one byte") << truncated([](qint64 size) { return size - 1; }) << Outcome::refused
                                           << cutShort << Lock::none;
    // Whole, but damaged: a page of the schema or the header's page size overwritten.
    QTest::newRow("schema page overwritten") << damagedAt(100, QByteArray(3996, '\xa5')) << Outcome::refused << damaged
                                             << Lock::none;
    QTest::newRow("page size no power of two") << damagedAt(16, QByteArray("\x0f\xa0", 2)) << Outcome::refused << damaged
                                               << Lock::none;

    // Databases of another shape.
    QTest::newRow("no table 8") << sqlFile(plainTables({8})) << Outcome::refused << QStringLiteral("nema tabele 8")
                                << Lock::none;
    QTest::newRow("table 9 without Reci")
        << sqlFile(plainTables({9}) << QStringLiteral("CREATE TABLE \"9\" (Rec TEXT)")
                                    << QStringLiteral("INSERT INTO \"9\" VALUES ('KODREVINA')"))
        << Outcome::refused << QStringLiteral("nema kolonu Reci") << Lock::none;
    QTest::newRow("table 10 without a word")
        << sqlFile(plainTables({10}) << QStringLiteral("CREATE TABLE \"10\" (Reci TEXT)")) << Outcome::refused << noWord
        << Lock::none;
    // A table named by a length is one whose rows are in the file: a view's rows are a
    // query's, which need never end, and a virtual table's a module's.
    const QString view = QStringLiteral("je pogled (VIEW)");
    QTest::newRow("table 10 is a view")
        << sqlFile(plainTables({10}) << QStringLiteral("CREATE TABLE words (Reci TEXT)")
                                     << QStringLiteral("INSERT INTO words VALUES ('KODREVINAS'), ('programiranje')")
                                     << QStringLiteral("CREATE VIEW \"10\" AS SELECT Reci FROM words WHERE length(Reci) = 10"))
        << Outcome::refused << QStringLiteral("tabela 10 ") + view << Lock::none;
    QTest::newRow("table 9 with Reci a generated column")
        << sqlFile(plainTables({9}) << QStringLiteral("CREATE TABLE \"9\" (Rec TEXT, Reci TEXT GENERATED ALWAYS AS (lower(Rec)))")
                                    << QStringLiteral("INSERT INTO \"9\" (Rec) VALUES ('KODREVINA'), ('ISPITIVAC')"))
        << Outcome::plays << QString() << Lock::none;
    // More than a thousand words in a table without an index.
    QTest::newRow("large table without indexes") << sqlFile([] {
        QStringList rows;
        for (int i = 0; i < 1500; ++i) {
            QString word = QStringLiteral("KODRE");
            for (int k = i, digits = 0; digits < 4; ++digits, k /= 26)
                word += QLatin1Char(static_cast<char>('A' + k % 26));
            rows << quoted(word);
        }
        return plainTables({9}) << QStringLiteral("CREATE TABLE \"9\" (Reci TEXT)") << insertRows(9, rows);
    }()) << Outcome::plays << QString() << Lock::none;

    // Rows a game cannot use: passed over, and a table of nothing else holds no word.
    // SQLite reads text as far as a NUL for length() and GLOB, but hands the program all of it.
    const QString nulInside = QStringLiteral("CAST(X'4B4F4452455649004E' AS TEXT)"); // KODREVI, NUL, N
    const QStringList unusable = {QStringLiteral("NULL"), QStringLiteral("''"), QStringLiteral("12345678"),
                                  QStringLiteral("X'4B4F4452455649'"), quoted(QStringLiteral("PROGRAMIRANJEM")),
                                  quoted(QStringLiteral("kodrevinaslovarka")), quoted(QStringLiteral("ŠKOLARAC")),
                                  quoted(QStringLiteral("čokolada")), quoted(QStringLiteral("абвгдежз")),
                                  quoted(QStringLiteral("ABC1EFGH")), quoted(QStringLiteral("abc defg")),
                                  quoted(QStringLiteral(" ABCDEFG")), quoted(QStringLiteral("ABCDEFG.")),
                                  nulInside};
    QTest::newRow("table 8 of NULL and empty rows")
        << sqlFile(plainTables({8}) << QStringLiteral("CREATE TABLE \"8\" (Reci)")
                                    << insertRows(8, {QStringLiteral("NULL"), QStringLiteral("''"), QStringLiteral("NULL")}))
        << Outcome::refused << noWord << Lock::none;
    QTest::newRow("table 12 of words longer than 12")
        << sqlFile(plainTables({12}) << QStringLiteral("CREATE TABLE \"12\" (Reci TEXT)")
                                     << insertRows(12, {quoted(QStringLiteral("KODREVINASLOVA")),
                                                        quoted(QStringLiteral("programiranjem"))}))
        << Outcome::refused << noWord << Lock::none;
    QTest::newRow("table 11 of letters outside A to Z")
        << sqlFile(plainTables({11}) << QStringLiteral("CREATE TABLE \"11\" (Reci TEXT)")
                                     << insertRows(11, {quoted(QStringLiteral("ŠKOLARČIĆIM")), quoted(QStringLiteral("kodrevin 11")),
                                                        quoted(QStringLiteral("KODREVINA11")), quoted(QStringLiteral("čokoladicom"))}))
        << Outcome::refused << noWord << Lock::none;
    QTest::newRow("table 9 of text with a NUL inside")
        << sqlFile(plainTables({9}) << QStringLiteral("CREATE TABLE \"9\" (Reci TEXT)") << insertRows(9, {nulInside}))
        << Outcome::refused << noWord << Lock::none;
    QTest::newRow("unusable rows beside words in every table") << sqlFile([unusable] {
        QStringList sql;
        for (int n = 2; n <= 12; ++n)
            sql << QStringLiteral("CREATE TABLE \"%1\" (Reci)").arg(n)
                << insertRows(n, QStringList(unusable) << quoted(wordOf(n, 0)) << quoted(wordOf(n, 1).toLower()));
        return sql;
    }()) << Outcome::plays << QString() << Lock::none;

    // The column that says which words are drawn: an integer, non-zero for a word to draw.
    // Tables 2 to 7 are never drawn from, whatever theirs holds.
    const QString notInteger = QStringLiteral("kolona Izvlaci u tabeli %1 nije celobrojna");
    const QString valueNotInteger = QStringLiteral("u tabeli %1 rec \"%2\" u koloni Izvlaci nema ceo broj");
    QTest::newRow("Izvlaci marking one word of each table")
        << sqlFile(markedTables(QStringLiteral("INTEGER NOT NULL"), [](int, int which) { return QString::number(which); }))
        << Outcome::plays << QString() << Lock::none;
    QTest::newRow("Izvlaci in tables 2 to 7 holding text")
        << sqlFile(markedTables(QStringLiteral("INTEGER"), [](int n, int) { return n < 8 ? QStringLiteral("'da'") : QStringLiteral("1"); }))
        << Outcome::plays << QString() << Lock::none;
    QTest::newRow("Izvlaci declared as text")
        << sqlFile(markedTables(QStringLiteral("TEXT"), [](int, int) { return QStringLiteral("1"); })) << Outcome::refused
        << notInteger.arg(8) << Lock::none;
    QTest::newRow("Izvlaci declared with no type")
        << sqlFile(markedTables(QString(), [](int, int) { return QStringLiteral("1"); })) << Outcome::refused
        << notInteger.arg(8) << Lock::none;
    QTest::newRow("Izvlaci holding text in table 9")
        << sqlFile(markedTables(QStringLiteral("INTEGER"), [](int n, int) { return n == 9 ? QStringLiteral("'da'") : QStringLiteral("1"); }))
        << Outcome::refused << valueNotInteger.arg(9).arg(wordOf(9, 0)) << Lock::none;
    QTest::newRow("Izvlaci holding a fraction in table 10")
        << sqlFile(markedTables(QStringLiteral("INTEGER"), [](int n, int) { return n == 10 ? QStringLiteral("0.5") : QStringLiteral("1"); }))
        << Outcome::refused << valueNotInteger.arg(10).arg(wordOf(10, 0)) << Lock::none;
    QTest::newRow("Izvlaci holding NULL in table 12")
        << sqlFile(markedTables(QStringLiteral("INTEGER"), [](int n, int which) { return n == 12 && which == 1 ? QStringLiteral("NULL") : QStringLiteral("1"); }))
        << Outcome::refused << valueNotInteger.arg(12).arg(wordOf(12, 1)) << Lock::none;
    QTest::newRow("Izvlaci holding NULL in a row without a word")
        << sqlFile(markedTables(QStringLiteral("INTEGER"), [](int, int) { return QStringLiteral("1"); })
                   << QStringLiteral("INSERT INTO \"11\" VALUES (NULL, NULL)"))
        << Outcome::refused << QStringLiteral("u tabeli 11 jedan red bez reci u koloni Izvlaci nema ceo broj") << Lock::none;
    QTest::newRow("Izvlaci marking no word of table 11")
        << sqlFile(markedTables(QStringLiteral("INTEGER"), [](int n, int) { return n == 11 ? QStringLiteral("0") : QStringLiteral("1"); }))
        << Outcome::refused << QStringLiteral("tabela 11 ima reci, ali kolona Izvlaci nijednu ne oznacava") << Lock::none;
    QTest::newRow("Izvlaci marking no word at all")
        << sqlFile(markedTables(QStringLiteral("INTEGER"), [](int, int) { return QStringLiteral("0"); }))
        << Outcome::refused << QStringLiteral("tabela 8 ima reci, ali kolona Izvlaci nijednu ne oznacava") << Lock::none;
    // Rows no game can use, whatever they are marked, are no words of the table.
    QTest::newRow("Izvlaci marking only rows no game can use in table 10")
        << sqlFile(plainTables({10}) << QStringLiteral("CREATE TABLE \"10\" (Reci TEXT, Izvlaci INTEGER)")
                                     << QStringLiteral("INSERT INTO \"10\" VALUES ('KODREV1NAS', 1), ('KODREVINA', 0),"
                                                       " ('KODREV NAS', 0)"))
        << Outcome::refused << QStringLiteral("tabela 10 nema nijednu rec") << Lock::none;

    // The column that says which words may be shown: a word that may not is never drawn.
    QTest::newRow("Prikaz NULL beside words to show")
        << sqlFile(speltTables([](int, int which) { return which == 0 ? QStringLiteral("NULL") : QStringLiteral("'rec'"); }))
        << Outcome::plays << QString() << Lock::none;
    QTest::newRow("Prikaz NULL in every row of table 10")
        << sqlFile(speltTables([](int n, int) { return n == 10 ? QStringLiteral("NULL") : QStringLiteral("'rec'"); }))
        << Outcome::refused << QStringLiteral("tabela 10 nema nijednu rec") << Lock::none;

    // A schema SQLite reads, with a table it cannot: the module of a virtual table (here an
    // FTS5 one whose module is renamed) is not in this program's SQLite.
    QTest::newRow("table 9 a virtual table of an unknown module")
        << sqlFile(plainTables({9}) << QStringLiteral("CREATE VIRTUAL TABLE \"9\" USING fts5(Reci)")
                                    << QStringLiteral("INSERT INTO \"9\" VALUES ('KODREVINA')")
                                    << QStringLiteral("PRAGMA writable_schema = ON")
                                    << QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE VIRTUAL TABLE \"9\" USING"
                                                      " kodrevinamodul(Reci)' WHERE name = '9'"))
        << Outcome::refused << QStringLiteral("tabela 9 je virtuelna tabela") << Lock::none;
    QTest::newRow("table 11 a virtual table of a module SQLite has")
        << sqlFile(plainTables({11}) << QStringLiteral("CREATE VIRTUAL TABLE \"11\" USING fts5(Reci)")
                                     << QStringLiteral("INSERT INTO \"11\" VALUES ('KODREVINASL')"))
        << Outcome::refused << QStringLiteral("tabela 11 je virtuelna tabela") << Lock::none;

    // Queries that never end, refused for what they are before a row is read: no clock
    // takes a slow machine for a broken file.
    QTest::newRow("table 8 an endless view of no word")
        << sqlFile(plainTables({8}) << endlessView(8, QStringLiteral("x"))) << Outcome::refused
        << QStringLiteral("tabela 8 ") + view << Lock::none;
    QTest::newRow("table 8 an endless view of words")
        << sqlFile(plainTables({8}) << endlessView(8, QStringLiteral("'abecedar'"))) << Outcome::refused
        << QStringLiteral("tabela 8 ") + view << Lock::none;
    QTest::newRow("table 3 an endless view of words")
        << sqlFile(plainTables({3}) << endlessView(3, QStringLiteral("'abc' || x"))) << Outcome::refused
        << QStringLiteral("tabela 3 ") + view << Lock::none;

    // A foreign file of a size no word list needs, without indexes: read once and sorted in
    // memory. Words, duplicates of them, and rows no game can use.
    QTest::newRow("large foreign table 10 without indexes")
        << sqlFile(plainTables({10}) << QStringLiteral("CREATE TABLE \"10\" (Reci TEXT)")
                                     << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199999)"
                                                       " INSERT INTO \"10\" SELECT CASE WHEN i % 10 = 9 THEN 'KODREVINA' || (i % 7)"
                                                       " ELSE char(97 + i % 26, 97 + i / 26 % 26, 97 + i / 676 % 26,"
                                                       " 97 + i / 17576 % 26, 65 + i % 7, 97, 98, 99, 100, 101) END FROM n")
                                     << QStringLiteral("INSERT INTO \"10\" SELECT upper(Reci) FROM \"10\" WHERE rowid % 5 = 0")
                                     << QStringLiteral("INSERT INTO \"10\" SELECT Reci FROM \"10\" WHERE rowid % 3 = 0"))
        << Outcome::plays << QString() << Lock::none;

    // Another program's work on the file, as SQLite's locking sees it: while it is writing
    // the file the file is busy, and a change it left unfinished must be undone first. In
    // WAL mode what it committed is read, beside it or after it.
    const QStringList change = {QStringLiteral("BEGIN IMMEDIATE"),
                                QStringLiteral("UPDATE \"8\" SET Reci = upper(Reci)"),
                                QStringLiteral("UPDATE \"10\" SET Reci = lower(Reci)")};
    const QStringList changeInWal = QStringList{QStringLiteral("PRAGMA journal_mode = WAL"),
                                                QStringLiteral("PRAGMA wal_autocheckpoint = 0"),
                                                QStringLiteral("UPDATE \"8\" SET Reci = upper(Reci)")};
    const QString busy = QStringLiteral("menja drugi program");
    const QString recover = QStringLiteral("treba oporaviti");
    QTest::newRow("being changed by another program")
        << anotherProgram(writtenDictionary, change, Then::stays) << Outcome::refused << busy << Lock::none;
    QTest::newRow("left half-changed by another program")
        << anotherProgram(writtenDictionary, change, Then::dies) << Outcome::refused << recover << Lock::none;
    QTest::newRow("in WAL mode, changed by another program that has it open")
        << anotherProgram(writtenDictionary, changeInWal, Then::stays) << Outcome::plays << QString() << Lock::none;
    QTest::newRow("in WAL mode, changes left in the WAL")
        << anotherProgram(writtenDictionary, changeInWal, Then::dies) << Outcome::plays << QString() << Lock::none;
    // Only reading it, another program is no obstacle.
    QTest::newRow("read by another program")
        << anotherProgram(writtenDictionary, {QStringLiteral("BEGIN"), QStringLiteral("SELECT COUNT(*) FROM \"8\"")},
                          Then::stays)
        << Outcome::plays << QString() << Lock::none;

    // Where the file should be, something else; or a good file where nothing may be written.
    QTest::newRow("directory in its place") << Fixture([](const QString &file) { QVERIFY(QDir().mkdir(file)); })
                                            << Outcome::refused << QStringLiteral("folder") << Lock::none;
    // A pipe would block the start-up for ever, a device be read without end.
    QTest::newRow("named pipe in its place") << Fixture([](const QString &file) {
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0644) == 0);
    }) << Outcome::refused << QStringLiteral("nije obicna datoteka") << Lock::none;
    QTest::newRow("symbolic link to a device") << Fixture([](const QString &file) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    }) << Outcome::refused << QStringLiteral("nije obicna datoteka") << Lock::none;
    QTest::newRow("symbolic link to a named pipe") << Fixture([](const QString &file) {
        QVERIFY(::mkfifo(QFile::encodeName(file + QStringLiteral(".pipe")).constData(), 0644) == 0);
        QVERIFY(QFile::link(file + QStringLiteral(".pipe"), file));
    }) << Outcome::refused << QStringLiteral("nije obicna datoteka") << Lock::none;
    // A file of the system that says it is empty, though it is not: no database either.
    QTest::newRow("symbolic link to /proc/cpuinfo") << Fixture([](const QString &file) {
        QVERIFY(QFile::link(QStringLiteral("/proc/cpuinfo"), file));
    }) << Outcome::refused << notADictionary << Lock::none;
    QTest::newRow("symbolic link to a dictionary") << Fixture([](const QString &file) {
        writtenDictionary(file + QStringLiteral(".real"));
        QVERIFY(QFile::link(file + QStringLiteral(".real"), file));
    }) << Outcome::plays << QString() << Lock::none;
    QTest::newRow("read-only folder") << Fixture(writtenDictionary) << Outcome::plays << QString()
                                      << Lock::readOnlyFolder;
    QTest::newRow("unreadable file") << Fixture(writtenDictionary) << Outcome::refusedUnlessRoot
                                     << QStringLiteral("ne moze da se cita") << Lock::unreadableFile;
    QTest::newRow("left in WAL mode") << Fixture([](const QString &file) {
        writtenDictionary(file);
        runSql(file, {QStringLiteral("PRAGMA journal_mode = WAL")});
    }) << Outcome::plays << QString() << Lock::none;
    // A journal beside it may hold what undoes a half-made change: only a program that may
    // write the file can tell, and put it back.
    QTest::newRow("stray journal beside it") << Fixture([](const QString &file) {
        writtenDictionary(file);
        writeBytes(file + QStringLiteral("-journal"), QByteArray(4096, '\x5a'));
    }) << Outcome::refused << recover << Lock::none;
}

void TestBadDictionaries::startUp()
{
    QFETCH(Fixture, make);
    QFETCH(Outcome, outcome);
    QFETCH(QString, reason);
    QFETCH(Lock, lock);

    // The program's folder inside the temporary one, so that the shared data folder it also
    // looks in (../share/kodrevina) lies inside it too.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString programFolder = root.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(programFolder));
    const QString file = QDir(programFolder).filePath(QStringLiteral("kodrevina.mdb"));
    if (make)
        make(file);
    if (QTest::currentTestFailed())
        return;

    PermissionsGuard permissions;
    if (lock == Lock::readOnlyFolder) {
        permissions.set(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        permissions.set(programFolder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                           | QFile::ReadOther | QFile::ExeOther);
    } else if (lock == Lock::unreadableFile) {
        permissions.set(file, {});
    }
    const bool root_ = geteuid() == 0;
    const bool plays = outcome == Outcome::plays || (outcome == Outcome::refusedUnlessRoot && root_);

    const QMap<QString, QByteArray> before = snapshot(root.path());
    {
        QString problem;
        QString detail;
        std::unique_ptr<kodrevina::WordSource> dictionary = testing::openFound(programFolder, &problem, &detail);
        if (!plays) {
            QVERIFY2(!dictionary, "a broken dictionary was opened");
            QVERIFY2(problem.contains(file), qPrintable(problem));
            QVERIFY2(problem.contains(reason), qPrintable(problem));
            // What SQLite or the system said is for the log, never inside the player's message.
            QVERIFY2(detail.isEmpty() || !problem.contains(detail), qPrintable(problem));
        } else {
            QVERIFY2(dictionary, qPrintable(problem));
            kodrevina::ClockRandom random(11u);
            Game game(*dictionary, random);
            for (int i = 0; i < gamesPerCase; ++i) {
                try {
                    game.newGame();
                } catch (const kodrevina::WordSourceError &error) {
                    QFAIL(qPrintable(testing::messageOf(error)));
                }
                const std::string word = game.computerWord();
                QVERIFY2(isDrawable(word), word.c_str());
                QVERIFY2(kodrevina::fitsSlots(kodrevina::upperCased(word), game.letters()), word.c_str());
                for (int press = 0; press <= kodrevina::slotCount; ++press)
                    game.startStop();
                QVERIFY2(game.setAnswer(kodrevina::upperCased(word)), word.c_str());
                game.submitAnswer();
                QVERIFY2(game.message() == kodrevina::Message::accepted, word.c_str());
            }
            QVERIFY(!dictionary->contains("ZZZZZZZZ"));
            QVERIFY(!dictionary->contains("ZZ"));
            // While the dictionary is still open: no journal, no WAL files, no change.
            QCOMPARE(snapshot(root.path()), before);
        }
    }
    QCOMPARE(snapshot(root.path()), before);
}

// A good file in a folder the player may not write, whatever its journal mode: nothing can
// be made beside it, neither a journal nor a WAL's index.
void TestBadDictionaries::readOnlyFolder_data()
{
    QTest::addColumn<Fixture>("make");
    QTest::addColumn<QString>("reason"); // empty: it plays
    const auto inWal = [](const QString &file) {
        writtenDictionary(file);
        runSql(file, {QStringLiteral("PRAGMA journal_mode = WAL")});
    };
    const QStringList changeInWal = {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA wal_autocheckpoint = 0"),
                                     QStringLiteral("UPDATE \"8\" SET Reci = upper(Reci)")};
    QTest::newRow("rollback journal") << Fixture(writtenDictionary) << QString();
    QTest::newRow("WAL mode, nothing beside it") << Fixture(inWal) << QString();
    QTest::newRow("WAL mode, an empty WAL beside it") << Fixture([inWal](const QString &file) {
        inWal(file);
        writeBytes(file + QStringLiteral("-wal"), {});
    }) << QString();
    // Committed changes in a WAL without its index: only a program that may write the
    // folder can make the index and read them.
    QTest::newRow("WAL mode, changes left in the WAL, no index")
        << Fixture([make = anotherProgram(writtenDictionary, changeInWal, Then::dies)](const QString &file) {
               make(file);
               QVERIFY(QFile::remove(file + QStringLiteral("-shm")));
           })
        << QStringLiteral("treba oporaviti");
    QTest::newRow("WAL mode, changes and index left by a program that died")
        << anotherProgram(writtenDictionary, changeInWal, Then::dies) << QString();
}

void TestBadDictionaries::readOnlyFolder()
{
    QFETCH(Fixture, make);
    QFETCH(QString, reason);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("kodrevina.mdb"));
    make(file);
    if (QTest::currentTestFailed())
        return;
    const QFile::Permissions read = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions enter = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    PermissionsGuard permissions;
    permissions.set(root.path(), read | enter | QFile::WriteOwner);
    for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(file + side))
            permissions.set(file + side, read);
    }
    permissions.set(file, read);
    permissions.set(folder, read | enter);
    const QMap<QString, QByteArray> before = snapshot(root.path());

    // Opened in a process of its own, as a user the folder's permissions bind even when the
    // test runs as root; it hands back the player's message, empty when it played.
    int answer[2];
    QVERIFY(::pipe(answer) == 0);
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        ::close(answer[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        QString problem;
        const auto dictionary = testing::openFile(file, &problem);
        if (dictionary && (dictionary->count(8) == 0 || !dictionary->contains(kodrevina::upperCased(dictionary->wordAt(8, 0)))))
            problem = QStringLiteral("played without its words");
        const QByteArray told = problem.toUtf8();
        [[maybe_unused]] const ssize_t written = ::write(answer[1], told.constData(), std::size_t(told.size()));
        ::_exit(0);
    }
    ::close(answer[1]);
    QByteArray told;
    char buffer[512];
    for (ssize_t got; (got = ::read(answer[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, got);
    ::close(answer[0]);
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the reading process failed");
    const QString problem = QString::fromUtf8(told);
    if (reason.isEmpty())
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    else
        QVERIFY2(problem.contains(file) && problem.contains(reason), qPrintable(problem));
    QCOMPARE(snapshot(root.path()), before);
}

void TestBadDictionaries::brokenForms_data()
{
    QTest::addColumn<Fixture>("make");
    QTest::addColumn<QString>("form"); // the form asked about
    const QStringList words = plainTables();
    QTest::newRow("a table Oblici without Osnova")
        << sqlFile(words + QStringList{"CREATE TABLE Oblici (Oblik TEXT)", "INSERT INTO Oblici VALUES ('kodrevinx')"})
        << "KODREVINX";
    QTest::newRow("a view Oblici")
        << sqlFile(words + QStringList{"CREATE VIEW Oblici AS SELECT 'kodrevinx' AS Oblik, 'kodrevina' AS Osnova"})
        << "KODREVINX";
    // The words are whole, the forms' last pages damaged: their table comes last in the file,
    // in the order of the forms, so the last of them are on those pages.
    QTest::newRow("the forms' pages overwritten") << Fixture([](const QString &file) {
        writtenDictionary(file);
        std::mt19937 engine(7u);
        kodrevina::DictionaryWriter::Forms forms;
        while (forms.size() < 3000) {
            std::string form;
            for (int k = 0; k < 10; ++k)
                form += static_cast<char>('a' + engine() % 26);
            forms.emplace(form, "kodrevina");
        }
        const auto error = testing::writeWords(file, {"kodrevina", "kodrevinas", "kodrevinasl", "kodrevinaslo", "kodrevin"},
                                               std::nullopt, {nullptr, &forms});
        QVERIFY2(!error, error ? qPrintable(*error) : "");
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        QVERIFY(damaged.size() > 16 * 4096);
        QVERIFY(damaged.seek(damaged.size() - 3 * 4096));
        QCOMPARE(damaged.write(QByteArray(3 * 4096, '\xab')), qint64(3 * 4096));
    }) << "ZZZZZZZZZZ";
}

// A table of forms that cannot be read explains nothing, and the game plays on.
void TestBadDictionaries::brokenForms()
{
    QFETCH(Fixture, make);
    QFETCH(QString, form);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("kodrevina.mdb"));
    make(file);
    if (QTest::currentTestFailed())
        return;
    QString problem;
    const std::unique_ptr<kodrevina::WordSource> dictionary = testing::openFound(folder.path(), &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    QCOMPARE(dictionary->noteOn(form.toStdString()).kind, kodrevina::WordNote::Kind::NoKnowledge);
    kodrevina::ClockRandom random(3u);
    Game game(*dictionary, random);
    game.newGame();
    for (int press = 0; press <= kodrevina::slotCount; ++press)
        game.startStop();
    QVERIFY(game.setAnswer(kodrevina::upperCased(game.computerWord())));
    game.submitAnswer();
    QCOMPARE(game.message(), kodrevina::Message::accepted);
}

QTEST_GUILESS_MAIN(TestBadDictionaries)
#include "test_bad_dictionaries.moc"
