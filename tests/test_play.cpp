// Whole games, scripted so the slots read N E Z A B O R A V N I K (slot 0 to 11) and driven
// by calling the game's ticks: revealing, typing, judging, running out of time.

#include "scripted.h"

#include <QtTest>

#include <functional>
#include <optional>

using kodrevina::Controls;
using kodrevina::FocusTarget;
using kodrevina::Game;
using kodrevina::GameTimer;
using kodrevina::Phase;
using kodrevina::phaseOf;
using kodrevina::slotCount;
using testing::RecordingObserver;
using testing::ScriptedGame;

// Something done to a game in a row of cases.
using GameStep = std::function<void(ScriptedGame &)>;
using BoxEdit = std::function<void(Game &)>;

Q_DECLARE_METATYPE(kodrevina::Phase)
Q_DECLARE_METATYPE(GameStep)
Q_DECLARE_METATYPE(BoxEdit)

namespace QTest {
template <>
inline char *toString(const std::string &text)
{
    return qstrdup(text.c_str());
}
} // namespace QTest

namespace {

constexpr float fullBar = float(ScriptedGame::trackWidth);
const QByteArray allSlots = ":0:1:2:3:4:5:6:7:8:9:10:11:";

using Switch = RecordingObserver::Switch;
constexpr int backspace = 8;

} // namespace

class TestPlay : public QObject {
    Q_OBJECT

private slots:
    void revealAllTwelve();

    void scoring_data();
    void scoring();
    void timeOut();
    void phases_data();
    void phases();

    void keyFilter_data();
    void keyFilter();
    void editing_data();
    void editing();
    void longTextIsNoWord_data();
    void longTextIsNoWord();
    void offeredText_data();
    void offeredText();
    void offeredTextWhileBoxDisabled_data();
    void offeredTextWhileBoxDisabled();

    void infoLine();
};

void TestPlay::revealAllTwelve()
{
    ScriptedGame g;
    const Controls &c = g.game.controls();
    g.observer.switches.clear();
    g.observer.focus.clear();

    g.game.startStop();
    QCOMPARE(c.lblStartStop.caption, std::string("Stop"));
    // Space counts only without Shift, Ctrl or Alt.
    g.game.keyUp(32, true, false, false);
    g.game.keyUp(32, false, true, false);
    g.game.keyUp(32, false, false, true);
    QCOMPARE(g.game.revealPos(), 0);

    for (int pos = 0; pos < slotCount; ++pos) {
        for (int t = 0; t < 20; ++t)
            g.game.flicker();
        // Revealed slots show their letters, only the next one flickers, the rest are empty.
        for (int i = 0; i < slotCount; ++i) {
            if (i < pos)
                QCOMPARE(c.lblSlovo[i], g.game.slotLetters()[i]);
            else if (i == pos)
                QCOMPARE(c.lblSlovo[i].size(), std::size_t(1));
            else
                QVERIFY(c.lblSlovo[i].empty());
        }
        QVERIFY(!c.txtInput.enabled);
        g.game.keyUp(32, false, false, false);
    }

    g.game.flicker(); // a tick that was already on its way
    for (int i = 0; i < slotCount; ++i)
        QCOMPARE(c.lblSlovo[i], g.game.slotLetters()[i]);
    QCOMPARE(g.game.revealPos(), slotCount);

    QVERIFY(c.txtInput.enabled);
    QVERIFY(!c.lblStartStop.enabled);
    QCOMPARE(c.lblStartStop.caption, std::string("Start"));
    QVERIFY(c.Vreme && !c.Timor);
    QCOMPARE(g.observer.switches,
             (std::vector<Switch>{{GameTimer::Timor, true}, {GameTimer::Timor, false}, {GameTimer::Vreme, true}}));
    QCOMPARE(g.observer.focus, std::vector<FocusTarget>{FocusTarget::txtInput});
}

void TestPlay::scoring_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QByteArray>("points");
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<bool>("barKept");
    QTest::addColumn<QByteArray>("pointsAgain"); // a second Enter right after

    const QByteArray accepted = Game::msgAccepted;
    const QByteArray noWord = Game::msgNoSuchWord;
    QTest::newRow("12 letters at 0") << QByteArray("NEZABORAVNIK") << 0 << QByteArray("120") << accepted << false
                                     << QByteArray("120");
    QTest::newRow("9 letters at 35") << QByteArray("ZABORAVNI") << 35 << QByteArray("55") << accepted << false
                                     << QByteArray("90");
    QTest::newRow("2 letters at 25") << QByteArray("NE") << 25 << QByteArray("-5") << accepted << false
                                     << QByteArray("20");
    QTest::newRow("not a word") << QByteArray("ZEBRA") << 10 << QByteArray("0") << noWord << false << QByteArray("0");
    QTest::newRow("empty") << QByteArray("") << 10 << QByteArray("0") << noWord << true << QByteArray("0");
    QTest::newRow("one character") << QByteArray("N") << 10 << QByteArray("0") << noWord << true << QByteArray("0");
}

void TestPlay::scoring()
{
    QFETCH(QByteArray, typed);
    QFETCH(int, ticks);
    QFETCH(QByteArray, points);
    QFETCH(QByteArray, info);
    QFETCH(bool, barKept);
    QFETCH(QByteArray, pointsAgain);

    ScriptedGame g;
    const Controls &c = g.game.controls();
    g.revealAll();
    g.type(typed.toStdString());
    g.tick(ticks);
    const float bar = c.picProgresWidth;

    g.game.keyPress(13);
    QCOMPARE(c.lblPoeni, points.toStdString());
    QCOMPARE(c.lblInfo, info.toStdString());
    QCOMPARE(c.txtNajduza, std::string("NEZABORAVNIK"));
    QCOMPARE(c.picProgresWidth, barKept ? bar : 0.0f);
    QVERIFY(!c.Vreme);

    // Judged again with the bar as it now stands.
    g.game.keyPress(13);
    QCOMPARE(c.lblPoeni, pointsAgain.toStdString());
}

void TestPlay::timeOut()
{
    ScriptedGame g;
    const Controls &c = g.game.controls();
    g.revealAll();
    g.type("NEZ");

    g.tick(30);
    QCOMPARE(c.picProgresWidth, fullBar / 2);
    g.tick(29);
    QVERIFY(c.Vreme && c.txtInput.enabled && c.txtNajduza.empty());

    g.observer.switches.clear();
    g.tick(1);
    QCOMPARE(c.txtNajduza, std::string("Nezaboravnik")); // as stored, not upper-cased
    QCOMPARE(c.lblInfo, std::string(Game::msgTimeUp));
    QCOMPARE(g.game.clockTicks(), 0);
    QVERIFY(!c.Vreme);
    QVERIFY(!c.txtInput.enabled);
    QCOMPARE(c.picProgresWidth, fullBar);
    QCOMPARE(c.lblPoeni, std::string("0"));
    QCOMPARE(g.observer.switches, (std::vector<Switch>{{GameTimer::infoTimer, true}, {GameTimer::Vreme, false}}));

    // The box is closed: typing and Enter change nothing, the clock stays stopped.
    QCOMPARE(g.game.keyPress('A'), 0);
    QCOMPARE(g.game.keyPress(8), 0);
    g.game.keyPress(13);
    g.tick(3);
    QCOMPARE(c.txtInput.text(), std::string("NEZ"));
    QCOMPARE(c.txtNajduza, std::string("Nezaboravnik"));
    QCOMPARE(c.lblPoeni, std::string("0"));
    QCOMPARE(c.picProgresWidth, fullBar);
    QCOMPARE(g.game.clockTicks(), 0);
}

void TestPlay::phases_data()
{
    QTest::addColumn<Phase>("from");
    QTest::addColumn<GameStep>("step");
    QTest::addColumn<Phase>("to");

    const GameStep stop = [](ScriptedGame &g) { g.game.startStop(); };
    const GameStep enter = [](ScriptedGame &g) { g.game.keyPress(13); };
    const GameStep newGame = [](ScriptedGame &g) { g.newGame(); };

    QTest::newRow("drawn, Start") << Phase::drawn << stop << Phase::revealing;
    QTest::newRow("revealing, one Stop") << Phase::revealing << stop << Phase::revealing;
    QTest::newRow("revealing, twelve Stops")
        << Phase::revealing << GameStep([](ScriptedGame &g) {
               for (int i = 0; i < slotCount; ++i)
                   g.game.startStop();
           })
        << Phase::answering;
    QTest::newRow("answering, Enter") << Phase::answering << enter << Phase::judged;
    QTest::newRow("answering, the last tick")
        << Phase::answering
        << GameStep([](ScriptedGame &g) { g.tick(Game::answerTicks - g.game.clockTicks()); }) << Phase::timedOut;
    QTest::newRow("judged, Enter") << Phase::judged << enter << Phase::judged;
    QTest::newRow("judged, Start/Stop") << Phase::judged << stop << Phase::judged;
    QTest::newRow("timed out, Enter") << Phase::timedOut << enter << Phase::timedOut;
    QTest::newRow("timed out, Start/Stop") << Phase::timedOut << stop << Phase::timedOut;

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
    QVERIFY(phaseOf(g.game.controls()) == from);
    step(g);
    QVERIFY(phaseOf(g.game.controls()) == to);
}

void TestPlay::keyFilter_data()
{
    QTest::addColumn<QByteArray>("typed"); // keys pressed first
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("let"); // what keyPress(code) returns
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("usedSlots");

    QTest::newRow("small letter becomes a capital") << QByteArray() << int('n') << int('N') << QByteArray("N")
                                                    << QByteArray(":0:");
    QTest::newRow("slots listed in the order taken") << QByteArray("AK") << int('N') << int('N')
                                                     << QByteArray("AKN") << QByteArray(":3:11:0:");
    QTest::newRow("slot 11 taken, slot 1 still free") << QByteArray("K") << int('e') << int('E') << QByteArray("KE")
                                                      << QByteArray(":11:1:");
    QTest::newRow("second N: two slots hold it") << QByteArray("N") << int('N') << int('N') << QByteArray("NN")
                                                 << QByteArray(":0:9:");
    QTest::newRow("third N dropped") << QByteArray("NN") << int('n') << 0 << QByteArray("NN") << QByteArray(":0:9:");
    QTest::newRow("second E dropped: one slot holds it") << QByteArray("E") << int('E') << 0 << QByteArray("E")
                                                         << QByteArray(":1:");
    QTest::newRow("letter in no slot") << QByteArray() << int('Q') << 0 << QByteArray() << QByteArray(":");
    QTest::newRow("full stop goes in, takes no slot") << QByteArray("A") << int('.') << int('.') << QByteArray("A.")
                                                      << QByteArray(":3:");
    QTest::newRow("letter after a full stop") << QByteArray("A.") << int('a') << int('A') << QByteArray("A.A")
                                              << QByteArray(":3:7:");
    QTest::newRow("15th character goes in") << QByteArray("NEZABORAVNI...") << int('K') << int('K')
                                            << QByteArray("NEZABORAVNI...K") << allSlots;
    QTest::newRow("full stop over the limit") << QByteArray("NEZABORAVNIK...") << int('.') << 0
                                              << QByteArray("NEZABORAVNIK...") << allSlots;
    QTest::newRow("letter over the limit marks no slot")
        << QByteArray("NEZABORAVN.....") << int('I') << 0 << QByteArray("NEZABORAVN.....")
        << QByteArray(":0:1:2:3:4:5:6:7:8:9:");

    // Dropped, whatever the box holds.
    const std::pair<const char *, int> dropped[] = {
        {"digit", '7'},         {"space", ' '},          {"comma", ','},         {"@, just before A", '@'},
        {"[, just after Z", '['}, {"`, just before a", '`'}, {"{, just after z", '{'}, {"code 127", 127},
        {"A + 256", 'A' + 256}, {"s with caron (353)", 353}, {"code 1000", 1000},  {"-1", -1},
        {"A - 256", 'A' - 256}, {"NUL", 0},             {"Ctrl+A (1)", 1},      {"Tab (9)", 9},
        {"Ctrl+V (22)", 22},    {"Escape (27)", 27},
    };
    for (const auto &[name, code] : dropped)
        QTest::addRow("%s dropped", name) << QByteArray("N") << code << 0 << QByteArray("N") << QByteArray(":0:");
}

void TestPlay::keyFilter()
{
    QFETCH(QByteArray, typed);
    QFETCH(int, code);
    QFETCH(int, let);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, usedSlots);

    ScriptedGame g;
    g.revealAll();
    g.type(typed.toStdString());
    QCOMPARE(g.game.keyPress(code), let);
    QCOMPARE(g.game.controls().txtInput.text(), text.toStdString());
    QCOMPARE(g.game.usedSlots(), usedSlots.toStdString());
}

void TestPlay::editing_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<BoxEdit>("edit");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("usedSlots");
    QTest::addColumn<int>("cursor");

    const auto row = [](const char *name, const char *typed, BoxEdit edit, const char *text, const char *used,
                        int cursor) {
        QTest::newRow(name) << QByteArray(typed) << edit << QByteArray(text) << QByteArray(used) << cursor;
    };
    row("Backspace frees the last slot", "AA", [](Game &g) { g.keyPress(backspace); }, "A", ":3:", 1);
    row("a letter Backspace freed can be typed again", "AA",
        [](Game &g) {
            g.keyPress(backspace);
            g.keyPress('A');
        },
        "AA", ":3:7:", 2);
    row("Backspace in the middle: the slots follow the text", "AKA",
        [](Game &g) {
            g.moveInputCursor(1, false);
            g.keyPress(backspace);
        },
        "KA", ":11:3:", 0);
    row("Backspace at Home does nothing", "NE",
        [](Game &g) {
            g.moveInputCursor(0, false);
            g.keyPress(backspace);
        },
        "NE", ":0:1:", 0);
    row("Backspace removes the selection", "NEZA",
        [](Game &g) {
            g.selectInput(3, 1);
            g.keyPress(backspace);
        },
        "NA", ":0:3:", 1);
    row("Home, Delete", "NEK",
        [](Game &g) {
            g.moveInputCursor(0, false);
            g.deleteKey();
        },
        "EK", ":1:11:", 0);
    row("Delete in the middle takes the letter after the cursor", "NEK",
        [](Game &g) {
            g.moveInputCursor(1, false);
            g.deleteKey();
        },
        "NK", ":0:11:", 1);
    row("a letter Delete freed can be typed again", "NN",
        [](Game &g) {
            g.moveInputCursor(0, false);
            g.deleteKey();
            g.keyPress('N');
        },
        "NN", ":0:9:", 1);
    row("Delete at End does nothing", "NE", [](Game &g) { g.deleteKey(); }, "NE", ":0:1:", 2);
    row("Delete removes the selection", "NEZA",
        [](Game &g) {
            g.selectInput(1, 3);
            g.deleteKey();
        },
        "NA", ":0:3:", 1);
    row("Home, then typing inserts in front", "AK",
        [](Game &g) {
            g.moveInputCursor(0, false);
            g.keyPress('N');
        },
        "NAK", ":0:3:11:", 1);
    row("Home, End, then typing appends", "AK",
        [](Game &g) {
            g.moveInputCursor(0, false);
            g.moveInputCursor(2, false);
            g.keyPress('N');
        },
        "AKN", ":3:11:0:", 3);
    row("cursor stops at the start", "AK",
        [](Game &g) {
            g.moveInputCursor(-5, false);
            g.keyPress('N');
        },
        "NAK", ":0:3:11:", 1);
    row("cursor stops at the end", "AK",
        [](Game &g) {
            g.moveInputCursor(0, false);
            g.moveInputCursor(99, false);
            g.keyPress('N');
        },
        "AKN", ":3:11:0:", 3);
    row("Shift+Home selects, typing replaces it", "NEZ",
        [](Game &g) {
            g.moveInputCursor(0, true);
            g.keyPress('A');
        },
        "A", ":3:", 1);
    row("the Ns of a selection free their slots for the N typed over them", "NN",
        [](Game &g) {
            g.selectInput(0, 2);
            g.keyPress('N');
        },
        "N", ":0:", 1);
    row("a K over a selected N is refused: the one K is in use", "NEZABORAVNIK",
        [](Game &g) {
            g.selectInput(0, 1);
            g.keyPress('K');
        },
        "NEZABORAVNIK", allSlots.constData(), 1);
    row("typing over a selection in a full box", "NEZABORAVNI....",
        [](Game &g) {
            g.selectInput(14, 15);
            g.keyPress('K');
        },
        "NEZABORAVNI...K", allSlots.constData(), 15);
}

void TestPlay::editing()
{
    QFETCH(QByteArray, typed);
    QFETCH(BoxEdit, edit);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, usedSlots);
    QFETCH(int, cursor);

    ScriptedGame g;
    g.revealAll();
    g.type(typed.toStdString());
    edit(g.game);
    const kodrevina::TextBox &box = g.game.controls().txtInput;
    QCOMPARE(box.text(), text.toStdString());
    QCOMPARE(g.game.usedSlots(), usedSlots.toStdString());
    QCOMPARE(box.cursor(), cursor);
}

void TestPlay::longTextIsNoWord_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::newRow("13 characters") << QByteArray("NEZABORAVNIK.");
    QTest::newRow("14 characters") << QByteArray("NEZABORAVNIK..");
    QTest::newRow("15 characters") << QByteArray("NEZABORAVNIK...");
}

void TestPlay::longTextIsNoWord()
{
    QFETCH(QByteArray, typed);

    ScriptedGame g;
    const Controls &c = g.game.controls();
    g.revealAll();
    g.type(typed.toStdString());
    QCOMPARE(c.txtInput.text(), typed.toStdString());
    g.tick(10);

    g.game.keyPress(13);
    QCOMPARE(c.lblInfo, std::string(Game::msgNoSuchWord));
    QCOMPARE(c.lblPoeni, std::string("0"));
    QCOMPARE(c.picProgresWidth, 0.0f);
    QCOMPARE(c.txtNajduza, std::string("NEZABORAVNIK"));
    QVERIFY(phaseOf(c) == Phase::judged);
}

void TestPlay::offeredText_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("usedSlots");

    QTest::newRow("small letters become capitals") << QByteArray() << QByteArray("nezaboravnik") << true
                                                   << QByteArray("NEZABORAVNIK") << allSlots;
    QTest::newRow("full stops take no slot") << QByteArray() << QByteArray("ne...") << true << QByteArray("NE...")
                                             << QByteArray(":0:1:");
    QTest::newRow("replaces the whole text") << QByteArray("AK") << QByteArray("ka") << true << QByteArray("KA")
                                             << QByteArray(":11:3:");
    QTest::newRow("emptied") << QByteArray("NE") << QByteArray() << true << QByteArray() << QByteArray(":");
    QTest::newRow("letter in no slot") << QByteArray("NE") << QByteArray("NEQ") << false << QByteArray("NE")
                                       << QByteArray(":0:1:");
    QTest::newRow("more E than slots hold") << QByteArray("NE") << QByteArray("NEE") << false << QByteArray("NE")
                                            << QByteArray(":0:1:");
    QTest::newRow("digit") << QByteArray("NE") << QByteArray("NE1") << false << QByteArray("NE")
                           << QByteArray(":0:1:");
    QTest::newRow("space") << QByteArray("NE") << QByteArray("N E") << false << QByteArray("NE")
                           << QByteArray(":0:1:");
    QTest::newRow("letter outside A-Z") << QByteArray("NE") << QByteArray("NE\xc4\x8d") << false << QByteArray("NE")
                                        << QByteArray(":0:1:");
    QTest::newRow("15 characters") << QByteArray() << QByteArray("NEZABORAVNIK...") << true
                                   << QByteArray("NEZABORAVNIK...") << allSlots;
    QTest::newRow("16 characters") << QByteArray("NE") << QByteArray("NEZABORAVNIK....") << false << QByteArray("NE")
                                   << QByteArray(":0:1:");
}

void TestPlay::offeredText()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, offered);
    QFETCH(bool, taken);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, usedSlots);

    ScriptedGame g;
    g.revealAll();
    g.type(typed.toStdString());
    QCOMPARE(g.game.offerInput(offered.toStdString()), taken);
    QCOMPARE(g.game.controls().txtInput.text(), text.toStdString());
    QCOMPARE(g.game.usedSlots(), usedSlots.toStdString());
}

void TestPlay::offeredTextWhileBoxDisabled_data()
{
    QTest::addColumn<Phase>("phase");
    QTest::newRow("drawn") << Phase::drawn;
    QTest::newRow("revealing") << Phase::revealing;
    QTest::newRow("timed out") << Phase::timedOut;
}

void TestPlay::offeredTextWhileBoxDisabled()
{
    QFETCH(Phase, phase);

    ScriptedGame g;
    g.reach(phase);
    const std::string text = g.game.controls().txtInput.text();
    const std::string used = g.game.usedSlots();

    QVERIFY(!g.game.offerInput("NEZ"));
    QCOMPARE(g.game.keyPress('Z'), 0);
    QCOMPARE(g.game.controls().txtInput.text(), text);
    QCOMPARE(g.game.usedSlots(), used);
}

void TestPlay::infoLine()
{
    ScriptedGame g;
    const Controls &c = g.game.controls();
    g.observer.switches.clear();

    g.game.setInfo(Game::msgAccepted);
    QCOMPARE(c.lblInfo, std::string(Game::msgAccepted));
    QVERIFY(c.infoTimer);

    // A second message while one shows gets the full time of its own.
    g.game.setInfo(Game::msgNoSuchWord);
    QCOMPARE(c.lblInfo, std::string(Game::msgNoSuchWord));
    QCOMPARE(g.observer.switches, (std::vector<Switch>{{GameTimer::infoTimer, true}, {GameTimer::infoTimer, true}}));

    g.game.clearInfo();
    QCOMPARE(c.lblInfo, std::string());
    QVERIFY(!c.infoTimer);
    QCOMPARE(g.observer.switches.back(), (Switch{GameTimer::infoTimer, false}));
}

QTEST_APPLESS_MAIN(TestPlay)
#include "test_play.moc"
