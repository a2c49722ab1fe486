// The words the best words are taken from: the dictionary's words as read for the game, from
// files with odd rows, and from the shipped dictionary, where the words a set of letters
// makes must agree with a plain count over the words read row by row through SQL.

#include "best_words.h"
#include "dictionary.h"
#include "dictionary_writer.h"
#include "made_words.h"
#include "open_for_test.h"
#include "sql_fixture.h"
#include "word_source.h"
#include "written_words.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <set>

namespace {

using testing::listed;
using testing::Rows;

// Every word the dictionary file gives the best words, in order: the letters A-Z twelve times
// each make them all. Empty, and a warning, when the file cannot be read.
QStringList everyWord(const QString &file)
{
    QString problem;
    const auto dictionary = testing::openFile(file, &problem);
    if (!dictionary) {
        qWarning() << problem;
        return {};
    }
    std::string letters;
    for (char ch = 'A'; ch <= 'Z'; ++ch)
        letters += std::string(12, ch);
    QStringList result = listed(kodrevina::wordsMadeOf(letters, *dictionary));
    result.sort();
    return result;
}

// A word in each table a game draws from, which a file needs to open.
const testing::Rows drawnTables = {{8, "abecedar"}, {9, "ispitivac"}, {10, "raskrsnica"}, {11, "dozvoljenje"},
                                   {12, "prelistavati"}};
const QStringList drawnWords = {"ABECEDAR", "DOZVOLJENJE", "ISPITIVAC", "PRELISTAVATI", "RASKRSNICA"};

QStringList withDrawn(QStringList words)
{
    words += drawnWords;
    words.sort();
    return words;
}

const QList<int> allTables = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

} // namespace

class TestBestWordsDictionary : public QObject {
    Q_OBJECT
private slots:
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
    void agreesWithPlainCount_data();
    void agreesWithPlainCount();

private:
    QString path(const QString &name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestBestWordsDictionary::readsRows_data()
{
    QTest::addColumn<QList<int>>("tables");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("expected");

    // Upper-cased and each once; rows of another length than their table's are not words a
    // lookup finds, and a NULL is no row.
    QTest::newRow("mixed case, repeats, other lengths, NULL")
        << allTables
        << Rows{{4, "kuca"}, {4, "KUCA"}, {4, "kuca"}, {4, "abc"}, {5, "kuca"}, {5, QVariant()}, {2, "na"}}
        << withDrawn({"KUCA", "NA"});
    // A row holding a line break is no word, and must not turn into two words of the
    // table's length either.
    QTest::newRow("line break in a row")
        << allTables << Rows{{4, "kuca\nvoda"}, {4, "reka"}, {9, "kuca\nvoda"}} << withDrawn({"REKA"});
    QTest::newRow("only tables 8 to 12") << QList<int>{8, 9, 10, 11, 12} << Rows{} << withDrawn({});
}

void TestBestWordsDictionary::readsRows()
{
    QFETCH(QList<int>, tables);
    QFETCH(Rows, rows);
    QFETCH(QStringList, expected);
    const QString file = path(QStringLiteral("words.mdb"));
    testing::writeForeignFile(file, drawnTables + rows, tables);
    QCOMPARE(everyWord(file), expected);
}

void TestBestWordsDictionary::readsOurWritersFile()
{
    const QString file = path(QStringLiteral("kodrevina.mdb"));
    const QStringList words = {"na", "kuca", "Kuca", "abecedar", "ispitivac", "raskrsnica", "dozvoljenje",
                               "prelistavati"};
    QVERIFY(!testing::writeWords(file, words));
    QCOMPARE(everyWord(file), withDrawn({"KUCA", "NA"}));
}

void TestBestWordsDictionary::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // written as the file; none for a missing one
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "missing.mdb" << QByteArray() << "datoteka ne postoji";
    QTest::newRow("folder") << "folder" << QByteArray() << "to je folder";
    QTest::newRow("not a database") << "text.mdb" << QByteArray("These are not the words you are looking for.\n")
                                    << "nije recnik";
}

void TestBestWordsDictionary::unreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString file = path(name);
    if (name == QLatin1String("folder"))
        QVERIFY(QDir(dir_->path()).mkdir(name));
    else if (!content.isEmpty()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    const auto dictionary = kodrevina::Dictionary::open(QFile::encodeName(file).toStdString());
    try {
        kodrevina::wordsMadeOf("KODREVINASLA", *dictionary);
        QFAIL("the file was read");
    } catch (const kodrevina::WordSourceError &error) {
        const QString message = testing::messageOf(error);
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
    // No file where there was none.
    QCOMPARE(QFileInfo::exists(file), name != QLatin1String("missing.mdb"));
}

void TestBestWordsDictionary::agreesWithPlainCount_data()
{
    QTest::addColumn<QString>("letters");
    QTest::newRow("drawn word and fillers") << "RASKRSNICAEB";
    QTest::newRow("twelve-letter word") << "PRELISTAVATI";
    QTest::newRow("repeats") << "AAAANNNNSSSS";
    QTest::newRow("vowels") << "AEIOUAEIOUAE";
    QTest::newRow("small letters and full stops") << "kodrevin.sl.";
    QTest::newRow("rare letters") << "FHZZCCDDGGBB";
}

void TestBestWordsDictionary::agreesWithPlainCount()
{
    QFETCH(QString, letters);
    // The words read row by row, as the game's lookup matches them: each table's rows
    // upper-cased, of the table's length, made of A-Z only; of a table with a column Prikaz,
    // only the rows it lets show.
    static const std::set<std::string> words = [] {
        std::set<std::string> all;
        try {
            auto db = kodrevina::sqlite::Connection::create(KODREVINA_DICTIONARY_PATH);
            for (int n = 2; n <= 12; ++n) {
                const std::string table = '"' + std::to_string(n) + '"';
                auto spelt = db.prepare("SELECT 1 FROM pragma_table_info('" + std::to_string(n) + "') WHERE name = 'Prikaz'");
                auto query = db.prepare("SELECT upper(Reci) FROM " + table + (spelt.step() ? " WHERE Prikaz IS NOT NULL" : ""));
                while (query.step()) {
                    const std::string word(query.text(0));
                    if (static_cast<int>(word.size()) == n
                        && std::all_of(word.begin(), word.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }))
                        all.insert(word);
                }
            }
        } catch (const kodrevina::sqlite::Error &error) {
            qFatal("cannot read the shipped dictionary: %s", error.what());
        }
        return all;
    }();
    // The file itself was read: thousands of words to show, though fewer than it holds.
    QVERIFY(words.size() > 5000);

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
        for (std::size_t i = 0; i < need.size(); ++i)
            fits = fits && need[i] <= given[i];
        if (fits)
            expected.push_back(word);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    QStringList wanted;
    for (const std::string &word : expected)
        wanted << QString::fromStdString(word);

    static const std::unique_ptr<kodrevina::Dictionary> dictionary =
        testing::openFile(QStringLiteral(KODREVINA_DICTIONARY_PATH));
    QVERIFY(dictionary);
    QCOMPARE(listed(kodrevina::wordsMadeOf(letters.toStdString(), *dictionary)), wanted);
}

QTEST_GUILESS_MAIN(TestBestWordsDictionary)
#include "test_best_words_dictionary.moc"
