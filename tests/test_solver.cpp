// The solver on a small word set whose answers can be read off by hand, and the choice of
// what the list of best words shows.

#include "solved_words.h"
#include "solver.h"

#include <QtTest>

#include <string>
#include <string_view>
#include <vector>

using kodrevina::BestWord;
using kodrevina::Solver;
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

std::vector<std::string_view> views(const QStringList &words, std::vector<std::string> &storage)
{
    storage.clear();
    for (const QString &word : words)
        storage.push_back(word.toStdString());
    return {storage.begin(), storage.end()};
}

} // namespace

class TestSolver : public QObject {
    Q_OBJECT
private slots:
    void solve_data();
    void solve();
    void slotLettersAsText();
    void holdsEachWordOnce();
    void emptySolver();
    void select_data();
    void select();
};

void TestSolver::solve_data()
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
    // More than twelve letters, each twice: every word but ANANAS.
    QTest::newRow("whole alphabet twice")
        << "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ"
        << QStringList{"KODREVINASLA", "DRVO", "KUCA", "NANA", "REKA", "VINO", "ANA", "KOD", "NAS", "SAN", "AN", "AS",
                       "NA", "SA"};
}

void TestSolver::solve()
{
    QFETCH(QString, letters);
    QFETCH(QStringList, expected);
    const Solver solver(rows);
    QCOMPARE(listed(solver.solve(letters.toStdString())), expected);
}

void TestSolver::slotLettersAsText()
{
    const Solver solver(rows);
    const kodrevina::SlotLetters slotLetters{'N', 'A', 'S', '.', 'K', 'U', 'C', 'A', 'X', 'X', 'X', 'X'};
    QCOMPARE(listed(solver.solve(slotLetters)), listed(solver.solve("NASKUCAXXXX")));
}

void TestSolver::holdsEachWordOnce()
{
    // kuca in four rows is one word; the five rows that are no words are not held.
    const Solver solver(rows);
    QCOMPARE(solver.wordCount(), std::size_t{15});
}

void TestSolver::emptySolver()
{
    QVERIFY(Solver().solve("KODREVINASLA").empty());
    QVERIFY(Solver(std::vector<std::string>{}).solve("KODREVINASLA").empty());
    QVERIFY(Solver(std::vector<std::string>{"a.b", "", "abcdefghijklm"}).solve("ABCDEFGHIJKL").empty());
}

void TestSolver::select_data()
{
    QTest::addColumn<QStringList>("solved");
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
    QTest::newRow("nothing solved") << QStringList{} << "KUCA" << "" << QStringList{};
}

void TestSolver::select()
{
    QFETCH(QStringList, solved);
    QFETCH(QString, computer);
    QFETCH(QString, player);
    QFETCH(QStringList, expected);

    // Seven seconds had passed at the verdict.
    std::vector<std::string> storage;
    const auto chosen = kodrevina::selectBestWords(views(solved, storage), computer.toStdString(),
                                                   player.toStdString(), 7);
    QStringList shown;
    for (const BestWord &best : chosen) {
        QCOMPARE(best.length, static_cast<int>(best.word.size()));
        QCOMPARE(best.points, 10 * best.length - 7);
        shown << QString::fromStdString(best.word) + (best.computerWord ? "*" : "") + (best.playerWord ? "+" : "");
    }
    QCOMPARE(shown, expected);
}

QTEST_APPLESS_MAIN(TestSolver)
#include "test_solver.moc"
