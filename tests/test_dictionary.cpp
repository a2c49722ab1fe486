// Drawing and looking up words in dictionary files: those our writer makes, and those made
// by other means, without our indexes and with rows a game cannot use; and play that goes
// on with the words read whatever becomes of the file.

#include "best_words.h"
#include "dictionary.h"
#include "dictionary_location.h"
#include "dictionary_writer.h"
#include "game.h"
#include "open_for_test.h"
#include "sql_fixture.h"
#include "written_words.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using kodrevina::DictionaryWriter;
using kodrevina::Dictionary;

namespace {

using testing::runSql;
using testing::writeForeignFile;

// Rows for tables 8 to 12 that every fixture shares: each length has at least one word.
const QStringList baseWords = {"abecedar", "Abecedar", "DOMACICA", "kuca", "Kuca", "KUCA", "rad",
                               "ispitivac", "raskrsnica", "dozvoljenje", "prelistavati"};

// Another list, of which only some words are the shared ones.
QStringList otherWords()
{
    return {"krojenje", "pecivo", "ispitivac", "raskrsnica", "dozvoljenje", "prelistavati", "kuca"};
}

using FileAction = std::function<void(const QString &path)>;

std::set<std::string> allDrawn(Dictionary &dictionary, int length)
{
    std::set<std::string> drawn;
    for (int k = 0; k < dictionary.count(length); ++k)
        drawn.insert(dictionary.wordAt(length, k));
    return drawn;
}

} // namespace

Q_DECLARE_METATYPE(FileAction)
Q_DECLARE_METATYPE(kodrevina::WordNote::Kind)

class DictionaryTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh folder for every test and every row.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    // Qt cannot name, and so cannot remove, entries whose names are not valid text.
    void cleanup() { std::filesystem::remove_all(QFile::encodeName(dir_->path()).toStdString()); }

    void drawGivesEachDistinctWordOnce_data();
    void drawGivesEachDistinctWordOnce();
    void sameWordsDrawAlike_data();
    void sameWordsDrawAlike();
    void membership_data();
    void membership();
    void foreignFileAnswersAsOurs();
    void closesWhileReading();
    void oneWordTable();
    void lookupWithoutTable();
    void drawBeyondCountFails();
    void playsOnWhateverBecomesOfTheFile_data();
    void playsOnWhateverBecomesOfTheFile();
    void damagedTableIsRefused();
    void drawColumnChoosesTheWordsToDraw_data();
    void drawColumnChoosesTheWordsToDraw();
    void locatesBesideProgramThenShared_data();
    void locatesBesideProgramThenShared();
    void pathsAsGiven_data();
    void pathsAsGiven();
    void knowledgeOfTheWords_data();
    void knowledgeOfTheWords();

private:
    QString path(const QString &name) const { return dir_->filePath(name); }
    std::unique_ptr<Dictionary> writeAndOpen(const QStringList &words)
    {
        const QString file = path(QStringLiteral("kodrevina.mdb"));
        const auto error = testing::writeWords(file, words);
        if (error)
            qWarning() << *error;
        QString problem;
        auto dictionary = testing::openFile(file, &problem);
        if (!dictionary)
            qWarning() << problem;
        return dictionary;
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

void DictionaryTest::drawGivesEachDistinctWordOnce_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("expected");
    // Distinct whatever the letter case, as answers are: of the spellings of one word the
    // last in byte order, with the most small letters, is drawn; a repeated spelling is one.
    QTest::newRow("mixed case") << 8 << QStringList{"abecedar", "DOMACICA"};
    QTest::newRow("one word") << 9 << QStringList{"ispitivac"};
    QTest::newRow("one word in two cases") << 12 << QStringList{"prelistavati"};
}

void DictionaryTest::drawGivesEachDistinctWordOnce()
{
    QFETCH(int, length);
    QFETCH(QStringList, expected);
    // A file made by other means: our writer keeps one spelling of a word.
    const QString file = path(QStringLiteral("foreign.mdb"));
    testing::Rows rows;
    for (const QString &word : baseWords + QStringList{"abecedar", "DOMACICA", "PRELISTAVATI"})
        rows.append({static_cast<int>(word.size()), word});
    writeForeignFile(file, rows);
    QString problem;
    auto dictionary = testing::openFile(file, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    QCOMPARE(dictionary->count(length), expected.size());
    std::set<std::string> wanted;
    for (const QString &word : expected)
        wanted.insert(word.toStdString());
    QCOMPARE(allDrawn(*dictionary, length), wanted);
}

// Tables that hold the same words, whatever their letter case, order and repeats, draw the
// same word at every position: a date's round is the same with either.
void DictionaryTest::sameWordsDrawAlike_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    const QStringList words = baseWords + QStringList{"Zvezdica", "bukvaran", "krojenje"};
    QTest::newRow("letter case") << words << QStringList{"ABECEDAR", "domacica", "zvezdica", "BUKVARAN", "Krojenje",
                                                         "ISPITIVAC", "Raskrsnica", "dozvoljenje", "PRELISTAVATI"};
    QStringList reversed(words.rbegin(), words.rend());
    QTest::newRow("order and repeats") << words << reversed + QStringList{"KROJENJE", "prelistavati", "Prelistavati"};
}

void DictionaryTest::sameWordsDrawAlike()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    std::vector<std::unique_ptr<Dictionary>> dictionaries;
    for (const QStringList *words : {&first, &second}) {
        const QString file = path(QStringLiteral("%1.mdb").arg(dictionaries.size()));
        testing::Rows rows;
        for (const QString &word : *words)
            rows.append({static_cast<int>(word.size()), word});
        writeForeignFile(file, rows);
        QString problem;
        dictionaries.push_back(testing::openFile(file, &problem));
        QVERIFY2(dictionaries.back(), qPrintable(problem));
    }
    for (int n = 8; n <= 12; ++n) {
        QCOMPARE(dictionaries[1]->count(n), dictionaries[0]->count(n));
        for (int k = 0; k < dictionaries[0]->count(n); ++k)
            QCOMPARE(QString::fromStdString(dictionaries[1]->wordAt(n, k)).toUpper(),
                     QString::fromStdString(dictionaries[0]->wordAt(n, k)).toUpper());
    }
}

void DictionaryTest::membership_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("found");
    QTest::newRow("stored in small letters") << "ISPITIVAC" << true;
    QTest::newRow("stored in capitals") << "DOMACICA" << true;
    QTest::newRow("stored in mixed case") << "ABECEDAR" << true;
    QTest::newRow("short word") << "KUCA" << true;
    // Zvezdica sorts before the small letters, ZVEZDICA after BUKVARAN: the table's words
    // upper-cased are out of their order.
    QTest::newRow("small letters after a capital that sorts later") << "BUKVARAN" << true;
    QTest::newRow("capital that sorts before small letters") << "ZVEZDICA" << true;
    QTest::newRow("candidate in small letters") << "kuca" << false;
    QTest::newRow("not a word") << "ABECEDRA" << false;
    QTest::newRow("full stop") << "KUC." << false;
    QTest::newRow("prefix of a word") << "ABECEDA" << false;
    QTest::newRow("thirteen characters") << "PRELISTAVATI." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("quote") << "KUCA' OR '1'='1" << false;
}

void DictionaryTest::membership()
{
    QFETCH(QString, candidate);
    QFETCH(bool, found);
    auto dictionary = writeAndOpen(baseWords + QStringList{"Zvezdica", "bukvaran"});
    QVERIFY(dictionary);
    QCOMPARE(dictionary->contains(candidate.toStdString()), found);
}

void DictionaryTest::foreignFileAnswersAsOurs()
{
    // The same words, once through our writer and once as plain tables with duplicates and
    // rows no game can use: the draw passes over those, and both files answer alike.
    const QString foreign = path(QStringLiteral("foreign.mdb"));
    QList<std::pair<int, QVariant>> rows;
    for (const QString &word : baseWords + QStringList{"abecedar", "abecedar"})
        rows.append({static_cast<int>(word.size()), word});
    rows += {{8, QVariant()}, {8, QString()}, {8, QStringLiteral("trinaestslova")}, {8, QStringLiteral("abc defg")},
             {8, QStringLiteral("ab3defgh")}, {8, QStringLiteral("čokolada")}, {8, 12345678}};
    writeForeignFile(foreign, rows);

    auto ours = writeAndOpen(baseWords);
    QVERIFY(ours);
    QString problem;
    const std::unique_ptr<Dictionary> theirs = testing::openFile(foreign, &problem);
    QVERIFY2(theirs, qPrintable(problem));
    for (int n = 8; n <= 12; ++n) {
        QCOMPARE(theirs->count(n), ours->count(n));
        QCOMPARE(allDrawn(*theirs, n), allDrawn(*ours, n));
    }
    // Candidates as the game makes them: capitals and full stops.
    for (const char *candidate : {"ABECEDAR", "KUCA", "COKOLADA", "AB.DEFGH", "RAD", "TRINAESTSLOV"})
        QCOMPARE(theirs->contains(candidate), ours->contains(candidate));
    // A row that is no word to draw is still a row a lookup matches, as the table holds it.
    QVERIFY(theirs->contains("AB3DEFGH"));
}

void DictionaryTest::closesWhileReading()
{
    // A table of some hundred thousand rows without an index, still being read when the
    // dictionary is closed: the reading stops, and the thread is waited for.
    const QString file = path(QStringLiteral("kodrevina.mdb"));
    QList<std::pair<int, QVariant>> rows;
    for (const QString &word : baseWords)
        rows.append({static_cast<int>(word.size()), word});
    writeForeignFile(file, rows);
    runSql(file, {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299999)"
                                 " INSERT INTO \"2\" SELECT char(97 + i % 26, 97 + i / 26 % 26) FROM n")});
    if (QTest::currentTestFailed())
        return;
    for (int round = 0; round < 3; ++round) {
        QString problem;
        auto dictionary = testing::openFile(file, &problem);
        QVERIFY2(dictionary, qPrintable(problem));
        if (round == 1)
            QCOMPARE(dictionary->count(8), 2);
        dictionary.reset();
    }
}

void DictionaryTest::oneWordTable()
{
    auto dictionary = writeAndOpen(baseWords);
    QVERIFY(dictionary);
    QCOMPARE(dictionary->count(10), 1);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(dictionary->wordAt(10, 0), std::string("raskrsnica"));
}

void DictionaryTest::lookupWithoutTable()
{
    // A file with only the tables a game draws from: shorter words are simply unknown.
    const QString file = path(QStringLiteral("only-long.mdb"));
    QStringList statements;
    for (int n = 8; n <= 12; ++n)
        statements << QStringLiteral("CREATE TABLE \"%1\" (Reci TEXT)").arg(n)
                   << QStringLiteral("INSERT INTO \"%1\" VALUES ('%2')").arg(n).arg(QString(n, QLatin1Char('a')));
    runSql(file, statements);
    QString problem;
    auto dictionary = testing::openFile(file, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    QVERIFY(!dictionary->contains("KUCA"));
    QVERIFY(dictionary->contains("AAAAAAAA"));
}

void DictionaryTest::drawBeyondCountFails()
{
    auto dictionary = writeAndOpen(baseWords);
    QVERIFY(dictionary);
    QVERIFY_THROWS_EXCEPTION(kodrevina::WordSourceError, dictionary->wordAt(9, 1));
    QVERIFY_THROWS_EXCEPTION(kodrevina::WordSourceError, dictionary->wordAt(13, 0));
}

void DictionaryTest::playsOnWhateverBecomesOfTheFile_data()
{
    QTest::addColumn<FileAction>("change"); // done to the file's name once a game is drawn

    const FileAction changedBySqlite = [](const QString &path) {
        runSql(path, {QStringLiteral("UPDATE \"8\" SET Reci = upper(Reci)"), QStringLiteral("DELETE FROM \"12\""),
                      QStringLiteral("DELETE FROM \"4\"")});
    };
    const FileAction overwritten = [this](const QString &path) {
        const QString other = this->path(QStringLiteral("other.mdb"));
        QVERIFY(!testing::writeWords(other, otherWords()));
        QFile source(other);
        QFile target(path);
        QVERIFY(source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly));
        QVERIFY(target.write(source.readAll()) > 0);
    };
    // What a player does to the file while a game runs: the game goes on with the words
    // it read, its verdicts unchanged, and ends for none of it.
    QTest::newRow("changed in place by SQLite") << changedBySqlite;
    QTest::newRow("overwritten by another dictionary") << overwritten;
    // As the builder rebuilds a player's own dictionary: a new file renamed over the name.
    QTest::newRow("rebuilt from another list by rename") << FileAction([](const QString &path) {
        QVERIFY(!testing::writeWords(path, otherWords()));
    });
    QTest::newRow("deleted") << FileAction([](const QString &path) { QVERIFY(QFile::remove(path)); });
    // A pipe would block whoever opened it for good.
    QTest::newRow("a named pipe moved over its name") << FileAction([this](const QString &path) {
        const QByteArray pipe = QFile::encodeName(this->path(QStringLiteral("pipe")));
        QVERIFY(::mkfifo(pipe.constData(), 0644) == 0);
        QVERIFY(::rename(pipe.constData(), QFile::encodeName(path).constData()) == 0);
    });
}

void DictionaryTest::playsOnWhateverBecomesOfTheFile()
{
    QFETCH(FileAction, change);
    const QString file = path(QStringLiteral("kodrevina.mdb"));
    QVERIFY(!testing::writeWords(file, baseWords + QStringList{"kodrevina", "kompjuter", "abecedari"}));
    QString problem;
    auto dictionary = testing::openFile(file, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    kodrevina::ClockRandom random(7u);
    kodrevina::Game game(*dictionary, random);
    try {
        game.newGame();
        change(file);
        if (QTest::currentTestFailed())
            return;
        // The computer's own word, typed: judged by the words it was drawn from.
        for (int press = 0; press <= kodrevina::slotCount; ++press)
            game.startStop();
        QVERIFY(game.setAnswer(kodrevina::upperCased(game.computerWord())));
        game.submitAnswer();
        QVERIFY2(game.message() == kodrevina::Message::accepted, game.computerWord().c_str());
        QCOMPARE(allDrawn(*dictionary, 8), (std::set<std::string>{"abecedar", "DOMACICA"}));
        QCOMPARE(allDrawn(*dictionary, 12), std::set<std::string>{"prelistavati"});
        QVERIFY(dictionary->contains("KUCA"));
        QVERIFY(!dictionary->contains("KROJENJE"));
        // A refusal asks the file as it now is of the word; none of these knows forms.
        QCOMPARE(dictionary->noteOn("KROJENJA").kind, kodrevina::WordNote::Kind::NoKnowledge);
        for (int i = 0; i < 20; ++i)
            game.newGame();
    } catch (const kodrevina::WordSourceError &error) {
        QFAIL(qPrintable(testing::messageOf(error)));
    }
}

void DictionaryTest::damagedTableIsRefused()
{
    // A table damaged past its first rows: the file is refused, naming the table.
    const QString file = path(QStringLiteral("kodrevina.mdb"));
    QStringList words = baseWords;
    for (int i = 0; i < 2000; ++i) {
        QString word = QStringLiteral("kodr");
        for (int k = i, digits = 0; digits < 4; ++digits, k /= 26)
            word += QLatin1Char(static_cast<char>('a' + k % 26));
        words << word;
    }
    QVERIFY(!testing::writeWords(file, words));
    qint64 page = 0;
    qint64 pageSize = 0;
    try {
        auto db = kodrevina::sqlite::Connection::create(QFile::encodeName(file).toStdString());
        // The last leaf page of table 8 itself, which the draw index does not lead to.
        auto leaf = db.prepare("SELECT pageno, pgsize FROM dbstat WHERE name = '8' AND pagetype = 'leaf'"
                               " ORDER BY path DESC LIMIT 1");
        QVERIFY(leaf.step());
        page = leaf.integer(0);
        pageSize = leaf.integer(1);
    } catch (const kodrevina::sqlite::Error &error) {
        QFAIL(error.what());
    }
    QFile damaged(file);
    QVERIFY(page > 1 && damaged.open(QIODevice::ReadWrite) && damaged.seek((page - 1) * pageSize));
    QCOMPARE(damaged.write(QByteArray(static_cast<int>(pageSize), '\xff')), pageSize);
    damaged.close();

    try {
        kodrevina::openDictionary(QByteArray(), QFile::encodeName(file));
        QFAIL("the damaged table was read");
    } catch (const kodrevina::DictionaryError &error) {
        const QString message = testing::messageOf(error);
        QCOMPARE(error.reason(), kodrevina::DictionaryError::Reason::damaged);
        QVERIFY2(message.contains(file) && message.contains(QStringLiteral("ostecena: tabela 8 ne moze da se procita")),
                 qPrintable(message));
        QVERIFY2(!error.detail().empty() && !message.contains(QString::fromStdString(error.detail())), qPrintable(message));
    }
}

namespace {

// Tables 8 to 12 with a draw column of the given declaration, and the rows (word, mark).
void writeMarked(const QString &path, const QString &declared, const QList<std::pair<QString, QVariant>> &rows)
{
    QStringList sql;
    for (int n = 8; n <= 12; ++n)
        sql << QStringLiteral("CREATE TABLE \"%1\" (Reci TEXT, Izvlaci %2)").arg(n).arg(declared);
    for (const auto &[word, mark] : rows)
        sql << QStringLiteral("INSERT INTO \"%1\" VALUES ('%2', %3)").arg(word.size()).arg(word, mark.toString());
    runSql(path, sql);
}

} // namespace

void DictionaryTest::drawColumnChoosesTheWordsToDraw_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QStringList>("drawn"); // of 8 letters
    QTest::addColumn<QStringList>("answers"); // looked up, of any length
    const QStringList all = {"ABECEDAR", "DOMACICA", "KODREVIN", "KUCNIPAS", "ISPITIVAC", "RASKRSNICA", "DOZVOLJENJE", "PRELISTAVATI"};
    QTest::newRow("integer") << "INTEGER NOT NULL" << QStringList{"abecedar", "domacica"} << all;
    QTest::newRow("another name of an integer type") << "BIGINT" << QStringList{"abecedar", "domacica"} << all;
}

void DictionaryTest::drawColumnChoosesTheWordsToDraw()
{
    QFETCH(QString, declared);
    QFETCH(QStringList, drawn);
    QFETCH(QStringList, answers);
    // Unmarked words are answers, never drawn; a word in two rows is drawn when one is marked.
    const QString file = path(QStringLiteral("marked.mdb"));
    writeMarked(file, declared,
                {{"abecedar", 1}, {"domacica", 7}, {"domacica", 0}, {"kodrevin", 0}, {"kucnipas", 0},
                 {"ispitivac", 1}, {"raskrsnica", 1}, {"dozvoljenje", -1}, {"prelistavati", 1}});
    QString problem;
    auto dictionary = testing::openFile(file, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    std::set<std::string> expected;
    for (const QString &word : drawn)
        expected.insert(word.toStdString());
    QCOMPARE(allDrawn(*dictionary, 8), expected);
    for (const QString &word : answers)
        QVERIFY2(dictionary->contains(word.toStdString()), qPrintable(word));
    // The round's best words take every answer, drawn or not.
    const std::vector<std::string> best = kodrevina::wordsMadeOf("KODREVINXXXX", *dictionary);
    QVERIFY(std::find(best.begin(), best.end(), "KODREVIN") != best.end());
}

void DictionaryTest::knowledgeOfTheWords_data()
{
    using Kind = kodrevina::WordNote::Kind;
    QTest::addColumn<bool>("knowing");   // the file with Prikaz and Oblici, or one without
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("answer");    // contains()
    QTest::addColumn<bool>("shown");     // among the words the letters of the word make
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<Kind>("kind");      // noteOn()
    QTest::addColumn<QString>("base");

    QTest::newRow("spelt with a diacritic") << true << "KUCA" << true << true << "KUĆA" << Kind::Unknown << "";
    QTest::newRow("spelt as stored") << true << "KNJIGA" << true << true << "KNJIGA" << Kind::Unknown << "";
    QTest::newRow("dj spelt as one letter") << true << "DJAK" << true << true << "ĐAK" << Kind::Unknown << "";
    QTest::newRow("in small letters") << true << "djak" << true << true << "ĐAK" << Kind::Unknown << "";
    // Not to be shown: still an answer, never among the best words, never drawn (below).
    QTest::newRow("not to be shown") << true << "PSOVKA" << true << false << "" << Kind::Unknown << "";
    QTest::newRow("not to be shown, of a table drawn from") << true << "KODREVIN" << true << false << "" << Kind::Unknown << "";
    QTest::newRow("a form") << true << "KNJIGE" << false << false << "" << Kind::FormOf << "KNJIGA";
    // The forms are stored in small letters, as the builder writes them.
    QTest::newRow("a form stored in capitals") << true << "KUCE" << false << false << "" << Kind::Unknown << "";
    QTest::newRow("a name") << true << "BEOGRAD" << false << false << "" << Kind::Name << "";
    QTest::newRow("unknown") << true << "XYZQ" << false << false << "" << Kind::Unknown << "";
    // Rows of the table of forms that are no form and base of letters are passed over.
    QTest::newRow("a form with a space") << true << "KUCICE" << false << false << "" << Kind::Unknown << "";
    QTest::newRow("a base that is a number") << true << "KUCAMA" << false << false << "" << Kind::Unknown << "";
    // A file without either plays as before and knows nothing.
    QTest::newRow("no column Prikaz: shown, spelling unknown") << false << "PSOVKA" << true << true << "" << Kind::NoKnowledge << "";
    QTest::newRow("no table Oblici") << false << "KNJIGE" << false << false << "" << Kind::NoKnowledge << "";
}

void DictionaryTest::knowledgeOfTheWords()
{
    using Kind = kodrevina::WordNote::Kind;
    QFETCH(bool, knowing);
    QFETCH(QString, word);
    QFETCH(bool, answer);
    QFETCH(bool, shown);
    QFETCH(QString, spelling);
    QFETCH(Kind, kind);
    QFETCH(QString, base);
    const QString file = path(QStringLiteral("knowing.mdb"));
    QStringList sql;
    for (int n = 2; n <= 12; ++n)
        sql << (n < 8 ? QStringLiteral("CREATE TABLE \"%1\" (Reci TEXT, Prikaz TEXT)")
                      : QStringLiteral("CREATE TABLE \"%1\" (Reci TEXT, Izvlaci INTEGER, Prikaz TEXT)"))
                   .arg(n);
    sql << "INSERT INTO \"4\" VALUES ('kuca', 'kuća'), ('Kuca', NULL), ('djak', 'đak')"
        << "INSERT INTO \"6\" VALUES ('knjiga', 'knjiga'), ('psovka', NULL)"
        << "INSERT INTO \"8\" VALUES ('abecedar', 1, 'abecedar'), ('kodrevin', 1, NULL)"
        << "INSERT INTO \"9\" VALUES ('ispitivac', 1, 'ispitivač')"
        << "INSERT INTO \"10\" VALUES ('raskrsnica', 1, 'raskrsnica')"
        << "INSERT INTO \"11\" VALUES ('dozvoljenje', 1, 'dozvoljenje')"
        << "INSERT INTO \"12\" VALUES ('prelistavati', 1, 'prelistavati')"
        << "CREATE TABLE Oblici (Oblik TEXT PRIMARY KEY, Osnova TEXT)"
        << "INSERT INTO Oblici VALUES ('knjige', 'knjiga'), ('KUCE', 'kuca'), ('beograd', NULL), ('kucice ', 'kuca'),"
           " ('kucama', 7), (12, 'kuca')";
    if (knowing)
        runSql(file, sql);
    else
        QVERIFY(!testing::writeWords(file, {"kuca", "psovka", "abecedar", "kodrevin", "ispitivac", "raskrsnica", "dozvoljenje",
                                            "prelistavati"}));
    QString problem;
    auto dictionary = testing::openFile(file, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    const std::string asked = word.toStdString();
    QCOMPARE(dictionary->contains(kodrevina::upperCased(asked)), answer);
    const std::vector<std::string> made = kodrevina::wordsMadeOf(asked, *dictionary);
    QCOMPARE(std::find(made.begin(), made.end(), kodrevina::upperCased(asked)) != made.end(), shown);
    QCOMPARE(QString::fromStdString(dictionary->spelling(asked)), spelling);
    const kodrevina::WordNote note = dictionary->noteOn(asked);
    QCOMPARE(note.kind, kind);
    QCOMPARE(QString::fromStdString(note.base), base);
    // A word that may not be shown is never the computer's.
    const std::set<std::string> drawn = knowing ? std::set<std::string>{"abecedar"} : std::set<std::string>{"abecedar", "kodrevin"};
    QCOMPARE(allDrawn(*dictionary, 8), drawn);
}

void DictionaryTest::locatesBesideProgramThenShared_data()
{
    QTest::addColumn<QByteArray>("folder");   // the program's, inside the temporary folder
    QTest::addColumn<QByteArray>("dataHome"); // $XDG_DATA_HOME; @ stands for the temporary folder
    QTest::addColumn<QByteArray>("dataDirs"); // $XDG_DATA_DIRS
    QTest::addColumn<QStringList>("holding"); // the places that hold a dictionary
    QTest::addColumn<QStringList>("loops");   // the places that hold a loop of symbolic links
    QTest::addColumn<bool>("choose");         // whether the player names the chosen file
    QTest::addColumn<QString>("expected");    // the place opened, or empty: none
    QTest::addColumn<QString>("says");        // what the refusal says, when not the places
    // Places: chosen (a file the player names), user (the user's data folder), first system
    // and system (the first and the last system data folder), beside (the program), shared
    // (the installed copy, ../share/kodrevina/dictionary). The current folder is the
    // temporary one, for the relative entries.
    const QByteArray bin("bin");
    const QByteArray home("@/data-home");
    const QByteArray dirs("@/data-system-1:@/data-system-2");
    const QStringList none;
    const QStringList all = {"chosen", "user", "system", "beside", "shared"};
    QTest::newRow("beside the program") << bin << home << dirs << QStringList{"beside"} << none << false << "beside" << "";
    QTest::newRow("installed") << bin << home << dirs << QStringList{"shared"} << none << false << "shared" << "";
    QTest::newRow("beside wins") << bin << home << dirs << QStringList{"beside", "shared"} << none << false << "beside"
                                 << "";
    QTest::newRow("nowhere") << bin << home << dirs << none << none << false << "" << "";
    QTest::newRow("in the user's data folder") << bin << home << dirs << QStringList{"user"} << none << false << "user"
                                               << "";
    QTest::newRow("in a system data folder") << bin << home << dirs << QStringList{"system"} << none << false
                                             << "system" << "";
    QTest::newRow("beside wins over the data folders")
        << bin << home << dirs << QStringList{"user", "system", "beside", "shared"} << none << false << "beside" << "";
    QTest::newRow("the user's wins over the system's and the installed")
        << bin << home << dirs << QStringList{"user", "system", "shared"} << none << false << "user" << "";
    QTest::newRow("the system's wins over the installed")
        << bin << home << dirs << QStringList{"system", "shared"} << none << false << "system" << "";
    // Installed with `cmake --install --prefix ~/.local`: the installed copy and the
    // player's own are two files, and the player's is played.
    const QByteArray prefixBin("prefix/bin");
    const QByteArray prefixData("@/prefix/share");
    QTest::newRow("the player's own beside an install under their data folder")
        << prefixBin << prefixData << dirs << QStringList{"user", "shared"} << none << false << "user" << "";
    QTest::newRow("installed under the player's data folder")
        << prefixBin << prefixData << dirs << QStringList{"shared"} << none << false << "shared" << "";
    QTest::newRow("the chosen file wins") << bin << home << dirs << all << none << true << "chosen" << "";
    QTest::newRow("the chosen file missing") << bin << home << dirs << all.mid(1) << none << true << "" << "";
    // Relative entries are not valid data folders: passed over.
    QTest::newRow("a relative user data folder") << bin << QByteArray("data-home") << dirs << QStringList{"user"}
                                                 << none << false << "" << "";
    const QByteArray relativeFirst("data-system-1:@/data-system-2");
    QTest::newRow("a relative system data folder")
        << bin << home << relativeFirst << QStringList{"first system"} << none << false << "" << "";
    QTest::newRow("a relative system data folder, then an absolute one")
        << bin << home << relativeFirst << QStringList{"first system", "system"} << none << false << "system" << "";
    // Folder names are bytes: one that is not valid UTF-8 is found as it is spelled, beside
    // the program or in the environment's folders.
    const QByteArray notUtf8("bin-\xff\xfe-\xc3");
    QTest::newRow("beside a program in a folder not UTF-8")
        << notUtf8 << home << dirs << QStringList{"beside"} << none << false << "beside" << "";
    QTest::newRow("installed under a folder not UTF-8")
        << QByteArray("pre\xe6" "fix/bin") << home << dirs << QStringList{"shared"} << none << false << "shared" << "";
    QTest::newRow("the user's data folder inside a folder not UTF-8")
        << bin << QByteArray("@/nu\xff\xfeX/data-home") << dirs << QStringList{"user"} << none << false << "user" << "";
    QTest::newRow("a system data folder inside a folder not UTF-8")
        << bin << home << QByteArray("@/data-system-1:@/nu\xff\xfeX/data-system-2") << QStringList{"system"} << none
        << false << "system" << "";
    // A name that reads as markup is shown as it is.
    QTest::newRow("nowhere, folder named with markup")
        << QByteArray("<h1><font color=red>HTML</font></h1>") << home << dirs << none << none << false << "" << "";
    // A loop of symbolic links is told as such, not as a file missing.
    const QString loop = QStringLiteral("petlja simbolickih veza");
    QTest::newRow("the chosen file a loop of links") << bin << home << dirs << none << QStringList{"chosen"} << true
                                                     << "" << loop;
    QTest::newRow("a loop of links in the user's data folder")
        << bin << home << dirs << QStringList{"system"} << QStringList{"user"} << false << "" << loop;
    // Thousands of data folders: the first few places are named, the rest counted.
    QByteArrayList many;
    for (int i = 0; i < 8000; ++i)
        many << "@/many/" + QByteArray::number(i);
    QTest::newRow("8,000 system data folders, nowhere")
        << bin << home << many.join(':') << none << none << false << "" << "... i jos 7993 mesta.";
}

void DictionaryTest::locatesBesideProgramThenShared()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, dataDirs);
    QFETCH(QStringList, holding);
    QFETCH(QStringList, loops);
    QFETCH(bool, choose);
    QFETCH(QString, expected);
    QFETCH(QString, says);
    const QByteArray root = QFile::encodeName(dir_->path());
    const QByteArray program = root + '/' + folder;
    dataHome.replace('@', root);
    dataDirs.replace('@', root);
    const QByteArrayList systemFolders = dataDirs.split(':');
    const QMap<QString, QByteArray> places = {
        {"chosen", root + "/chosen.mdb"},
        {"user", dataHome + "/kodrevina/kodrevina.mdb"},
        {"first system", systemFolders.first() + "/kodrevina/kodrevina.mdb"},
        {"system", systemFolders.last() + "/kodrevina/kodrevina.mdb"},
        {"beside", program + "/kodrevina.mdb"},
        {"shared", program.left(program.lastIndexOf('/')) + "/share/kodrevina/dictionary/kodrevina.mdb"},
    };
    // Read from the environment at each call; HOME too, for a relative XDG_DATA_HOME.
    qputenv("HOME", root + "/home");
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("XDG_DATA_DIRS", dataDirs);
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    const auto restoreFolder = qScopeGuard([&] { QDir::setCurrent(previousFolder); });

    // The folders are made, and the dictionaries moved into them, by their bytes: Qt's
    // own file functions take text.
    const auto makeFolders = [](const QByteArray &path) {
        for (qsizetype at = path.indexOf('/', 1); at != -1; at = path.indexOf('/', at + 1))
            ::mkdir(path.left(at).constData(), 0755);
        return ::mkdir(path.constData(), 0755) == 0 || errno == EEXIST;
    };
    QVERIFY(makeFolders(program));
    QVERIFY(makeFolders(systemFolders.first() + "/kodrevina"));
    for (const QString &place : holding) {
        const QByteArray target = places.value(place);
        const QString made = path(QStringLiteral("made.mdb"));
        QVERIFY(makeFolders(target.left(target.lastIndexOf('/'))));
        QVERIFY(!testing::writeWords(made, baseWords));
        QVERIFY(::rename(QFile::encodeName(made).constData(), target.constData()) == 0);
    }
    for (const QString &place : loops) {
        const QByteArray target = places.value(place);
        QVERIFY(makeFolders(target.left(target.lastIndexOf('/'))));
        QVERIFY(::symlink((target + ".other").constData(), target.constData()) == 0);
        QVERIFY(::symlink(target.constData(), (target + ".other").constData()) == 0);
    }

    std::unique_ptr<Dictionary> dictionary;
    try {
        dictionary = kodrevina::openDictionary(program, choose ? places.value("chosen") : QByteArray());
    } catch (const kodrevina::DictionaryError &error) {
        using Reason = kodrevina::DictionaryError::Reason;
        const QString problem = testing::messageOf(error);
        QVERIFY2(expected.isEmpty(), qPrintable(problem));
        QCOMPARE(error.reason(), !loops.isEmpty() ? Reason::linkLoop : choose ? Reason::notFound : Reason::notFoundAnywhere);
        if (!says.isEmpty()) {
            QVERIFY2(problem.contains(says), qPrintable(problem));
            QVERIFY2(!problem.contains(QLatin1String("nije pronadjen")) || loops.isEmpty(), qPrintable(problem));
            QVERIFY2(problem.count(QLatin1Char('\n')) <= 12, qPrintable(problem));
            return;
        }
        // The player is told every place that was looked in: the chosen file alone, or all
        // the others whose folders are absolute.
        for (const auto &[place, where] : places.asKeyValueRange()) {
            const bool lookedIn = (place == QLatin1String("chosen")) == choose && where.startsWith('/');
            QVERIFY2(problem.contains(QFile::decodeName(where)) == lookedIn, qPrintable(place + ": " + problem));
        }
        return;
    }
    QVERIFY2(!expected.isEmpty(), "a dictionary was opened where there is none");
    QCOMPARE(QByteArray::fromStdString(dictionary->path()), places.value(expected));
    QVERIFY(dictionary->contains("ISPITIVAC"));
}

// A path through a symbolic link to a folder and then "..": the kernel, the shell and
// SQLite go on from the folder linked to, and so does the game. A dictionary stands in
// each place it could mean; the one opened knows KODREVINA, the other does not.
void DictionaryTest::pathsAsGiven_data()
{
    QTest::addColumn<QByteArray>("chosen");   // what the player names; @ stands for the temporary folder
    QTest::addColumn<QByteArray>("dataHome"); // $XDG_DATA_HOME
    QTest::addColumn<QByteArray>("dataDirs"); // $XDG_DATA_DIRS
    QTest::addColumn<QByteArray>("opened");   // the path the game opens, as it names it
    const QByteArray none("@/none");
    QTest::newRow("the chosen file") << QByteArray("@/link/../A.mdb") << none << none << QByteArray("@/link/../A.mdb");
    QTest::newRow("the chosen file, relative") << QByteArray("link/.././A.mdb") << none << none
                                               << QByteArray("@/link/.././A.mdb");
    QTest::newRow("the user's data folder") << QByteArray() << QByteArray("@/link/..//") << none
                                            << QByteArray("@/link/../kodrevina/kodrevina.mdb");
    QTest::newRow("a system data folder") << QByteArray() << none << QByteArray("@/none:@/./link/../.") << QByteArray("@/link/../kodrevina/kodrevina.mdb");
}

void DictionaryTest::pathsAsGiven()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, dataDirs);
    QFETCH(QByteArray, opened);
    const QByteArray root = QFile::encodeName(dir_->path());
    for (QByteArray *text : {&chosen, &dataHome, &dataDirs, &opened})
        text->replace('@', root);
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("real/sub/bin")));
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("real/kodrevina")));
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("kodrevina")));
    QVERIFY(QFile::link(QStringLiteral("real/sub"), path(QStringLiteral("link"))));
    for (const char *meant : {"real/A.mdb", "real/kodrevina/kodrevina.mdb"})
        QVERIFY(!testing::writeWords(path(QString::fromLatin1(meant)), baseWords + QStringList{"kodrevina"}));
    for (const char *other : {"A.mdb", "kodrevina/kodrevina.mdb"})
        QVERIFY(!testing::writeWords(path(QString::fromLatin1(other)), baseWords));
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("XDG_DATA_DIRS", dataDirs);
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    const auto restoreFolder = qScopeGuard([&] { QDir::setCurrent(previousFolder); });

    std::unique_ptr<Dictionary> dictionary;
    try {
        dictionary = kodrevina::openDictionary(root + "/real/sub/bin", chosen);
    } catch (const kodrevina::DictionaryError &error) {
        QFAIL(qPrintable(testing::messageOf(error)));
    }
    QCOMPARE(QByteArray::fromStdString(dictionary->path()), opened);
    QVERIFY(dictionary->contains("KODREVINA"));
}

QTEST_GUILESS_MAIN(DictionaryTest)
#include "test_dictionary.moc"
