// The words the solver is built from: read from dictionary files with odd rows, off the
// window's thread, and from the shipped dictionary, where the solver's answers must agree
// with a plain count over the words read row by row.

#include "sql_fixture.h"
#include "dictionary_writer.h"
#include "solved_words.h"
#include "solver.h"
#include "word_reader.h"
#include "word_source.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <set>
#include <thread>

using kodrevina::Solver;

namespace {

using testing::listed;
using testing::Rows;

// Gives the words in one fixed order, so a test compares which words were read and how often,
// whatever order the reader returns them in. Repeats stay, and capitals sort before small letters:
// kuca, na, KUCA, kuca becomes KUCA, kuca, kuca, na.
QStringList sorted(const std::vector<std::string> &words)
{
    QStringList result;
    for (const std::string &word : words)
        result << QString::fromStdString(word);
    result.sort();
    return result;
}

// A dictionary keeps each word in a table named after the word's length, so these numbers are both
// table names and word lengths.
const QList<int> allTables = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

} // namespace

class TestSolverDictionary : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before every data row as well as every test function. Replacing the
    // pointer deletes the previous folder with its contents, so a row never meets the words.mdb of
    // the row before it.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void readsRows_data();
    void readsRows();
    void readsOurWritersFile();
    void unreadableFiles_data();
    void unreadableFiles();
    void readsOffTheWindowThread();
    void agreesWithPlainCount_data();
    void agreesWithPlainCount();

private:
    // Only builds the name and creates nothing, which the missing-file row depends on.
    QString path(const QString &name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestSolverDictionary::readsRows_data()
{
    QTest::addColumn<QList<int>>("tables");
    QTest::addColumn<QString>("column");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("expected");

    // Rows as stored, repeats and all; those of another length than their table's are not
    // words a lookup finds, and a NULL is no row.
    QTest::newRow("mixed case, repeats, other lengths, NULL")
        << allTables << "Reci"
        << Rows{{4, "kuca"}, {4, "KUCA"}, {4, "kuca"}, {4, "abc"}, {5, "kuca"},
                                           {5, QVariant()}, {2, "na"}, {12, "prelistavati"}}
        << QStringList{"KUCA", "kuca", "kuca", "na", "prelistavati"};
    // A row holding a line break is no word, and must not turn into two words of the
    // table's length either.
    QTest::newRow("line break in a row")
        << allTables << "Reci"
        << Rows{{4, "kuca\nvoda"}, {4, "reka"}, {9, "kuca\nvoda"}}
        << QStringList{"reka"};
    // The tables for lengths 2 to 7 do not exist in this file. Their absence must not stop the
    // reader from returning the words of the others.
    QTest::newRow("only tables 8 to 12") << QList<int>{8, 9, 10, 11, 12} << "Reci"
                                         << Rows{{8, "abecedar"}, {12, "prelistavati"}}
                                         << QStringList{"abecedar", "prelistavati"};
    // The tables are there but their column has another name. That counts as a dictionary without
    // words, not as a read error: the expected list is empty and an exception would fail the row.
    QTest::newRow("tables without Reci hold no words") << allTables << "Rec"
                                                       << Rows{{8, "abecedar"}}
                                                       << QStringList{};
}

void TestSolverDictionary::readsRows()
{
    QFETCH(QList<int>, tables);
    QFETCH(QString, column);
    QFETCH(Rows, rows);
    QFETCH(QStringList, expected);
    const QString file = path(QStringLiteral("words.mdb"));
    testing::writeForeignFile(file, rows, tables, column);
    QCOMPARE(sorted(kodrevina::readDictionaryWords(file)), expected);
}

// Writes and reads back through the program's own pair of functions. Both kuca and Kuca must come
// back, since the reader neither folds case nor drops repeats; the solver does that later.
void TestSolverDictionary::readsOurWritersFile()
{
    const QString file = path(QStringLiteral("kodrevina.mdb"));
    const QStringList words = {"na", "kuca", "Kuca", "abecedar", "ispitivac", "raskrsnica", "dozvoljenje",
                               "prelistavati"};
    QVERIFY(!kodrevina::DictionaryWriter::write(file, words));
    QStringList expected = words;
    expected.sort();
    QCOMPARE(sorted(kodrevina::readDictionaryWords(file)), expected);
}

void TestSolverDictionary::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // written as the file; none for a missing one
    QTest::newRow("missing file") << "missing.mdb" << QByteArray();
    QTest::newRow("folder") << "folder" << QByteArray();
    QTest::newRow("not a database") << "text.mdb" << QByteArray("These are not the words you are looking for.\n");
}

// Each file must end in a WordSourceError whose text begins with the fixed sentence; what follows
// that sentence is not compared.
void TestSolverDictionary::unreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString file = path(name);
    // The folder and the missing file both carry empty content, so the folder is told apart by its
    // name, and the missing one falls through with nothing created.
    if (name == QLatin1String("folder"))
        QVERIFY(QDir(dir_->path()).mkdir(name));
    else if (!content.isEmpty()) {
        // The file object lives only in this block: leaving it flushes and closes the file before
        // the reader opens it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    const QStringList connections = QSqlDatabase::connectionNames();
    try {
        kodrevina::readDictionaryWords(file);
        QFAIL("the file was read");
    } catch (const kodrevina::WordSourceError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).startsWith(QLatin1String("Reci iz recnika ne mogu da se procitaju.")), error.what());
    }
    // No connection is left behind, nor a file where there was none.
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
    // SQLite creates a missing database when it is opened for writing, so a reader that did not
    // open read-only would leave an empty file here.
    QCOMPARE(QFileInfo::exists(file), name != QLatin1String("missing.mdb"));
}

// A Qt database connection may be used only in the thread that made it, so the reader has to open
// and remove its own connection within the call. The names are noted before both reads, so one
// left by either thread shows.
void TestSolverDictionary::readsOffTheWindowThread()
{
    const QString file = path(QStringLiteral("kodrevina.mdb"));
    QVERIFY(!kodrevina::DictionaryWriter::write(file, {"kuca", "abecedar", "ispitivac", "raskrsnica",
                                                       "dozvoljenje", "prelistavati"}));
    const QStringList connections = QSqlDatabase::connectionNames();
    const std::vector<std::string> here = kodrevina::readDictionaryWords(file);
    std::vector<std::string> there;
    std::thread reader([&] { there = kodrevina::readDictionaryWords(file); });
    // The join must come before the comparison: until then the other thread may still be writing
    // to there.
    reader.join();
    QCOMPARE(sorted(there), sorted(here));
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
}

void TestSolverDictionary::agreesWithPlainCount_data()
{
    QTest::addColumn<QString>("letters");
    QTest::newRow("drawn word and fillers") << "RASKRSNICAEB";
    QTest::newRow("twelve-letter word") << "PRELISTAVATI";
    QTest::newRow("repeats") << "AAAANNNNSSSS";
    QTest::newRow("vowels") << "AEIOUAEIOUAE";
    QTest::newRow("small letters and full stops") << "kodrevin.sl.";
    QTest::newRow("rare letters") << "FHZZCCDDGGBB";
}

// Works out the answer a second way, by counting letters, and expects the solver to give the same
// words in the same order. The word set and the solver are static, so the large dictionary is read
// once for each and shared by the data rows.
void TestSolverDictionary::agreesWithPlainCount()
{
    QFETCH(QString, letters);
    // The words read row by row, as the game's lookup matches them: each table's rows
    // upper-cased, of the table's length, made of A-Z only.
    static const std::set<std::string> words = [] {
        std::set<std::string> all;
        const QString name = QStringLiteral("plain-count");
        {
            // The connection and its queries live in this inner block because they must be gone
            // before removeDatabase, which otherwise warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            db.setDatabaseName(QStringLiteral(KODREVINA_DICTIONARY_PATH));
            if (!db.open())
                qFatal("cannot open the shipped dictionary");
            for (int n = 2; n <= 12; ++n) {
                QSqlQuery query(QStringLiteral("SELECT upper(Reci) FROM \"%1\"").arg(n), db);
                while (query.next()) {
                    const std::string word = query.value(0).toString().toStdString();
                    // A NULL row arrives as an empty string and fails the length check. SQLite's
                    // upper changes ASCII letters only, so a word with another letter keeps it and
                    // fails the A-Z check. The set merges spellings that differ only in case.
                    if (static_cast<int>(word.size()) == n
                        && std::all_of(word.begin(), word.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }))
                        all.insert(word);
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        return all;
    }();
    // Guards against a comparison that passes because hardly any words were read.
    QVERIFY(words.size() > 100000);

    // How often each letter was given. For kodrevin.sl. the two full stops are skipped and ten
    // letters count once each.
    std::array<int, 26> given{};
    for (const QChar ch : letters.toUpper()) {
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ++given[static_cast<std::size_t>(ch.unicode() - 'A')];
    }
    std::vector<std::string> expected;
    for (const std::string &word : words) {
        std::array<int, 26> need{};
        for (const char ch : word)
            ++need[static_cast<std::size_t>(ch - 'A')];
        bool fits = true;
        // A word fits when it needs no letter more often than it was given. RASKRSNICAEB gives two
        // A, so a word with three A is left out.
        for (std::size_t i = 0; i < need.size(); ++i)
            fits = fits && need[i] <= given[i];
        if (fits)
            expected.push_back(word);
    }
    // The set yields the words alphabetically and a stable sort keeps that order among equal
    // lengths, giving longest first with ties alphabetical, as the solver lists them. An unstable
    // sort could shuffle the ties.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    QStringList wanted;
    for (const std::string &word : expected)
        wanted << QString::fromStdString(word);

    static const Solver solver(kodrevina::readDictionaryWords(QStringLiteral(KODREVINA_DICTIONARY_PATH)));
    // The solver gets the letters as written, not upper-cased, so the row with small letters tests
    // its own handling of case and full stops.
    QCOMPARE(listed(solver.solve(letters.toStdString())), wanted);
}

// Supplies the application object Qt's database drivers need, without requiring a display.
QTEST_GUILESS_MAIN(TestSolverDictionary)
#include "test_solver_dictionary.moc"
