// The words a set of letters makes, on a small word set whose answers can be read off by
// hand, and the choice of what the list of best words shows.

#include "best_words.h"
#include "made_words.h"
#include "scripted.h"

#include <QtTest>

#include <string>
#include <vector>

using kodrevina::BestWord;
using testing::FakeWords;
using testing::listed;

namespace {

// Rows as a dictionary file may hold them: mixed case, the same word in several spellings
// and twice, and rows that are no words at all.
const std::vector<std::string> rows = {
    "kuca", "KUCA", "Kuca", "kuca",   // one word, four rows
    "ANANAS",                         // three A, two N
    "nana", "ana", "NAS", "san",      // two A at most
    "sa", "as", "na", "an",           // ties in length
    "kodrevinasla",                   // all twelve letters of KODREVINASLA
    "drvo", "KOD", "reka", "VINO",
    "ab.c", "a b", "ka\xc4\x8d" "a",   // a full stop, a space, a letter outside A-Z
    "abcdefghijklm", "",              // thirteen letters; empty
};

FakeWords &words()
{
    static FakeWords source = [] {
        FakeWords made;
        for (const std::string &row : rows)
            made.add(row);
        return made;
    }();
    return source;
}

} // namespace

class TestBestWordsRule : public QObject {
    Q_OBJECT
private slots:
    void wordsMade_data();
    void wordsMade();
    void noWords();
    void select_data();
    void select();
};

void TestBestWordsRule::wordsMade_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QStringList>("expected");

    // Two A: ANANAS needs three and is left out, NANA needs two and is in.
    QTest::newRow("two A, ANANAS out") << "ANNASXXXXXXX" << QStringList{"NANA", "ANA", "NAS", "SAN", "AN", "AS", "NA", "SA"};
    // Three A and two N: ANANAS is in and comes first.
    QTest::newRow("three A, ANANAS in")
        << "ANANASXXXXXX" << QStringList{"ANANAS", "NANA", "ANA", "NAS", "SAN", "AN", "AS", "NA", "SA"};
    // The twelve letters of a word: it leads; its shorter words follow, ties alphabetical.
    // NANA needs a second N.
    QTest::newRow("all twelve letters")
        << "KODREVINASLA"
        << QStringList{"KODREVINASLA", "DRVO", "REKA", "VINO", "ANA", "KOD", "NAS", "SAN", "AN", "AS", "NA", "SA"};
    QTest::newRow("no word at all") << "BCFGHJMPTUWX" << QStringList{};
    // Small letters count as capitals; full stops and other characters are passed over.
    QTest::newRow("small letters and full stops") << "k.u.c.a....." << QStringList{"KUCA"};
    QTest::newRow("no letters") << "............" << QStringList{};
    // More than twelve letters, each twice: every word but ANANAS, the thirteen letters too.
    QTest::newRow("whole alphabet twice")
        << "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ"
        << QStringList{"ABCDEFGHIJKLM", "KODREVINASLA", "DRVO", "KUCA", "NANA", "REKA", "VINO", "ANA", "KOD",
                       "NAS", "SAN", "AN", "AS", "NA", "SA"};
}

void TestBestWordsRule::wordsMade()
{
    QFETCH(QString, letters);
    QFETCH(QStringList, expected);
    QCOMPARE(listed(kodrevina::wordsMadeOf(letters.toStdString(), words())), expected);
}

void TestBestWordsRule::noWords()
{
    FakeWords none;
    QVERIFY(kodrevina::wordsMadeOf("KODREVINASLA", none).empty());
    FakeWords noneButRows({{0, {""}}, {3, {"a.b"}}, {13, {"abcdefghijklm"}}});
    QVERIFY(kodrevina::wordsMadeOf("ABCDEFGHIJKL", noneButRows).empty());
}

void TestBestWordsRule::select_data()
{
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("player");
    // Each listed word, with "*" after it for the computer's mark and "+" for the player's.
    QTest::addColumn<QStringList>("expected");

    const QStringList many = {"ABCDEFGHI", "ABCDEFGH", "BCDEFGHI", "ABCDEFG", "BCDEFGH", "CDEFGHI", "ABCDEF",
                              "BCDEFG", "CDEFGH", "DEFGHI", "ABCDE", "BCDEF", "CDEFG", "ABCD", "BCDE", "AB"};
    QTest::newRow("fewer than ten: all") << QStringList{"ABCD", "AB", "BA"} << "ABCD" << ""
                                         << QStringList{"ABCD*", "AB", "BA"};
    QTest::newRow("two lengths, then up to ten")
        << many << "ABCDEFGHI" << ""
        << QStringList{"ABCDEFGHI*", "ABCDEFGH", "BCDEFGHI", "ABCDEFG", "BCDEFGH", "CDEFGHI", "ABCDEF", "BCDEFG",
                       "CDEFGH", "DEFGHI"};
    QStringList twoLengths = {"ABCDEFGHIJKL", "BCDEFGHIJKLA"};
    for (int i = 0; i < 11; ++i)
        twoLengths << QStringLiteral("B%1").arg(QString(10, QChar('A' + i)));
    QStringList twoLengthsAndMore = twoLengths;
    twoLengthsAndMore << "ABCDEFGHIJ" << "AB";
    QStringList twoLengthsShown = twoLengths;
    twoLengthsShown[0] += QLatin1Char('*');
    QTest::newRow("two lengths hold more than ten: all of them, no more")
        << twoLengthsAndMore << "ABCDEFGHIJKL" << "" << twoLengthsShown;
    // The computer's and the player's words are listed in their place even beyond the rest.
    QTest::newRow("marked words beyond the first ten")
        << many << "BCDE" << "ab"
        << QStringList{"ABCDEFGHI", "ABCDEFGH", "BCDEFGHI", "ABCDEFG", "BCDEFGH", "CDEFGHI", "ABCDEF", "BCDEFG",
                       "CDEFGH", "DEFGHI", "BCDE*", "AB+"};
    QTest::newRow("one word, both marks, compared upper-cased")
        << QStringList{"KUCA", "AK"} << "Kuca" << "kuca" << QStringList{"KUCA*+", "AK"};
    QTest::newRow("player's word not accepted: no mark") << QStringList{"KUCA", "AK"} << "KUCA" << ""
                                                          << QStringList{"KUCA*", "AK"};
    QTest::newRow("nothing made") << QStringList{} << "KUCA" << "" << QStringList{};
}

void TestBestWordsRule::select()
{
    QFETCH(QStringList, made);
    QFETCH(QString, computer);
    QFETCH(QString, player);
    QFETCH(QStringList, expected);

    // Seven seconds had passed at the verdict.
    std::vector<std::string> words;
    for (const QString &word : made)
        words.push_back(word.toStdString());
    const auto chosen = kodrevina::selectBestWords(words, computer.toStdString(), player.toStdString(), 7);
    QStringList shown;
    for (const BestWord &best : chosen) {
        QCOMPARE(best.length, static_cast<int>(best.word.size()));
        QCOMPARE(best.points, 10 * best.length - 7);
        shown << QString::fromStdString(best.word) + (best.computerWord ? "*" : "") + (best.playerWord ? "+" : "");
    }
    QCOMPARE(shown, expected);
}

QTEST_APPLESS_MAIN(TestBestWordsRule)
#include "test_best_words_rule.moc"
