// Drawing a game: the random numbers, the filler letters, the shuffle and what a new game
// leaves in the controls.

#include "scripted.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

using kodrevina::Controls;
using kodrevina::Game;
using kodrevina::GameTimer;
using kodrevina::Phase;
using kodrevina::SlotLetters;
using kodrevina::slotCount;
using testing::FakeWords;
using testing::ScriptedGame;
using testing::ScriptedRandom;

Q_DECLARE_METATYPE(kodrevina::Phase)

namespace QTest {
template <>
inline char *toString(const std::string &text)
{
    return qstrdup(text.c_str());
}
} // namespace QTest

namespace {

const float largestBelowOne = std::nextafter(1.0f, 0.0f);
constexpr int track = ScriptedGame::trackWidth;

std::string joined(const SlotLetters &letters)
{
    std::string text;
    for (const std::string &letter : letters)
        text += letter;
    return text;
}

std::string sorted(std::string text)
{
    std::sort(text.begin(), text.end());
    return text;
}

SlotLetters slotLettersOf(std::string_view text)
{
    SlotLetters letters;
    for (int i = 0; i < slotCount; ++i)
        letters[i] = std::string(1, text[static_cast<std::size_t>(i)]);
    return letters;
}

} // namespace

class TestGame : public QObject {
    Q_OBJECT

private slots:
    void getRandomBounds_data();
    void getRandomBounds();
    void getRandomReachesEveryValue();
    void clockRandomStaysInUnitRange();

    void shuffleKeepsTheLetters();
    void shuffleDrawsFromTheWholeRange();

    void fillerRejectsQWX();
    void fillerLettersOverManyDraws();

    void newGameSlots_data();
    void newGameSlots();
    void oneWordTableAlwaysYieldsIt();
    void newGameFromEachPhase_data();
    void newGameFromEachPhase();
};

void TestGame::getRandomBounds_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("expected");

    QTest::newRow("8..12, r = 0") << 8 << 12 << 0.0f << 8;
    QTest::newRow("8..12, r just below 1") << 8 << 12 << largestBelowOne << 12;
    QTest::newRow("0..0, r = 0") << 0 << 0 << 0.0f << 0;
    QTest::newRow("0..0, r just below 1") << 0 << 0 << largestBelowOne << 0;
    QTest::newRow("letter codes, r = 0") << 65 << 90 << 0.0f << 65;
    QTest::newRow("letter codes, r just below 1") << 65 << 90 << largestBelowOne << 90;
    QTest::newRow("slots, r just below 1") << 0 << 11 << largestBelowOne << 11;
    QTest::newRow("a big table, r just below 1") << 0 << 99999 << largestBelowOne << 99999;
}

void TestGame::getRandomBounds()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(float, r);
    QFETCH(int, expected);

    FakeWords words;
    ScriptedRandom random;
    random.queue(r);
    Game game(words, random, track);
    QCOMPARE(game.getRandom(min, max), expected);
}

void TestGame::getRandomReachesEveryValue()
{
    FakeWords words;
    kodrevina::ClockRandom random(7u);
    Game game(words, random, track);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(game.getRandom(8, 12));
        QCOMPARE(game.getRandom(0, 0), 0);
    }
    QCOMPARE(seen, (std::set<int>{8, 9, 10, 11, 12}));
}

void TestGame::clockRandomStaysInUnitRange()
{
    kodrevina::ClockRandom seeded(1u);
    kodrevina::ClockRandom fromClock;
    fromClock.seedFromClock();
    for (kodrevina::RandomSource *random : {static_cast<kodrevina::RandomSource *>(&seeded),
                                            static_cast<kodrevina::RandomSource *>(&fromClock)}) {
        for (int i = 0; i < 100000; ++i) {
            const float value = random->next();
            QVERIFY2(value >= 0.0f && value < 1.0f, qPrintable(QString::number(double(value), 'g', 9)));
        }
    }
}

void TestGame::shuffleKeepsTheLetters()
{
    FakeWords words;
    kodrevina::ClockRandom random(3u);
    Game game(words, random, track);

    const std::string original = "NEZABORAVNIK";
    SlotLetters letters = slotLettersOf(original);
    for (int round = 0; round < 200; ++round) {
        game.shuffleArray(letters);
        QCOMPARE(sorted(joined(letters)), sorted(original));
    }
}

void TestGame::shuffleDrawsFromTheWholeRange()
{
    // Every slot swaps with slot 0, which lies behind it from slot 1 on: a shuffle drawing
    // only from the slots still to visit could not make this.
    FakeWords words;
    ScriptedRandom random;
    for (int i = 0; i < slotCount; ++i)
        random.queuePick(0, 0, slotCount - 1);
    Game game(words, random, track);

    SlotLetters letters = slotLettersOf("ABCDEFGHIJKL");
    game.shuffleArray(letters);
    QCOMPARE(joined(letters), std::string("LABCDEFGHIJK"));
    QCOMPARE(random.pending(), std::size_t(0));
}

void TestGame::fillerRejectsQWX()
{
    FakeWords words;
    ScriptedRandom random;
    for (const char code : {'Q', 'W', 'X', 'Y'})
        random.queuePick(code, 65, 90);
    Game game(words, random, track);

    QCOMPARE(game.fillerLetter(), 'Y');
    QCOMPARE(random.pending(), std::size_t(0));
}

void TestGame::fillerLettersOverManyDraws()
{
    FakeWords words;
    kodrevina::ClockRandom random(11u);
    Game game(words, random, track);

    std::set<char> seen;
    for (int i = 0; i < 5000; ++i)
        seen.insert(game.fillerLetter());
    QCOMPARE(std::string(seen.begin(), seen.end()), std::string("ABCDEFGHIJKLMNOPRSTUVYZ"));
}

void TestGame::newGameSlots_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("fillers");
    QTest::addColumn<QByteArray>("letters");

    QTest::newRow("12 letters, no filler") << QByteArray("NEZABORAVNIK") << QByteArray("") << QByteArray("NEZABORAVNIK");
    QTest::newRow("8 letters, four fillers") << QByteArray("KOLIBRIC") << QByteArray("AYZE") << QByteArray("KOLIBRICAYZE");
    QTest::newRow("stored in small letters") << QByteArray("kodrevina") << QByteArray("STU") << QByteArray("KODREVINASTU");
    QTest::newRow("Q, W and X of the word are kept")
        << QByteArray("QUIZWAXBOX") << QByteArray("MN") << QByteArray("QUIZWAXBOXMN");
}

void TestGame::newGameSlots()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, fillers);
    QFETCH(QByteArray, letters);

    FakeWords words;
    words.add(stored.toStdString());
    ScriptedRandom random;
    testing::queueNewGame(random, int(stored.size()), 0, 1, fillers.toStdString());
    testing::RecordingObserver observer;
    Game game(words, random, track, &observer);
    game.newGame();

    QCOMPARE(joined(game.slotLetters()), letters.toStdString());
    QCOMPARE(random.pending(), std::size_t(0)); // one draw per filler, none more
    QCOMPARE(game.computerWord(), stored.toStdString());

    const Controls &c = game.controls();
    for (const std::string &caption : c.lblSlovo)
        QVERIFY(caption.empty());
    QCOMPARE(game.usedSlots(), std::string(":"));
    QCOMPARE(game.clockTicks(), 0);
    QCOMPARE(c.lblPoeni, std::string("0"));
    QCOMPARE(c.picProgresWidth, 0.0f);
    QCOMPARE(c.txtNajduza, std::string());
    QVERIFY(kodrevina::phaseOf(c) == Phase::drawn);
    QVERIFY(!c.Timor && !c.Vreme);
    QCOMPARE(observer.focus, std::vector<kodrevina::FocusTarget>{kodrevina::FocusTarget::picSlova});
}

void TestGame::oneWordTableAlwaysYieldsIt()
{
    FakeWords words;
    for (const char *word : {"KOLIBRIC", "kodrevina", "QUIZWAXBOX", "RAZGLEDNICA", "NEZABORAVNIK"})
        words.add(word);
    ScriptedRandom random;
    Game game(words, random, track);

    for (int length = 8; length <= 12; ++length) {
        for (const float r : {0.0f, 0.5f, largestBelowOne}) {
            random.queuePick(length, 8, 12);
            random.queue(r); // the position among the one word
            game.newGame();
            QCOMPARE(game.computerWord(), words.wordAt(length, 0));
        }
    }
}

void TestGame::newGameFromEachPhase_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::newRow("revealing") << Phase::revealing;
    QTest::newRow("answering") << Phase::answering;
    QTest::newRow("judged") << Phase::judged;
    QTest::newRow("timed out") << Phase::timedOut;
}

void TestGame::newGameFromEachPhase()
{
    QFETCH(Phase, phase);

    ScriptedGame g;
    g.game.setInfo(Game::msgAccepted); // an earlier verdict still showing
    g.reach(phase);
    QVERIFY(kodrevina::phaseOf(g.game.controls()) == phase);

    const Controls &c = g.game.controls();
    const std::string info = c.lblInfo;
    const bool infoTimer = c.infoTimer;
    const int longest = g.game.maxInputLen();
    g.observer.switches.clear();

    g.newGame();

    QVERIFY(kodrevina::phaseOf(c) == Phase::drawn);
    for (const std::string &caption : c.lblSlovo)
        QVERIFY(caption.empty());
    QCOMPARE(c.txtInput.text(), std::string());
    QCOMPARE(c.txtNajduza, std::string());
    QCOMPARE(c.lblPoeni, std::string("0"));
    QCOMPARE(c.picProgresWidth, 0.0f);
    QCOMPARE(g.game.clockTicks(), 0);
    QCOMPARE(g.game.usedSlots(), std::string(":"));
    QVERIFY(!c.Timor && !c.Vreme);

    QCOMPARE(c.lblInfo, info);
    QCOMPARE(c.infoTimer, infoTimer);
    for (const auto &change : g.observer.switches)
        QVERIFY(change.timer != GameTimer::infoTimer);
    QCOMPARE(g.game.maxInputLen(), longest);
}

QTEST_APPLESS_MAIN(TestGame)
#include "test_game.moc"
