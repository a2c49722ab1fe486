// Drawing a game: the random numbers, the filler letters, the shuffle and what a new game
// leaves behind; what a verdict keeps of a refused word.

#include "scripted.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <set>

using kodrevina::Change;
using kodrevina::Game;
using kodrevina::Message;
using kodrevina::Phase;
using kodrevina::SlotLetters;
using kodrevina::slotCount;
using testing::FakeWords;
using testing::ScriptedGame;
using testing::ScriptedRandom;

// Tests how a game is drawn by replacing chance and the word table with scripted ones: each test
// queues the random numbers it wants, draws, and then compares the letters, phase, message and
// notifications. ScriptedRandom hands out the queued numbers, and a pending count of zero
// afterwards shows that the code drew as often as expected. Where the spread of values matters,
// ClockRandom runs with a fixed seed over many draws instead. The last tests play a ScriptedGame
// to a chosen phase first, then check what a new game, a failed draw or a refused word leaves
// behind. Each test builds its own sources and games, so none depends on another.
Q_DECLARE_METATYPE(kodrevina::Phase)
Q_DECLARE_METATYPE(kodrevina::WordNote::Kind)

namespace QTest {
// Lets a failed QCOMPARE print both std::string values. Qt Test frees the returned text with
// delete[], so it has to be a fresh copy from qstrdup and not a pointer into the string.
template <>
inline char *toString(const std::string &text)
{
    return qstrdup(text.c_str());
}
} // namespace QTest

namespace {

// The upper edge of the half-open range from 0 to 1, about 0.99999994 as a float. Rounding is most
// likely to push a pick past its maximum here.
const float largestBelowOne = std::nextafter(1.0f, 0.0f);

std::string joined(const SlotLetters &letters) { return std::string(letters.begin(), letters.end()); }

// Takes its argument by value, so the caller's string keeps its order. Two strings that sort alike
// hold the same letters, repeats included.
std::string sorted(std::string text)
{
    std::sort(text.begin(), text.end());
    return text;
}

// The text must have at least slotCount characters, since exactly that many are copied whatever
// its length.
SlotLetters slotLettersOf(std::string_view text)
{
    SlotLetters letters{};
    std::copy_n(text.begin(), slotCount, letters.begin());
    return letters;
}

// What every freshly drawn game shows: hidden slots, an empty answer, no points, an empty
// bar and no computer's word.
void verifyFreshlyDrawn(const Game &game)
{
    // A failing QCOMPARE returns from this helper only, so the calling test is marked as failed
    // but goes on to its next line.
    QCOMPARE(game.phase(), Phase::drawn);
    QCOMPARE(game.revealed(), 0);
    for (int i = 0; i < slotCount; ++i)
        QCOMPARE(game.slotShows(i), '\0');
    QCOMPARE(game.answer(), std::string());
    QCOMPARE(game.clockTicks(), 0);
    QCOMPARE(game.barTicks(), 0);
    QCOMPARE(game.points(), 0);
    // Only the shown word is empty here: the game has already chosen its word, which newGameSlots
    // reads through computerWord().
    QCOMPARE(game.shownComputerWord(), std::string());
}

} // namespace

// A slot with a twin named _data runs once for each row that twin adds, fetching the columns by
// name, so a renamed column must change in both places.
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
    void failedDrawLeavesTheGame();

    void refusalKeepsTheNote_data();
    void refusalKeepsTheNote();
};

void TestGame::getRandomBounds_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("expected");

    QTest::newRow("8..12, r = 0") << 8 << 12 << 0.0f << 8;
    QTest::newRow("8..12, r just below 1") << 8 << 12 << largestBelowOne << 12;
    // A range of one value must give that value at both ends of r; a word length with a single
    // word relies on it.
    QTest::newRow("0..0, r = 0") << 0 << 0 << 0.0f << 0;
    QTest::newRow("0..0, r just below 1") << 0 << 0 << largestBelowOne << 0;
    QTest::newRow("letter codes, r = 0") << 65 << 90 << 0.0f << 65;
    QTest::newRow("letter codes, r just below 1") << 65 << 90 << largestBelowOne << 90;
    QTest::newRow("slots, r just below 1") << 0 << 11 << largestBelowOne << 11;
    // The widest range of the rows, where a float has the least room: the pick must stay at 99999,
    // since 100000 would be one past the last position.
    QTest::newRow("a big table, r just below 1") << 0 << 99999 << largestBelowOne << 99999;
}

void TestGame::getRandomBounds()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(float, r);
    QFETCH(int, expected);

    ScriptedRandom random;
    random.queue(r);
    QCOMPARE(kodrevina::getRandom(random, min, max), expected);
}

void TestGame::getRandomReachesEveryValue()
{
    // The fixed seed makes every run draw the same numbers, so the result can't vary from run to
    // run.
    kodrevina::ClockRandom random(7u);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(kodrevina::getRandom(random, 8, 12));
        QCOMPARE(kodrevina::getRandom(random, 0, 0), 0);
    }
    // Comparing the whole set catches both a value that never came up and one outside 8 to 12.
    QCOMPARE(seen, (std::set<int>{8, 9, 10, 11, 12}));
}

void TestGame::clockRandomStaysInUnitRange()
{
    kodrevina::ClockRandom seeded(1u);
    kodrevina::ClockRandom fromClock = kodrevina::ClockRandom::seededFromClock();
    // Both sources go through the base class pointer, and the casts give the list one element
    // type. The clock-seeded one starts differently from run to run, the other repeats.
    for (kodrevina::RandomSource *random : {static_cast<kodrevina::RandomSource *>(&seeded),
                                            static_cast<kodrevina::RandomSource *>(&fromClock)}) {
        for (int i = 0; i < 100000; ++i) {
            const float value = random->next();
            // Nine digits are enough to tell any two floats apart, so a failure just below 1 isn't
            // printed as 1.
            QVERIFY2(value >= 0.0f && value < 1.0f, qPrintable(QString::number(double(value), 'g', 9)));
        }
    }
}

void TestGame::shuffleKeepsTheLetters()
{
    kodrevina::ClockRandom random(3u);
    const std::string original = "NEZABORAVNIK";
    // The array carries over from round to round, so a letter lost in one shuffle stays lost. The
    // word has two N and two A, which also shows up a repeated letter being dropped or doubled.
    SlotLetters letters = slotLettersOf(original);
    for (int round = 0; round < 200; ++round) {
        kodrevina::shuffleArray(random, letters);
        QCOMPARE(sorted(joined(letters)), sorted(original));
    }
}

void TestGame::shuffleDrawsFromTheWholeRange()
{
    // Every slot swaps with slot 0, which lies behind it from slot 1 on: a shuffle drawing
    // only from the slots still to visit could not make this.
    ScriptedRandom random;
    for (int i = 0; i < slotCount; ++i)
        random.queuePick(0, 0, slotCount - 1);

    SlotLetters letters = slotLettersOf("ABCDEFGHIJKL");
    kodrevina::shuffleArray(random, letters);
    // Slot 0 swaps with itself, slot 1 gives BACDEF..., slot 2 gives CABDEF..., and so on: each
    // swap brings the next letter to the front and leaves the former front letter in its place,
    // until L leads.
    QCOMPARE(joined(letters), std::string("LABCDEFGHIJK"));
    // Twelve draws for twelve slots: the first and the last slot draw as well.
    QCOMPARE(random.pending(), std::size_t(0));
}

void TestGame::fillerRejectsQWX()
{
    ScriptedRandom random;
    for (const char code : {'Q', 'W', 'X', 'Y'})
        random.queuePick(code, 'A', 'Z');
    // Q, W and X each cost a draw and are drawn again, so the fourth number decides. Turning a
    // rejected letter into another one would leave numbers pending.
    QCOMPARE(kodrevina::fillerLetter(random), 'Y');
    QCOMPARE(random.pending(), std::size_t(0));
}

void TestGame::fillerLettersOverManyDraws()
{
    kodrevina::ClockRandom random(11u);
    std::set<char> seen;
    for (int i = 0; i < 5000; ++i)
        seen.insert(kodrevina::fillerLetter(random));
    // The set is in alphabetical order, so it reads as one string: the 26 letters without Q, W and
    // X, all 23 of them reached.
    QCOMPARE(std::string(seen.begin(), seen.end()), std::string("ABCDEFGHIJKLMNOPRSTUVYZ"));
}

void TestGame::newGameSlots_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("fillers");
    QTest::addColumn<QByteArray>("letters");

    // Stored word and fillers must come to 12 letters together, as in 8 + 4, 9 + 3 and 10 + 2.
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
    Game game(words, random, &observer);
    game.newGame();

    QCOMPARE(joined(game.letters()), letters.toStdString());
    QCOMPARE(random.pending(), std::size_t(0)); // one draw per filler, none more
    // The slots hold capitals, but the computer's word keeps its stored spelling: kodrevina stays
    // in small letters.
    QCOMPARE(game.computerWord(), stored.toStdString());
    verifyFreshlyDrawn(game);
    QCOMPARE(game.message(), Message::none);
    QCOMPARE(observer.notifications(), std::size_t(1));
    QVERIFY(observer.saw(Change::newGame));
}

void TestGame::oneWordTableAlwaysYieldsIt()
{
    FakeWords words;
    // One word for each length from 8 to 12, in that order, so position 0 is the only valid one
    // whatever r is.
    for (const char *word : {"KOLIBRIC", "kodrevina", "QUIZWAXBOX", "RAZGLEDNICA", "NEZABORAVNIK"})
        words.add(word);
    ScriptedRandom random;
    Game game(words, random);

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
    // An earlier game's verdict still on the info line.
    g.reach(Phase::judged);
    g.newGame();
    g.reach(phase);
    QCOMPARE(g.game.phase(), phase);
    const Message message = g.game.message();
    // Without a message at this point, the later check that it survives the new game would prove
    // nothing.
    QVERIFY(message != Message::none);
    // Forgets the notifications of the setup, so that the count below covers the new game alone.
    g.observer.clear();

    g.newGame();

    verifyFreshlyDrawn(g.game);
    // The message keeps its own time: a new game neither clears nor restarts it.
    QCOMPARE(g.game.message(), message);
    // Several changes travel in a single notification, so an observer never gets the new phase and
    // the emptied answer separately.
    QCOMPARE(g.observer.notifications(), std::size_t(1));
    QVERIFY(g.observer.saw(Change::newGame));
    QVERIFY(g.observer.saw(Change::phase));
    QVERIFY(g.observer.saw(Change::answer));
    QVERIFY(!g.observer.saw(Change::message));
}

void TestGame::failedDrawLeavesTheGame()
{
    // The scripted words hold no word of 8 letters, so drawing one fails: the error reaches
    // the caller and the game in play stays as it was, unannounced.
    ScriptedGame g;
    g.reach(Phase::answering);
    // A copy of the letters, to be compared with the game's own after the failed draw.
    const SlotLetters letters = g.game.letters();
    g.observer.clear();

    g.random.queuePick(8, Game::minWordLength, slotCount);
    // Refused by the game itself, not left to the source's draw.
    try {
        g.game.newGame();
        QFAIL("a length without a word was drawn from");
    } catch (const kodrevina::NoWordError &error) {
        QCOMPARE(error.length(), 8);
    }

    QCOMPARE(g.game.phase(), Phase::answering);
    QCOMPARE(joined(g.game.letters()), joined(letters));
    // Word, letters, answer and clock must all survive, so a draw may not write to the game before
    // it has found its word.
    QCOMPARE(g.game.computerWord(), std::string("Nezaboravnik"));
    QCOMPARE(g.game.answer(), std::string("NE"));
    QCOMPARE(g.game.clockTicks(), 5);
    QCOMPARE(g.observer.notifications(), std::size_t(0));
}

void TestGame::refusalKeepsTheNote_data()
{
    using Kind = kodrevina::WordNote::Kind;
    QTest::addColumn<QStringList>("answers"); // judged in turn; "*" starts a new game first
    QTest::addColumn<bool>("refused");        // whether the last verdict leaves a refusal
    QTest::addColumn<QString>("word");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("asked");  // the words the source was asked about

    QTest::newRow("a form") << QStringList{"ZABORAVNIK"} << true << "ZABORAVNIK" << Kind::FormOf << "ZABORAVNI"
                            << QStringList{"ZABORAVNIK"};
    QTest::newRow("a name") << QStringList{"ZORAN"} << true << "ZORAN" << Kind::Name << "" << QStringList{"ZORAN"};
    QTest::newRow("unknown to the source") << QStringList{"BRAN"} << true << "BRAN" << Kind::Unknown << ""
                                           << QStringList{"BRAN"};
    // RANE has no entry in the notes of the test below, yet the refusal is still kept, with the
    // kind NoKnowledge.
    QTest::newRow("a source that keeps no notes on it") << QStringList{"RANE"} << true << "RANE" << Kind::NoKnowledge << ""
                                                        << QStringList{"RANE"};
    // Nothing to ask about: an accepted word, one too short to look up, one with a full stop.
    QTest::newRow("accepted") << QStringList{"ZABORAVNI"} << false << "" << Kind::NoKnowledge << "" << QStringList{};
    QTest::newRow("one letter") << QStringList{"Z"} << false << "" << Kind::NoKnowledge << "" << QStringList{};
    QTest::newRow("a full stop") << QStringList{"ZORAN."} << false << "" << Kind::NoKnowledge << "" << QStringList{};
    // The last verdict of the round counts, and a new game forgets it.
    QTest::newRow("refused, then accepted") << QStringList{"ZORAN", "NE"} << false << "" << Kind::NoKnowledge << ""
                                            << QStringList{"ZORAN"};
    QTest::newRow("accepted, then refused") << QStringList{"NE", "ZABORAVNIK"} << true << "ZABORAVNIK" << Kind::FormOf
                                            << "ZABORAVNI" << QStringList{"ZABORAVNIK"};
    // The new game drops the refusal, but the list of words asked about belongs to the source and
    // still holds ZORAN.
    QTest::newRow("refused, then a new game") << QStringList{"ZORAN", "*"} << false << "" << Kind::NoKnowledge << ""
                                              << QStringList{"ZORAN"};
}

void TestGame::refusalKeepsTheNote()
{
    using Kind = kodrevina::WordNote::Kind;
    QFETCH(QStringList, answers);
    QFETCH(bool, refused);
    QFETCH(QString, word);
    QFETCH(Kind, kind);
    QFETCH(QString, base);
    QFETCH(QStringList, asked);
    ScriptedGame g;
    g.words.notes = {{"ZABORAVNIK", {Kind::FormOf, "ZABORAVNI"}}, {"ZORAN", {Kind::Name, {}}}, {"BRAN", {Kind::Unknown, {}}}};
    g.revealAll();
    for (const QString &answer : answers) {
        if (answer == u'*') {
            g.newGame();
            continue;
        }
        // The text must be taken, or the submit below would not judge this row's answer.
        QVERIFY(g.game.setAnswer(answer.toStdString()));
        g.game.submitAnswer();
        // Only these two answers count as words here, so a row with another accepted word needs it
        // added to this condition.
        QCOMPARE(g.game.message(), answer == QLatin1String("ZABORAVNI") || answer == QLatin1String("NE") ? Message::accepted
                                                                                                         : Message::noSuchWord);
    }
    QStringList askedOf;
    for (const std::string &one : g.words.asked)
        askedOf << QString::fromStdString(one);
    // Compared in order and with repeats, so asking twice about one word fails as well.
    QCOMPARE(askedOf, asked);
    // A refusal is more than the message: "Z" and "ZORAN." both end in noSuchWord but leave none.
    QCOMPARE(g.game.refusal().has_value(), refused);
    // Without a refusal there is nothing to read, and the word, kind and base columns of such rows
    // are fillers that are not compared.
    if (!refused)
        return;
    QCOMPARE(g.game.refusal()->word, word.toStdString());
    QCOMPARE(g.game.refusal()->note.kind, kind);
    QCOMPARE(g.game.refusal()->note.base, base.toStdString());
}

// Runs the tests without creating an application object, so nothing here may rely on an event
// loop.
QTEST_APPLESS_MAIN(TestGame)
#include "test_game.moc"
