// Whole games, scripted so the slots read N E Z A B O R A V N I K (slot 0 to 11) and driven
// by calling the game's ticks: revealing, answering, judging, running out of time, and what
// the observer is told on the way.

#include "scripted.h"

#include <QtTest>

#include <functional>

using kodrevina::Change;
using kodrevina::Game;
using kodrevina::Message;
using kodrevina::Phase;
using kodrevina::slotCount;
using testing::ScriptedGame;

// Something done to a game in a row of cases.
using GameStep = std::function<void(ScriptedGame &)>;

// Plays scripted rounds through the game's public calls and checks phase, points, message, bar,
// answer and best words after them. Most tests are tables: a row names a starting phase or the
// texts typed, the test brings a fresh ScriptedGame there, takes one or more steps and compares
// the outcome. Steps travel through the tables as GameStep functions, which is why that type and
// the game's enums are declared as metatypes. No timer runs: flickers and clock ticks are direct
// calls, so every score can be worked out by hand as ten points a letter less the ticks on the
// bar.
Q_DECLARE_METATYPE(kodrevina::Phase)
Q_DECLARE_METATYPE(kodrevina::Message)
Q_DECLARE_METATYPE(kodrevina::Change)
Q_DECLARE_METATYPE(GameStep)
Q_DECLARE_METATYPE(kodrevina::Tries)

namespace QTest {
// Lets a failed QCOMPARE of two std::string values print both texts. It must stand before the
// first such comparison in the file, or the general template would already be in use there.
template <>
inline char *toString(const std::string &text)
{
    // QtTest releases the returned text with delete[], so it has to be a copy made by qstrdup and
    // not a pointer into the string.
    return qstrdup(text.c_str());
}
} // namespace QTest

namespace {

// The texts a box passes through while the keys are typed one by one: "NEZ" gives N, NE, NEZ.
QByteArrayList typedKeys(const QByteArray &keys)
{
    QByteArrayList texts;
    // Starts at 1, so the empty text is not among the steps; no keys at all give an empty list.
    // The count is in bytes.
    for (qsizetype i = 1; i <= keys.size(); ++i)
        texts << keys.left(i);
    return texts;
}

// Fills the column for a preparing step in rows that act straight from their starting phase.
const GameStep nothing = [](ScriptedGame &) {};

// The list's rows as "WORD points", with " computer" and " player" for the marks.
QStringList rowsOf(const std::vector<kodrevina::BestWord> &best)
{
    QStringList rows;
    for (const kodrevina::BestWord &word : best) {
        QString row = QStringLiteral("%1 %2").arg(QString::fromStdString(word.word)).arg(word.points);
        // The marks have a fixed order, so a word that is both the computer's and the player's
        // would read "WORD 120 computer player". Expected rows must follow it.
        if (word.computerWord)
            row += QStringLiteral(" computer");
        if (word.playerWord)
            row += QStringLiteral(" player");
        rows << row;
    }
    return rows;
}

// Draws NEZABORAVNIK and judges against it, but every lookup fails.
class FailingLookup final : public kodrevina::WordSource {
public:
    // Says there is one word of whatever length is asked, so drawing a round succeeds and the
    // failure is left to the lookup.
    int count(int) override { return 1; }
    std::string wordAt(int, int) override { return "Nezaboravnik"; }
    bool contains(std::string_view) override
    {
        // The type matters: failedLookup catches this one and compares its text, to see that the
        // game passes the error on as it was thrown.
        throw kodrevina::WordSourceError("Recnik ne odgovara.");
    }
    void visitWords(const std::function<void(std::string_view, std::size_t)> &visit) override { visit("Nezaboravnik", 12); }
};

} // namespace

// The class has no fields and no set-up slots. Every test builds its own game, so tests and rows
// can run alone or in any order.
class TestPlay : public QObject {
    Q_OBJECT

private slots:
    void revealAllTwelve();

    void bestWordsOnlyOnceTheRoundIsOver_data();
    void bestWordsOnlyOnceTheRoundIsOver();
    void bestWordsScoreAsTheGame_data();
    void bestWordsScoreAsTheGame();

    void scoring_data();
    void scoring();
    void wordAfterShortEnter_data();
    void wordAfterShortEnter();
    void longTextIsNoWord_data();
    void longTextIsNoWord();
    void failedLookup();
    void timeOut();
    void phases_data();
    void phases();

    void answers_data();
    void answers();
    void answerOnlyWhileOpen_data();
    void answerOnlyWhileOpen();

    void observerHearsWhatChanged_data();
    void observerHearsWhatChanged();
};

// Thirteen presses take a round from drawn to answering: one Start, then one Stop for each of the
// twelve slots. The loop checks what all slots show before and after each Stop.
void TestPlay::revealAllTwelve()
{
    ScriptedGame g;
    g.game.startStop();
    QCOMPARE(g.game.phase(), Phase::revealing);
    QCOMPARE(g.game.revealed(), 0);

    for (int pos = 0; pos < slotCount; ++pos) {
        for (int t = 0; t < 20; ++t) {
            g.game.flicker();
            // The slot being revealed flickers through filler letters, never Q, W or X.
            const char flicker = g.game.slotShows(pos);
            // The range check comes first in meaning too: a slot that shows nothing returns '\0',
            // which fails here and is not taken for a letter.
            QVERIFY2(flicker >= 'A' && flicker <= 'Z' && flicker != 'Q' && flicker != 'W' && flicker != 'X',
                     qPrintable(QStringLiteral("slot %1 flickers %2").arg(pos).arg(int(flicker))));
        }
        // Revealed slots show their letters, the rest nothing.
        for (int i = 0; i < slotCount; ++i) {
            // The slot at pos is left out on purpose: it is still flickering, and what it shows
            // was checked in the loop above.
            if (i < pos)
                QCOMPARE(g.game.slotShows(i), g.game.letters()[i]);
            else if (i > pos)
                QCOMPARE(g.game.slotShows(i), '\0');
        }
        // From the second slot on, the N of slot 0 is already visible, and an answer holding it is
        // still refused: the phase decides, not the letters shown.
        QVERIFY(!g.game.canHoldAnswer("N"));
        g.game.startStop();
        // Stop shows the hidden letter, whatever the flicker showed last.
        QCOMPARE(g.game.slotShows(pos), g.game.letters()[pos]);
    }

    QCOMPARE(g.game.phase(), Phase::answering);
    QCOMPARE(g.game.revealed(), slotCount);
    // Forgets what the reveal reported, so that the count below belongs to the late flicker alone.
    g.observer.clear();
    g.game.flicker(); // a tick that was already on its way
    QCOMPARE(g.observer.notifications(), std::size_t(0));
    for (int i = 0; i < slotCount; ++i)
        QCOMPARE(g.game.slotShows(i), g.game.letters()[i]);
    QVERIFY(g.game.canHoldAnswer("N"));
}

// Points are ten a letter less the ticks on the bar: 9 letters at 35 give 90 - 35 = 55. A text
// that was looked up empties the bar, so a second Enter on the same word scores 90 - 0 = 90.
void TestPlay::scoring_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("points");
    QTest::addColumn<Message>("message");
    QTest::addColumn<bool>("barKept");
    QTest::addColumn<int>("pointsAgain"); // a second Enter right after

    QTest::newRow("12 letters at 0") << QByteArray("NEZABORAVNIK") << 0 << 120 << Message::accepted << false << 120;
    QTest::newRow("9 letters at 35") << QByteArray("ZABORAVNI") << 35 << 55 << Message::accepted << false << 90;
    // The score has no floor at zero: 20 - 25 = -5.
    QTest::newRow("2 letters at 25") << QByteArray("NE") << 25 << -5 << Message::accepted << false << 20;
    // ZEBRA can be spelled from the slots, so it goes into the box and is refused only by the
    // lookup.
    QTest::newRow("not a word") << QByteArray("ZEBRA") << 10 << 0 << Message::noSuchWord << false << 0;
    // Texts of fewer than two characters are refused without emptying the bar, so barKept is true
    // here and in the next row.
    QTest::newRow("empty") << QByteArray("") << 10 << 0 << Message::noSuchWord << true << 0;
    QTest::newRow("one character") << QByteArray("N") << 10 << 0 << Message::noSuchWord << true << 0;
}

void TestPlay::scoring()
{
    QFETCH(QByteArray, typed);
    QFETCH(int, ticks);
    QFETCH(int, points);
    QFETCH(Message, message);
    QFETCH(bool, barKept);
    QFETCH(int, pointsAgain);

    ScriptedGame g;
    g.revealAll();
    // Checks that the whole text went in; a row with letters the slots cannot hold stops here and
    // not at a puzzling score.
    QCOMPARE(g.type(typed.toStdString()), int(typed.size()));
    g.tick(ticks);
    QCOMPARE(g.game.barTicks(), ticks);

    g.game.submitAnswer();
    QCOMPARE(g.game.phase(), Phase::judged);
    QCOMPARE(g.game.points(), points);
    QCOMPARE(g.game.message(), message);
    // The stored word is "Nezaboravnik": a verdict shows it upper-cased.
    QCOMPARE(g.game.shownComputerWord(), std::string("NEZABORAVNIK"));
    // Read before the second Enter, because this value is what that Enter is scored with.
    QCOMPARE(g.game.barTicks(), barKept ? ticks : 0);

    // Judged again with the bar as it now stands.
    g.game.submitAnswer();
    QCOMPARE(g.game.points(), pointsAgain);
}

// The points are those of the second text at the ticks where the clock stopped: NE at 10 gives 20
// - 10 = 10, and ZABORAVNI at 35 gives 90 - 35 = 55.
void TestPlay::wordAfterShortEnter_data()
{
    QTest::addColumn<QByteArray>("first"); // judged first, too short to look up
    QTest::addColumn<int>("enters");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("points");

    QTest::newRow("Enter on nothing, then NE at 10") << QByteArray("") << 1 << QByteArray("NE") << 10 << 10;
    QTest::newRow("Enter on N, then NE at 10") << QByteArray("N") << 1 << QByteArray("NE") << 10 << 10;
    QTest::newRow("two Enters on nothing, then ZABORAVNI at 35")
        << QByteArray("") << 2 << QByteArray("ZABORAVNI") << 35 << 55;
}

void TestPlay::wordAfterShortEnter()
{
    // Too short a text is judged without emptying the bar, and the clock stops there: the
    // word that follows loses the ticks that stood when the clock stopped.
    QFETCH(QByteArray, first);
    QFETCH(int, enters);
    QFETCH(QByteArray, word);
    QFETCH(int, ticks);
    QFETCH(int, points);

    ScriptedGame g;
    g.revealAll();
    QVERIFY(g.game.setAnswer(first.toStdString()));
    g.tick(ticks);
    // Repeated short texts must neither empty the bar nor move it, so the row with two Enters
    // scores as if there had been one.
    for (int i = 0; i < enters; ++i)
        g.game.submitAnswer();
    QCOMPARE(g.game.points(), 0);
    QCOMPARE(g.game.message(), Message::noSuchWord);
    // Were these seven ticks counted, NE at 10 would score 20 - 17 = 3 instead of 10.
    g.tick(7); // the clock no longer runs

    QVERIFY(g.game.setAnswer(word.toStdString()));
    g.game.submitAnswer();
    QCOMPARE(g.game.message(), Message::accepted);
    QCOMPARE(g.game.points(), points);
    // The accepted word empties the bar that the short text had left standing.
    QCOMPARE(g.game.barTicks(), 0);
}

// All three use the twelve letters once and add full stops, which take no slot. So the box accepts
// them, up to its limit of 15 characters, and length alone rules them out as words.
void TestPlay::longTextIsNoWord_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::newRow("13 characters") << QByteArray("NEZABORAVNIK.");
    QTest::newRow("14 characters") << QByteArray("NEZ.ABORAV.NIK");
    QTest::newRow("15 characters") << QByteArray("NEZABORAVNIK...");
}

void TestPlay::longTextIsNoWord()
{
    QFETCH(QByteArray, typed);

    ScriptedGame g;
    g.revealAll();
    QCOMPARE(g.type(typed.toStdString()), int(typed.size()));
    g.tick(10);
    // Taken just before Enter, so that lookups made earlier do not count and the comparison covers
    // the verdict alone.
    const int lookups = g.words.lookups;

    g.game.submitAnswer();
    QCOMPARE(g.words.lookups, lookups); // longer than any word: not looked up
    QCOMPARE(g.game.message(), Message::noSuchWord);
    QCOMPARE(g.game.points(), 0);
    // Unlike a text that is too short, one that is too long empties the bar.
    QCOMPARE(g.game.barTicks(), 0);
    QCOMPARE(g.game.shownComputerWord(), std::string("NEZABORAVNIK"));
    QCOMPARE(g.game.phase(), Phase::judged);
}

void TestPlay::failedLookup()
{
    // The verdict's lookup failing reaches the caller, with the player's text; a text too
    // short or too long to look up is judged all the same.
    FailingLookup words;
    testing::ScriptedRandom random;
    // The draws must be queued before newGame asks for them.
    testing::queueNewGame(random, slotCount, 0, 1);
    Game game(words, random);
    game.newGame();
    // One call more than there are slots: the first is Start, the other twelve are Stops.
    for (int i = 0; i <= slotCount; ++i)
        game.startStop();

    // Fifteen characters are refused by length. If the game looked them up, FailingLookup would
    // throw here, outside the try, and the test would fail.
    QVERIFY(game.setAnswer("NEZABORAVNIK..."));
    game.submitAnswer();
    QCOMPARE(game.message(), Message::noSuchWord);

    // Two letters are the shortest text that is looked up, so this Enter does reach the failing
    // source.
    QVERIFY(game.setAnswer("NE"));
    try {
        game.submitAnswer();
        // Reached only if submitAnswer returned normally. QFAIL records the failure and leaves the
        // test.
        QFAIL("the failed lookup was not reported");
    } catch (const kodrevina::WordSourceError &error) {
        QCOMPARE(std::string(error.what()), std::string("Recnik ne odgovara."));
    }
}

// Walks the clock to 30, 59 and 60 ticks. The 59th must leave the round open and the 60th must end
// it, which pins down the limit from both sides.
void TestPlay::timeOut()
{
    ScriptedGame g;
    g.revealAll();
    g.type("NEZ");

    g.tick(30);
    QCOMPARE(g.game.barTicks(), Game::answerTicks / 2);
    g.tick(29);
    QCOMPARE(g.game.phase(), Phase::answering);
    QCOMPARE(g.game.clockTicks(), 59);
    // The computer's word stays hidden while the player can still answer.
    QCOMPARE(g.game.shownComputerWord(), std::string());

    g.tick(1);
    QCOMPARE(g.game.phase(), Phase::timedOut);
    QCOMPARE(g.game.shownComputerWord(), std::string("Nezaboravnik")); // as stored, not upper-cased
    QCOMPARE(g.game.message(), Message::timeUp);
    // Clock and bar part here: the clock goes back to 0 while the bar keeps its 60, so neither can
    // stand in for the other.
    QCOMPARE(g.game.clockTicks(), 0);
    QCOMPARE(g.game.barTicks(), Game::answerTicks); // the bar stays full
    QCOMPARE(g.game.points(), 0);

    // The answer is closed: edits and Enter change nothing, the clock stays stopped.
    QVERIFY(!g.game.setAnswer("NEZA"));
    // Even clearing the box is refused, so the text stays as it was when the time ran out.
    QVERIFY(!g.game.setAnswer(""));
    g.game.submitAnswer();
    g.tick(3);
    QCOMPARE(g.game.answer(), std::string("NEZ"));
    QCOMPARE(g.game.shownComputerWord(), std::string("Nezaboravnik"));
    QCOMPARE(g.game.message(), Message::timeUp);
    QCOMPARE(g.game.points(), 0);
    QCOMPARE(g.game.barTicks(), Game::answerTicks);
    QCOMPARE(g.game.clockTicks(), 0);

    // Taking the message away is still allowed after the round has ended.
    g.game.clearMessage();
    QCOMPARE(g.game.message(), Message::none);
}

void TestPlay::phases_data()
{
    QTest::addColumn<Phase>("from");
    QTest::addColumn<GameStep>("step");
    QTest::addColumn<Phase>("to");

    const GameStep stop = [](ScriptedGame &g) { g.game.startStop(); };
    const GameStep enter = [](ScriptedGame &g) { g.game.submitAnswer(); };
    const GameStep newGame = [](ScriptedGame &g) { g.newGame(); };

    QTest::newRow("drawn, Start") << Phase::drawn << stop << Phase::revealing;
    QTest::newRow("drawn, Enter") << Phase::drawn << enter << Phase::drawn;
    QTest::newRow("revealing, one Stop") << Phase::revealing << stop << Phase::revealing;
    // Also shows that the starting phase has no slot stopped yet: exactly twelve Stops lead on to
    // answering.
    QTest::newRow("revealing, twelve Stops")
        << Phase::revealing << GameStep([](ScriptedGame &g) {
               for (int i = 0; i < slotCount; ++i)
                   g.game.startStop();
           })
        << Phase::answering;
    QTest::newRow("revealing, Enter") << Phase::revealing << enter << Phase::revealing;
    QTest::newRow("answering, Enter") << Phase::answering << enter << Phase::judged;
    QTest::newRow("answering, Start/Stop") << Phase::answering << stop << Phase::answering;
    // The ticks still to go are worked out from the clock, since the starting state may have used
    // some: with 5 gone, 60 - 5 = 55 remain.
    QTest::newRow("answering, the last tick")
        << Phase::answering
        << GameStep([](ScriptedGame &g) { g.tick(Game::answerTicks - g.game.clockTicks()); }) << Phase::timedOut;
    QTest::newRow("judged, Enter") << Phase::judged << enter << Phase::judged;
    QTest::newRow("judged, Start/Stop") << Phase::judged << stop << Phase::judged;
    // As many ticks as a full round allows must not turn a judged round into a timed-out one: the
    // verdict has stopped the clock.
    QTest::newRow("judged, sixty ticks") << Phase::judged << GameStep([](ScriptedGame &g) { g.tick(Game::answerTicks); })
                                         << Phase::judged;
    QTest::newRow("timed out, Enter") << Phase::timedOut << enter << Phase::timedOut;
    QTest::newRow("timed out, Start/Stop") << Phase::timedOut << stop << Phase::timedOut;

    // Adds a row for each of the five phases: a new game can be started from any of them and leads
    // to drawn.
    for (const auto &[name, phase] : {std::pair{"drawn", Phase::drawn}, std::pair{"revealing", Phase::revealing},
                                      std::pair{"answering", Phase::answering}, std::pair{"judged", Phase::judged},
                                      std::pair{"timed out", Phase::timedOut}})
        QTest::addRow("%s, new game", name) << phase << newGame << Phase::drawn;
}

void TestPlay::phases()
{
    QFETCH(Phase, from);
    QFETCH(GameStep, step);
    QFETCH(Phase, to);

    ScriptedGame g;
    g.reach(from);
    // Makes sure of the start first, so that a wrong starting phase is not blamed on the step.
    QCOMPARE(g.game.phase(), from);
    step(g);
    QCOMPARE(g.game.phase(), to);
}

void TestPlay::answers_data()
{
    // The box's texts: each of held went in, in turn; then the box offers the next text, as
    // a key, Backspace, Delete, typing over a selection or a paste makes it.
    QTest::addColumn<QByteArrayList>("held");
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<bool>("taken");

    // The held texts are the prefixes of typed, and the offered one is typed with ch added. As ch
    // is a QByteArray, a NUL byte is added like any other.
    const auto key = [](const char *name, const char *typed, const QByteArray &ch, bool taken) {
        QTest::newRow(name) << typedKeys(typed) << QByteArray(typed) + ch << taken;
    };
    // The slots hold N twice (0 and 9) and A twice (3 and 7); the other eight letters have one
    // slot each. The rows below rest on these counts.
    key("second N: two slots hold it", "N", "N", true);
    key("third N refused", "NN", "N", false);
    key("second E refused: one slot holds it", "E", "E", false);
    key("letter in no slot", "", "Q", false);
    key("small letter: the game takes capitals", "", "n", false);
    key("full stop takes no slot", "NEZABORAVNIK", ".", true);
    key("letter after a full stop", "A.", "A", true);
    // Eleven letters and three full stops make 14, so the K is the 15th character and still fits.
    key("15th character goes in", "NEZABORAVNI...", "K", true);
    key("full stop over the limit", "NEZABORAVNIK...", ".", false);
    key("letter over the limit", "NEZABORAVN.....", "I", false);
    // Includes the direct neighbours of A to Z and a to z, where a range check that is off by one
    // would show. The NUL is built with a length, because a literal would end before it.
    const std::pair<const char *, QByteArray> neverLetters[] = {
        {"digit", "7"},          {"space", " "},          {"comma", ","},         {"@, just before A", "@"},
        {"[, just after Z", "["}, {"`, just before a", "`"}, {"{, just after z", "{"}, {"code 127", "\x7f"},
        {"NUL", QByteArray(1, '\0')}, {"Tab", "\t"},      {"byte 0x80", "\x80"},  {"byte 0xFF", "\xff"},
        {"c with caron, UTF-8", "\xc4\x8d"},
    };
    for (const auto &[name, ch] : neverLetters)
        QTest::addRow("%s refused", name) << typedKeys("N") << QByteArray("N") + ch << false;

    // For changes that are not one key added at the end: the row gives the whole new text, just as
    // the box would offer it.
    const auto edit = [](const char *name, const QByteArrayList &held, const char *offered, bool taken) {
        QTest::newRow(name) << held << QByteArray(offered) << taken;
    };
    // Fails if a letter taken out does not give its slot back: both A slots have been used once by
    // then.
    edit("a letter Backspace took out goes in again", {"A", "AA", "A"}, "AA", true);
    edit("Delete in the middle", typedKeys("NEK"), "NK", true);
    edit("typing in front", typedKeys("AK"), "NAK", true);
    // The offered text equals the held one. Its letters must be counted afresh: added to those
    // already held they would need four N, and there are two.
    edit("the N typed over a selected N", typedKeys("NN"), "NN", true);
    edit("a K over a selected N: the one K is in use", typedKeys("NEZABORAVNIK"), "KEZABORAVNIK", false);
    edit("an N over the selected Z: a third N", typedKeys("NEZABORAVNIK"), "NENABORAVNIK", false);
    // The box is full with 11 + 4 = 15 characters. The K replaces a full stop, so the length stays
    // 15 and the edit goes in.
    edit("typing over a selection in a full box", typedKeys("NEZABORAVNI...."), "NEZABORAVNI...K", true);
    edit("paste of the whole word", {}, "NEZABORAVNIK", true);
    edit("paste with full stops", {}, "NE...", true);
    edit("paste replacing the text", typedKeys("AK"), "KA", true);
    edit("emptied", typedKeys("NE"), "", true);
    edit("paste of more E than the slots hold", typedKeys("NE"), "NEE", false);
    // The letters all have slots; the refusal comes from 12 + 4 = 16 characters.
    edit("paste of 16 characters", typedKeys("NE"), "NEZABORAVNIK....", false);
}

void TestPlay::answers()
{
    QFETCH(QByteArrayList, held);
    QFETCH(QByteArray, offered);
    QFETCH(bool, taken);

    ScriptedGame g;
    g.revealAll();
    // Each step on the way must be taken, so that a refusal below is due to the offered text and
    // not to a start that was never reached.
    for (const QByteArray &text : held)
        QVERIFY2(g.game.setAnswer(text.toStdString()), text.constData());
    const std::string before = g.game.answer();
    g.observer.clear();

    // Asked before the edit is made: the question and the edit must agree, and asking must change
    // nothing.
    QCOMPARE(g.game.canHoldAnswer(offered.toStdString()), taken);
    QCOMPARE(g.game.setAnswer(offered.toStdString()), taken);
    // A refused text leaves the old answer whole; no part of the new one goes in.
    QCOMPARE(g.game.answer(), taken ? offered.toStdString() : before);
    // The box already shows the player's edit: the game does not hand it back.
    QCOMPARE(g.observer.notifications(), std::size_t(0));
}

// A judged round counts as open, since another try may follow, until it is closed. Only answering
// and judged take text.
void TestPlay::answerOnlyWhileOpen_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<bool>("closed"); // the round closed (its best words shown) first
    QTest::addColumn<bool>("open");
    QTest::newRow("drawn") << Phase::drawn << false << false;
    QTest::newRow("revealing") << Phase::revealing << false << false;
    QTest::newRow("answering") << Phase::answering << false << true;
    QTest::newRow("judged") << Phase::judged << false << true;
    QTest::newRow("timed out") << Phase::timedOut << false << false;
    // Closing is refused while the round is on, and ends a judged round for good.
    QTest::newRow("answering, closed") << Phase::answering << true << true;
    QTest::newRow("judged, closed") << Phase::judged << true << false;
    QTest::newRow("timed out, closed") << Phase::timedOut << true << false;
}

void TestPlay::answerOnlyWhileOpen()
{
    QFETCH(Phase, phase);
    QFETCH(bool, closed);
    QFETCH(bool, open);

    ScriptedGame g;
    g.reach(phase);
    if (closed) {
        // Closing succeeds exactly when the round is over. For the answering row both sides are
        // false, and the next line checks that the round was left unclosed.
        QCOMPARE(g.game.closeRound(), g.game.roundOver());
        QCOMPARE(g.game.roundClosed(), g.game.roundOver());
    }
    QCOMPARE(g.game.takesAnswers(), open);
    const std::string before = g.game.answer();
    const int points = g.game.points();
    const Message message = g.game.message();

    // NEZ can be spelled from the slots and is short enough, so a refusal here can come only from
    // the state of the round.
    QCOMPARE(g.game.canHoldAnswer("NEZ"), open);
    QCOMPARE(g.game.setAnswer("NEZ"), open);
    QCOMPARE(g.game.answer(), open ? std::string("NEZ") : before);
    // The rest is for closed answers: where the answer is open, Enter would rightly give a
    // verdict.
    if (open)
        return;
    // Enter judges nothing while the answer is closed.
    g.observer.clear();
    g.game.submitAnswer();
    QCOMPARE(g.game.phase(), phase);
    QCOMPARE(g.game.points(), points);
    QCOMPARE(g.game.message(), message);
    QCOMPARE(g.observer.notifications(), std::size_t(0));
}

void TestPlay::observerHearsWhatChanged_data()
{
    QTest::addColumn<Phase>("from");
    QTest::addColumn<GameStep>("before"); // not listened to
    QTest::addColumn<GameStep>("action");
    QTest::addColumn<Change>("changes"); // all named in one notification; none: no notification

    const GameStep stop = [](ScriptedGame &g) { g.game.startStop(); };
    const GameStep flicker = [](ScriptedGame &g) { g.game.flicker(); };
    const GameStep tick = [](ScriptedGame &g) { g.game.clockTick(); };
    const GameStep enter = [](ScriptedGame &g) { g.game.submitAnswer(); };
    const GameStep clear = [](ScriptedGame &g) { g.game.clearMessage(); };
    // What a verdict reports in every case. The bar is left out because a text too short to look
    // up keeps it; rows with a looked-up word add it.
    const Change verdict = Change::phase | Change::points | Change::computerWord | Change::message;

    QTest::newRow("a new game") << Phase::answering << nothing << GameStep([](ScriptedGame &g) { g.newGame(); })
                                << (Change::newGame | Change::phase | Change::shownLetters | Change::answer | Change::bar
                                    | Change::points | Change::computerWord);
    QTest::newRow("Start") << Phase::drawn << nothing << stop << Change::phase;
    QTest::newRow("a Stop") << Phase::revealing << nothing << stop << Change::shownLetters;
    // The count starts at 1, so eleven Stops go unheard and the action is the twelfth, which
    // reports the last letter and the new phase together.
    QTest::newRow("the twelfth Stop") << Phase::revealing << GameStep([](ScriptedGame &g) {
        for (int i = 1; i < slotCount; ++i)
            g.game.startStop();
    }) << stop << (Change::shownLetters | Change::phase);
    QTest::newRow("a flicker") << Phase::revealing << nothing << flicker << Change::shownLetters;
    QTest::newRow("a clock tick") << Phase::answering << nothing << tick << Change::bar;
    // Leaves the clock at 59 whatever it stood at: from 5 ticks it adds 60 - 1 - 5 = 54. The
    // action is then the tick that ends the round.
    QTest::newRow("the last tick") << Phase::answering
                                   << GameStep([](ScriptedGame &g) { g.tick(Game::answerTicks - 1 - g.game.clockTicks()); })
                                   << tick << (Change::bar | Change::phase | Change::computerWord | Change::message);
    QTest::newRow("Enter on a word") << Phase::answering << nothing << enter << (verdict | Change::bar);
    // A single letter is judged without a lookup and the bar stays, so the expected changes are
    // the verdict's without the bar.
    QTest::newRow("Enter on one letter") << Phase::answering
                                         << GameStep([](ScriptedGame &g) { g.game.setAnswer("N"); }) << enter << verdict;
    // The same message again is shown afresh, so its time starts over.
    QTest::newRow("Enter again") << Phase::judged << nothing << enter
                                 << (Change::points | Change::computerWord | Change::message | Change::bar);
    QTest::newRow("the message's time ran out") << Phase::judged << nothing << clear << Change::message;

    QTest::newRow("an edit of the answer") << Phase::answering << nothing
                                           << GameStep([](ScriptedGame &g) { g.game.setAnswer("NEZ"); }) << Change::none;
    // NEE needs a second E. The refusal is told by the return value alone; the observer hears
    // nothing.
    QTest::newRow("a refused edit") << Phase::answering << nothing
                                    << GameStep([](ScriptedGame &g) { g.game.setAnswer("NEE"); }) << Change::none;
    QTest::newRow("a flicker before Start") << Phase::drawn << nothing << flicker << Change::none;
    QTest::newRow("a flicker while answering") << Phase::answering << nothing << flicker << Change::none;
    QTest::newRow("Start/Stop while answering") << Phase::answering << nothing << stop << Change::none;
    QTest::newRow("a tick while revealing") << Phase::revealing << nothing << tick << Change::none;
    QTest::newRow("a tick after the verdict") << Phase::judged << nothing << tick << Change::none;
    QTest::newRow("Enter after the time ran out") << Phase::timedOut << nothing << enter << Change::none;
    const GameStep close = [](ScriptedGame &g) { g.game.closeRound(); };
    QTest::newRow("closing a judged round") << Phase::judged << nothing << close << Change::phase;
    QTest::newRow("closing a timed-out round") << Phase::timedOut << nothing << close << Change::phase;
    // Closing works once: the second call finds the round closed and reports nothing.
    QTest::newRow("closing it again") << Phase::judged << close << close << Change::none;
    QTest::newRow("closing while answering") << Phase::answering << nothing << close << Change::none;
    QTest::newRow("Enter after closing") << Phase::judged << close << enter << Change::none;
}

void TestPlay::observerHearsWhatChanged()
{
    QFETCH(Phase, from);
    QFETCH(GameStep, before);
    QFETCH(GameStep, action);
    QFETCH(Change, changes);

    ScriptedGame g;
    g.reach(from);
    before(g);
    // Cleared after the preparing step, so only the action is listened to.
    g.observer.clear();
    action(g);

    if (changes == Change::none) {
        QCOMPARE(g.observer.notifications(), std::size_t(0));
        return;
    }
    // Exactly one: changes that belong together must arrive in a single call, so that the observer
    // does not see a state half changed.
    QCOMPARE(g.observer.notifications(), std::size_t(1));
    // Tries the flags one by one, doubling the bit. This relies on each being a single bit and on
    // computerWord being the highest; a flag added above it would need a new upper bound here.
    for (unsigned bit = 1; bit <= unsigned(Change::computerWord); bit <<= 1) {
        if (kodrevina::has(changes, Change(bit)))
            QVERIFY2(g.observer.saw(Change(bit)), qPrintable(QStringLiteral("change 0x%1 not named").arg(bit, 0, 16)));
    }
}

void TestPlay::bestWordsOnlyOnceTheRoundIsOver_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<QStringList>("words");
    // Answering: NE typed, five ticks gone; judged: NE accepted at 5 s; timed out: at 60 s.
    QTest::newRow("drawn") << Phase::drawn << QStringList();
    QTest::newRow("revealing") << Phase::revealing << QStringList();
    QTest::newRow("answering") << Phase::answering << QStringList();
    // Scored at the 5 ticks of the verdict: 120 - 5, 90 - 5 and 20 - 5. The order is from most
    // points to fewest.
    QTest::newRow("judged") << Phase::judged
                            << QStringList{"NEZABORAVNIK 115 computer", "ZABORAVNI 85", "NE 15 player"};
    // Scored at the full 60 ticks, so NE comes to 20 - 60 = -40. It is not marked as the player's,
    // as no verdict accepted it.
    QTest::newRow("timed out") << Phase::timedOut << QStringList{"NEZABORAVNIK 60 computer", "ZABORAVNI 30", "NE -40"};
}

void TestPlay::bestWordsOnlyOnceTheRoundIsOver()
{
    QFETCH(Phase, phase);
    QFETCH(QStringList, words);
    ScriptedGame g;
    // A word that must not be listed: no slot holds a U or a C.
    g.words.add("kuca");
    g.reach(phase);
    // Not while answers are still judged: a judged round takes more until it is closed.
    QVERIFY(!g.game.bestWords());
    // An empty expected list means the round cannot be closed in that phase, so the one column
    // serves both checks.
    QCOMPARE(g.game.closeRound(), !words.isEmpty());
    const auto best = g.game.bestWords();
    // A round that is not over gives no value at all, which is different from a list without
    // words.
    QCOMPARE(best.has_value(), !words.isEmpty());
    if (!best)
        return;
    QCOMPARE(rowsOf(*best), words);
}

// Each row's points are what its word would have scored at the verdict that stands, and the
// player's row, when there is one, shows the game's points: after a later try too, whose
// bar the verdict before had emptied.
void TestPlay::bestWordsScoreAsTheGame_data()
{
    QTest::addColumn<kodrevina::Tries>("tries");
    // Each step a number of clock ticks, or a text typed and entered.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("rows");

    using kodrevina::Tries;
    // Seven ticks on the bar: 120 - 7, 90 - 7 and 20 - 7.
    const QStringList atSeven = {"NEZABORAVNIK 113 computer", "ZABORAVNI 83 player", "NE 13"};
    const QStringList atZero = {"NEZABORAVNIK 120 computer", "ZABORAVNI 90 player", "NE 20"};
    QTest::newRow("accepted at once") << Tries::untilClosed << QStringList{"7", "ZABORAVNI"} << 83 << atSeven;
    // NE is accepted at 7 and empties the bar, so ZABORAVNI is judged at 0 and scores 90. The
    // whole list must follow that last verdict.
    QTest::newRow("a later try") << Tries::untilClosed << QStringList{"7", "NE", "ZABORAVNI"} << 90 << atZero;
    // A refused word that was looked up empties the bar too, so the next one is again judged at 0.
    QTest::newRow("after a refusal") << Tries::untilClosed << QStringList{"7", "NEZ", "ZABORAVNI"} << 90 << atZero;
    QTest::newRow("after Enter on one letter, the bar kept")
        << Tries::untilClosed << QStringList{"7", "N", "ZABORAVNI"} << 83 << atSeven;
    // The word before no longer stands: it is not the player's.
    QTest::newRow("accepted, then a refusal") << Tries::untilClosed << QStringList{"7", "ZABORAVNI", "NEZ"} << 0
                                              << QStringList{"NEZABORAVNIK 120 computer", "ZABORAVNI 90", "NE 20"};
    QTest::newRow("time ran out") << Tries::untilClosed << QStringList{"60"} << 0
                                  << QStringList{"NEZABORAVNIK 60 computer", "ZABORAVNI 30", "NE -40"};
    // With one try the first verdict stands: NE is not taken, and both the points and the list
    // stay at 7 ticks.
    QTest::newRow("one try, accepted") << Tries::one << QStringList{"7", "ZABORAVNI", "NE"} << 83 << atSeven;
    // The refusal scores 0, but the list still uses the 7 ticks at which the one try was judged.
    QTest::newRow("one try, refused") << Tries::one << QStringList{"7", "NEZ", "ZABORAVNI"} << 0
                                      << QStringList{"NEZABORAVNIK 113 computer", "ZABORAVNI 83", "NE 13"};
}

void TestPlay::bestWordsScoreAsTheGame()
{
    QFETCH(kodrevina::Tries, tries);
    QFETCH(QStringList, steps);
    QFETCH(int, points);
    QFETCH(QStringList, rows);

    ScriptedGame g;
    // The game is drawn a second time to set the number of tries, and that draw needs its own
    // queued values.
    testing::queueNewGame(g.random, slotCount, 0, 1);
    g.game.newGame(g.random, tries);
    g.revealAll();
    for (const QString &step : steps) {
        bool ticks = false;
        // The flag decides, not the number, so a step "0" would count as ticks too. Steps that are
        // no number are typed as text.
        if (const int count = step.toInt(&ticks); ticks) {
            g.tick(count);
            continue;
        }
        // The result is not checked, because in the one-try rows the second text is meant to be
        // refused and the Enter after it to do nothing.
        g.game.setAnswer(step.toStdString());
        g.game.submitAnswer();
    }
    // Needed before the list can be asked for; every row must have ended in a verdict or in a
    // timeout by now.
    QVERIFY(g.game.closeRound());
    QCOMPARE(g.game.points(), points);
    const auto best = g.game.bestWords();
    QVERIFY(best);
    QCOMPARE(rowsOf(*best), rows);
}

// Runs without an application object: the tests call the ticks themselves and need no event loop.
QTEST_APPLESS_MAIN(TestPlay)
#include "test_play.moc"
