// The window driven through real events: mouse clicks on the labels, keys on the widget
// with the focus, and timer ticks fired by hand. The words and the randomness are
// scripted, so the slot letters of every game are known.

#include "best_words_window.h"
#include "serbian.h"
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <map>
#include <memory>

using testing::controlBack;
using testing::queueNewGame;
using testing::Window;
using testing::windowBack;

namespace {

// A new Window starts on this word. Its twelve letters fill the twelve slots with no filler
// letters, so the letters a player may type are known: N, A and E twice, and P, R, D, O, V and J
// once. The typing rows are worked out from these counts, so another word here would change their
// expected texts.
const QString firstWord = QStringLiteral("napredovanje");

// Plays a small key script through the window: letters, digits and '.' are typed; '<' '>'
// '^' '$' are Left, Right, Home, End; '{' '}' are Shift+Left/Right; '#' is Backspace and
// '~' Delete.
void playKeys(const Window &w, const QString &script)
{
    // The eight command characters cannot be typed as themselves; whatever is not one of them goes
    // to the default case and is typed as it stands, digits and full stops included. In "ap<~p"
    // the box goes from AP to the cursor between A and P, loses the P and gets it back.
    for (const QChar ch : script) {
        switch (ch.toLatin1()) {
        case '<': w.key(Qt::Key_Left); break;
        case '>': w.key(Qt::Key_Right); break;
        case '^': w.key(Qt::Key_Home); break;
        case '$': w.key(Qt::Key_End); break;
        case '{': w.key(Qt::Key_Left, Qt::ShiftModifier); break;
        case '}': w.key(Qt::Key_Right, Qt::ShiftModifier); break;
        case '#': w.key(Qt::Key_Backspace); break;
        case '~': w.key(Qt::Key_Delete); break;
        default: w.keys(QString(ch)); break;
        }
    }
}

// The ways text can reach the answer box without being typed letter by letter; otherInput() turns
// each into the clipboard, call or event that delivers it.
enum class Route { ctrlV, shiftInsert, setText, insert, drop, inputMethod };

// How a held key's repeats come: each marked by Qt, none (read late), every other one; with
// the press stamped 15 ms after its release, by a busy server; or as presses alone, no
// release between.
enum class Repeats { marked, unmarked, someMarked, pressLate, pressesOnly };

// A key held from `from` until `until` ms, repeating as X repeats it: 660 ms after the press,
// then every 40 ms, a release and a press of one time. "P" and "R" are a press and a release
// at the time after them; "p" and "r" the same marked as repeats.
QStringList held(int from, int until, Repeats repeats)
{
    QStringList events{QStringLiteral("P%1").arg(from)};
    int pair = 0;
    for (int at = from + 660; at < until; at += 40, ++pair) {
        const bool marked = repeats == Repeats::marked || (repeats == Repeats::someMarked && pair % 2 == 0);
        if (repeats != Repeats::pressesOnly)
            events << QStringLiteral("%1%2").arg(marked ? 'r' : 'R').arg(at);
        events << QStringLiteral("%1%2").arg(marked ? 'p' : 'P').arg(at + (repeats == Repeats::pressLate ? 15 : 0));
    }
    events << QStringLiteral("R%1").arg(until);
    return events;
}

// The contrast of two colours as legibility guidelines measure it, 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    // Weighs the three channels after undoing the screen's gamma. The weights add up to 1, so
    // black gives 0, white gives 1 and pure red gives 0.2126.
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // is never below 1. White against black gives 1.05 / 0.05 = 21, red against black 0.2626 /
    // 0.05, about 5.25, and a colour against itself 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a control draws inside its border: the colour most of its pixels have (the
// background) and, of the others, the one that stands out most from it (the text's core,
// where antialiasing does not blend it).
struct Drawn {
    QColor background;
    QColor text;
};
// Counts the pixels of each colour and picks from the counts in two passes, because the text
// colour can only be judged once the background is known. The border is cut off on all four sides,
// so that a frame's colour cannot be taken for text.
Drawn drawnColours(QWidget *control, int border)
{
    const QImage shot = control->grab(control->rect().adjusted(border, border, -border, -border)).toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    }
    Drawn drawn;
    int most = 0;
    for (const auto &[rgb, count] : counts) {
        // The comparison is strict, so of two equally common colours the one that comes first in
        // the map, with the smaller value, stays the background.
        if (count > most) {
            most = count;
            drawn.background = QColor(rgb);
        }
    }
    // Starting from the background gives a control drawn in one colour a contrast of 1. A text
    // that is missing or cannot be seen therefore fails readableText() instead of passing
    // unnoticed.
    drawn.text = drawn.background;
    for (const auto &[rgb, count] : counts) {
        if (contrast(QColor(rgb), drawn.background) > contrast(drawn.text, drawn.background))
            drawn.text = QColor(rgb);
    }
    return drawn;
}

} // namespace

// Lets a Route be stored in a test table and fetched again. The macro has to stand at global scope
// and before the first use of the type in addColumn.
Q_DECLARE_METATYPE(Route)

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, so the settings hold for all the windows made
    // below.
    void initTestCase()
    {
        // Each test closes or destroys its window, and izlazCloses() closes one through its label.
        // Without this the last window to close would ask the application to quit while later
        // tests still need their event loops.
        QApplication::setQuitOnLastWindowClosed(false);
        // As the program's main does: Qt's own texts from the program's Serbian catalogue.
        kodrevina::installSerbian(*qApp);
    }

    // Checks what stays the same whatever the game does: size, title bar buttons, the colours of
    // three known spots, the text boxes' limits and the timers' intervals.
    void looks()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QCOMPARE(w.form->windowTitle(), QStringLiteral("Kodrevina - Demo"));
        QCOMPARE(w.form->size(), QSize(372, 171));
        // Minimum and maximum equal to the size itself leave the player nothing to resize.
        QCOMPARE(w.form->minimumSize(), QSize(372, 171));
        QCOMPARE(w.form->maximumSize(), QSize(372, 171));
        const Qt::WindowFlags flags = w.form->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));

        const QImage shot = w.form->grab().toImage();
        // A grabbed picture is measured in device pixels. On a screen with a ratio of 2 it is 744
        // by 342, and dividing by the ratio gives back 372 by 171.
        QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(372, 171));
        // Takes window coordinates and scales them to the picture, so (5, 5) is read at (10, 10)
        // when the ratio is 2.
        const auto pixel = [&](int x, int y) {
            return shot.pixelColor(QPoint(x, y) * shot.devicePixelRatio()).rgb();
        };
        QCOMPARE(pixel(5, 5), windowBack.rgb());        // free window area
        QCOMPARE(pixel(10 + 5, 20 + 5), controlBack.rgb()); // inside lblSlovo0
        QCOMPARE(pixel(260 + 60, 110 + 10), windowBack.rgb()); // the empty track

        for (const char *name : {"txtInput", "txtNajduza"}) {
            const auto *box = w.find<QLineEdit>(name);
            // Fifteen is more than the twelve slots, so a full word still leaves room for three
            // full stops; a row in typing_data() counts on it.
            QCOMPARE(box->maxLength(), 15);
            QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }

        // The other tests fire the ticks by hand and do not wait for them, so the real pace is
        // checked here. At 999 ms the sixty ticks of an answer last 59.94 seconds.
        QCOMPARE(w.find<QTimer>("Timor")->interval(), 10);
        QCOMPARE(w.find<QTimer>("Vreme")->interval(), 999);
        QCOMPARE(w.find<QTimer>("infoTimer")->interval(), 1600);
    }

    // Each row is named after the control's object name, which layout() uses to find it. The
    // rectangles are relative to the parent named in the row, not to the window.
    void layout_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("picSlova") << "Form1" << QRect(10, 20, 240, 21);
        // Slots are 21 wide but stand 20 apart, so neighbours share one column of pixels: slot 0
        // covers columns 0 to 20 and slot 1 begins at 20.
        for (int i = 0; i < kodrevina::slotCount; ++i)
            QTest::addRow("lblSlovo%d", i) << "picSlova" << QRect(20 * i, 0, 21, 21);
        QTest::newRow("txtInput") << "Form1" << QRect(10, 50, 241, 25);
        QTest::newRow("Label1") << "Form1" << QRect(10, 80, 191, 21);
        QTest::newRow("txtNajduza") << "Form1" << QRect(10, 100, 241, 25);
        QTest::newRow("lblStartStop") << "Form1" << QRect(10, 140, 101, 25);
        QTest::newRow("lblInfo") << "Form1" << QRect(130, 140, 231, 21);
        QTest::newRow("lblNova") << "Form1" << QRect(260, 20, 101, 25);
        QTest::newRow("lblIzlaz") << "Form1" << QRect(260, 50, 101, 25);
        QTest::newRow("picBack1") << "Form1" << QRect(270, 80, 91, 21);
        QTest::newRow("Label2") << "picBack1" << QRect(0, 0, 41, 21);
        QTest::newRow("lblPoeni") << "picBack1" << QRect(50, 0, 31, 21);
        QTest::newRow("picVreme") << "Form1" << QRect(260, 110, 101, 21);
    }
    void layout()
    {
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        Window w;
        const QWidget *control = w.find(QTest::currentDataTag());
        QVERIFY(control);
        // The parent is checked before the place, since the same geometry under another parent
        // would be another spot in the window.
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), rect);
        QVERIFY(control->isVisible());
    }

    // The rows describe a window just opened: no slot shows a letter yet, the points stand at 0
    // and the button offers Start.
    void captionsAndFonts_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("bold");
        QTest::newRow("lblSlovo0") << "" << 9.75 << true;
        QTest::newRow("lblSlovo11") << "" << 9.75 << true;
        QTest::newRow("txtInput") << "" << 11.25 << true;
        QTest::newRow("txtNajduza") << "" << 11.25 << true;
        QTest::newRow("Label1") << "Racunar je sastavio rec:" << 11.25 << true;
        QTest::newRow("lblInfo") << "" << 11.25 << true;
        QTest::newRow("Label2") << "Poeni:" << 11.25 << true;
        QTest::newRow("lblPoeni") << "0" << 11.25 << true;
        QTest::newRow("lblStartStop") << "Start" << 12.0 << false;
        QTest::newRow("lblNova") << "Nova" << 12.0 << false;
        QTest::newRow("lblIzlaz") << "Izlaz" << 12.0 << false;
    }
    void captionsAndFonts()
    {
        QFETCH(QString, caption);
        QFETCH(qreal, points);
        QFETCH(bool, bold);
        Window w;
        QCOMPARE(w.text(QTest::currentDataTag()), caption);
        const QFont font = w.find(QTest::currentDataTag())->font();
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(font.bold(), bold);
        // Either family passes, so the test does not depend on which of the two the machine has.
        QVERIFY2(font.family() == "Comic Sans MS" || font.family() == "Comic Neue", qPrintable(font.family()));
    }

    // What a press on "Nova" counts as a click, in the middle of an answer.
    void novaClicks_data()
    {
        QTest::addColumn<bool>("rightButton");
        QTest::addColumn<bool>("releasedOutside");
        QTest::addColumn<bool>("newGame");
        QTest::newRow("left click") << false << false << true;
        QTest::newRow("right click") << true << false << false;
        QTest::newRow("dragged off the label") << false << true << false;
    }
    // Brings a round into the middle of an answer, presses and releases on Nova as the row says,
    // and then expects either that nothing changed or that a whole new round stands ready.
    void novaClicks()
    {
        QFETCH(bool, rightButton);
        QFETCH(bool, releasedOutside);
        QFETCH(bool, newGame);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        w.keys(QStringLiteral("a"));
        // Three ticks give the bar a width of about 5 pixels (3 / 60 of 99), so the width of 0
        // checked after a new game shows that it was really reset.
        QVERIFY(w.fireClock(3));
        // The draws must be queued before the click, because the click itself makes the new game.
        // They give a nine-letter word and B, C and D for the three slots left over. In the rows
        // that expect no new game they stay unused.
        queueNewGame(*w.random, 9, 0, 1, "BCD");

        auto *nova = w.find("lblNova");
        const Qt::MouseButton button = rightButton ? Qt::RightButton : Qt::LeftButton;
        QTest::mousePress(nova, button);
        // The release decides: at (-5, -5) it falls outside the label, although the press was
        // inside.
        QTest::mouseRelease(nova, button, {}, releasedOutside ? QPoint(-5, -5) : nova->rect().center());

        if (!newGame) {
            // An ignored press must leave the round as it was: the same word, the typed letter and
            // a clock that still runs.
            QCOMPARE(w.form->game().computerWord(), firstWord.toStdString());
            QCOMPARE(w.input()->text(), QStringLiteral("A"));
            QVERIFY(w.timerOn("Vreme"));
            return;
        }
        QCOMPARE(w.form->game().computerWord(), std::string("kompjuter"));
        // Nothing left in the script means that the new game took exactly the draws queued for it.
        QCOMPARE(w.random->pending(), std::size_t(0));
        QCOMPARE(w.slotCaptions(), QString());
        QCOMPARE(w.input()->text(), QString());
        QVERIFY(!w.input()->isEnabled());
        QVERIFY(!w.timerOn("Vreme"));
        QCOMPARE(w.find("picProgres")->width(), 0);
        QCOMPARE(w.text("lblStartStop"), QStringLiteral("Start"));
        QVERIFY(w.find("lblStartStop")->isEnabled());
        // With the focus on Start the next round can be begun from the keyboard with Space.
        QCOMPARE(QApplication::focusWidget(), w.find("lblStartStop"));
        // The new letters are checked only now, as the slots stay empty until they are revealed.
        w.revealAll();
        QCOMPARE(w.slotCaptions(), QStringLiteral("KOMPJUTERBCD"));
    }

    // Plays a round's opening with the mouse alone: one click starts the flicker and twelve more
    // each stop one slot, thirteen in all. The last one hands over from the Timor timer to Vreme,
    // which times the answer.
    void startStopClicks()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.click("lblStartStop");
        QCOMPARE(w.text("lblStartStop"), QStringLiteral("Stop"));
        QVERIFY(w.timerOn("Timor"));
        for (int i = 0; i < kodrevina::slotCount; ++i)
            w.click("lblStartStop");
        QCOMPARE(w.slotCaptions(), firstWord.toUpper());
        QVERIFY(!w.timerOn("Timor"));
        QVERIFY(w.timerOn("Vreme"));
        QVERIFY(!w.find("lblStartStop")->isEnabled());

        // Disabled: the click is lost, the answer goes on undisturbed.
        w.click("lblStartStop");
        // The caption is back to Start although the label is disabled, so the caption alone does
        // not tell whether a click would do anything.
        QCOMPARE(w.text("lblStartStop"), QStringLiteral("Start"));
        QVERIFY(!w.timerOn("Timor"));
        QVERIFY(w.timerOn("Vreme"));
        QCOMPARE(w.game().revealed(), kodrevina::slotCount);
        QVERIFY(w.input()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.input());
    }

    void izlazCloses()
    {
        Window w;
        QVERIFY(w.form->isVisible());
        w.click("lblIzlaz");
        QVERIFY(!w.form->isVisible());
    }

    void spaceReveals()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QCOMPARE(QApplication::focusWidget(), w.find("lblStartStop"));

        // The press alone does nothing; the release starts.
        const ulong pressed = testing::keyClock() + 100;
        testing::sendKeyAt(w.form->windowHandle(), QEvent::KeyPress, Qt::Key_Space, pressed);
        QCOMPARE(w.text("lblStartStop"), QStringLiteral("Start"));
        testing::sendKeyAt(w.form->windowHandle(), QEvent::KeyRelease, Qt::Key_Space, pressed + 50);
        QCOMPARE(w.text("lblStartStop"), QStringLiteral("Stop"));
        QVERIFY(w.timerOn("Timor"));

        // While the flicker runs the slot to be shown changes its letter.
        w.random->queuePick('K', 65, 90);
        QVERIFY(w.fire("Timor"));
        QCOMPARE(w.text("lblSlovo0"), QStringLiteral("K"));

        for (int i = 0; i < kodrevina::slotCount; ++i) {
            QCOMPARE(w.game().revealed(), i);
            w.key(Qt::Key_Space);
            QCOMPARE(w.text(("lblSlovo" + QByteArray::number(i)).constData()), firstWord.mid(i, 1).toUpper());
        }
        QCOMPARE(w.slotCaptions(), firstWord.toUpper());
        QVERIFY(!w.timerOn("Timor"));
        QVERIFY(w.timerOn("Vreme"));
        QCOMPARE(QApplication::focusWidget(), w.input());

        // Space in the answer box is no letter, and the Stop it would be is over.
        w.keys(QStringLiteral("a"));
        w.key(Qt::Key_Space);
        QCOMPARE(w.input()->text(), QStringLiteral("A"));
        QVERIFY(w.inputInSync());
        QCOMPARE(w.game().revealed(), kodrevina::slotCount);
        QVERIFY(w.timerOn("Vreme"));
    }

    // A held Space stops one slot and a held Enter judges once, however the repeats come and
    // however late the window reads them: every event is queued before the first is handled,
    // as a busy program finds them. The times are those of the X server, in ms from the press.
    void heldKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("acts");
        QTest::addColumn<bool>("stamped"); // false: no server time, as Qt hands keys on to a screen reader
        const struct {
            const char *name;
            Qt::Key key;
        } keys[] = {{"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return}};
        for (const auto &[name, key] : keys) {
            QTest::addRow("%s: a tap", name) << int(key) << QStringList{"P0", "R80"} << 1 << true;
            QTest::addRow("%s: held, Qt marks every repeat", name) << int(key) << held(0, 1500, Repeats::marked) << 1 << true;
            QTest::addRow("%s: held, read late, no repeat marked", name)
                << int(key) << held(0, 1500, Repeats::unmarked) << 1 << true;
            QTest::addRow("%s: held, some repeats marked", name) << int(key) << held(0, 1500, Repeats::someMarked) << 1 << true;
            QTest::addRow("%s: held, each press stamped late by a busy server", name)
                << int(key) << held(0, 1500, Repeats::pressLate) << 1 << true;
            QTest::addRow("%s: held, repeated by presses alone", name)
                << int(key) << held(0, 1500, Repeats::pressesOnly) << 1 << true;
            QTest::addRow("%s: held twice", name)
                << int(key) << held(0, 1500, Repeats::unmarked) + held(1700, 2500, Repeats::unmarked) << 2 << true;
            // The key up for 30 ms: as quick as a finger taps twice.
            QTest::addRow("%s: a quick double tap", name) << int(key) << QStringList{"P0", "R60", "P90", "R150"} << 2 << true;
        }
        // Without the server's time a key's events are told apart by when they are handled:
        // taps a person makes act each, a hold read late acts once.
        for (const auto &[name, key] : keys) {
            QTest::addRow("%s: taps, no timestamps", name) << int(key) << QStringList{"P0", "R80", "wait", "P0", "R80"} << 2 << false;
            QTest::addRow("%s: held, read late, no timestamps", name)
                << int(key) << held(0, 1500, Repeats::unmarked) << 1 << false;
        }
        // Enter acts on its press: one whose release went to another window does not make
        // the next press a repeat.
        QTest::newRow("Enter: released in another window, then tapped")
            << int(Qt::Key_Return) << QStringList{"P0", "away", "P400", "R450"} << 2 << true;
    }
    void heldKeys()
    {
        QFETCH(int, key);
        QFETCH(QStringList, events);
        QFETCH(int, acts);
        QFETCH(bool, stamped);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QWindow *window = w.form->windowHandle();
        // Space stops the slots from the first on; Enter judges NAPRED, at 10 s.
        const bool space = key == Qt::Key_Space;
        if (space) {
            w.click("lblStartStop");
        } else {
            w.revealAll();
            w.keys(QStringLiteral("napred"));
            QVERIFY(w.fireClock(10));
        }
        QSignalSpy verdicts(w.input(), &QLineEdit::returnPressed);

        using Platform = QWindowSystemInterface;
        const ulong pressed = testing::keyClock() + 1000;
        for (const QString &event : events) {
            if (event == QLatin1String("away")) {
                Platform::handleWindowActivated<Platform::AsynchronousDelivery>(nullptr);
                Platform::handleWindowActivated<Platform::AsynchronousDelivery>(window);
                continue;
            }
            if (event == QLatin1String("wait")) {
                Platform::flushWindowSystemEvents();
                QTest::qWait(150);
                continue;
            }
            const QChar kind = event.front();
            const ulong at = pressed + event.mid(1).toULong();
            testing::keyClock() = at;
            Platform::handleKeyEvent<Platform::AsynchronousDelivery>(
                window, stamped ? at : 0, kind.toUpper() == QLatin1Char('P') ? QEvent::KeyPress : QEvent::KeyRelease, key,
                Qt::NoModifier, QString(QLatin1Char(QTest::keyToAscii(Qt::Key(key)))), kind.isLower());
        }
        Platform::flushWindowSystemEvents();

        if (space) {
            QCOMPARE(w.game().revealed(), acts);
            QCOMPARE(w.slotCaptions(), firstWord.left(acts).toUpper());
        } else {
            QCOMPARE(int(verdicts.count()), acts);
            // A second verdict finds the bar emptied by the first.
            QCOMPARE(w.text("lblPoeni"), acts == 1 ? QStringLiteral("50") : QStringLiteral("60"));
        }
    }

    void spaceWithModifier_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier);
    }
    // Tries the key with a modifier in both states where plain Space works: before the start and
    // while the letters flicker.
    void spaceWithModifier()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.key(Qt::Key_Space, modifiers);
        QCOMPARE(w.text("lblStartStop"), QStringLiteral("Start"));
        QVERIFY(!w.timerOn("Timor"));

        // The start comes from a click because the keystroke above did not start anything; without
        // it the second half would repeat the first.
        w.click("lblStartStop");
        w.key(Qt::Key_Space, modifiers);
        QCOMPARE(w.game().revealed(), 0);
        QCOMPARE(w.slotCaptions(), QString());
    }

    // The limits follow from the first word's letters. Each row holds a key script in the notation
    // of playKeys() and the text that must be in the box at the end.
    void typing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("small letter goes in as capital") << "a" << "A";
        QTest::newRow("letter no slot holds") << "b" << "";
        // The word has two As, so the third finds no free slot.
        QTest::newRow("letter beyond its slots") << "aaa" << "AA";
        QTest::newRow("digit") << "1" << "";
        QTest::newRow("whole word") << "napredovanje" << "NAPREDOVANJE";
        QTest::newRow("every slot used") << "napredovanjea" << "NAPREDOVANJE";
        // Twelve letters and three full stops make the fifteen characters the box can hold, and
        // the fourth stop is lost. Full stops use up no slot.
        QTest::newRow("full stops up to the box's length") << "napredovanje...." << "NAPREDOVANJE...";
        // There is one P, so the second one is accepted only if deleting the first gave its slot
        // back. The next row asks the same of Delete.
        QTest::newRow("backspace frees the slot") << "ap#p" << "AP";
        QTest::newRow("delete frees the slot") << "ap<~p" << "AP";
        // Step by step: AE, cursor between them, APE, to the start, NAPE, to the end, NAPED.
        QTest::newRow("arrows, home and end move the cursor") << "ae<p^n$d" << "NAPED";
        QTest::newRow("right arrow") << "ae^>p" << "APE";
        QTest::newRow("typing goes on where the last letter went") << "ae<pr" << "APRE";
        QTest::newRow("typing replaces the selection") << "nap{r" << "NAR";
        // The selected P is itself the one that holds the slot, so it must count as free before
        // the typed P is judged, not after.
        QTest::newRow("replaced letter is freed") << "ap{p" << "AP";
        // The B is refused and must not delete the selected P; the D that follows then replaces
        // it.
        QTest::newRow("refused letter keeps the selection") << "nap{bd" << "NAD";
        QTest::newRow("backspace removes the selection") << "nap^}}#" << "P";
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        QCOMPARE(QApplication::focusWidget(), w.input());
        playKeys(w, keys);
        QCOMPARE(w.input()->text(), expected);
        QVERIFY(w.inputInSync());
    }

    // Text that comes by any way other than typing meets the same letter rule. The box
    // holds "NA" when it arrives.
    void otherInput_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ctrl+V") << Route::ctrlV << "XYZ" << "NA";
        // Small letters are turned into capitals on these routes too, as when typing.
        QTest::newRow("Ctrl+V that fits") << Route::ctrlV << "pe" << "NAPE";
        QTest::newRow("Shift+Insert") << Route::shiftInsert << "XYZ" << "NA";
        QTest::newRow("set text, letter no slot holds") << Route::setText << "NAB" << "NA";
        // The offered text is refused as a whole: the box keeps what it had and does not take the
        // part that would fit.
        QTest::newRow("set text, letter beyond its slots") << Route::setText << "NAAA" << "NA";
        QTest::newRow("set text that fits") << Route::setText << "nap" << "NAP";
        QTest::newRow("inserted as a middle click does") << Route::insert << "B" << "NA";
        QTest::newRow("inserted letter that fits") << Route::insert << "p" << "NAP";
        QTest::newRow("dropped") << Route::drop << "B" << "NA";
        // The text is centred and the drop lands in the middle of the box, between N and A, so the
        // D goes there and not to the end.
        QTest::newRow("dropped, fits, where it falls") << Route::drop << "d" << "NDA";
        QTest::newRow("input method") << Route::inputMethod << "B" << "NA";
        QTest::newRow("input method, fits") << Route::inputMethod << "e" << "NAE";
    }
    // Starts each route from the same box, sends the offered text through it, and then types one
    // more letter to see that the box still works with the text it holds.
    void otherInput()
    {
        QFETCH(Route, route);
        QFETCH(QString, offered);
        QFETCH(QString, expected);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        QLineEdit *box = w.input();
        w.keys(QStringLiteral("na"));
        QCOMPARE(box->text(), QStringLiteral("NA"));

        switch (route) {
        case Route::ctrlV:
        case Route::shiftInsert:
            // The clipboard must be filled before the key is sent, since the paste reads it at
            // that moment.
            QApplication::clipboard()->setText(offered);
            w.key(route == Route::ctrlV ? Qt::Key_V : Qt::Key_Insert,
                  route == Route::ctrlV ? Qt::ControlModifier : Qt::ShiftModifier);
            break;
        case Route::setText: box->setText(offered); break;
        case Route::insert: box->insert(offered); break;
        // A drop is played as the three events Qt sends for a real one: enter, move, drop. The
        // events only point to the mime data, so it is declared first and lives until the last of
        // them is handled.
        case Route::drop: {
            QMimeData data;
            data.setText(offered);
            const QPointF at = box->rect().center();
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
            QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &move);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &drop);
            break;
        }
        case Route::inputMethod: {
            QInputMethodEvent event;
            // The committed text is what an input method finally enters, as opposed to the text it
            // shows while composing.
            event.setCommitString(offered);
            QApplication::sendEvent(box, &event);
            break;
        }
        }
        QCOMPARE(box->text(), expected);
        QVERIFY(w.inputInSync());
        // Typing goes on from what the box holds.
        w.key(Qt::Key_End);
        w.keys(QStringLiteral("r"));
        QCOMPARE(box->text(), expected + "R");
        QVERIFY(w.inputInSync());
    }

    // Undo and redo only bring back what the box held in this round, which the rule let in;
    // a new game leaves nothing to bring back.
    void undoRedo()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        w.keys(QStringLiteral("NAP"));
        w.key(Qt::Key_Z, Qt::ControlModifier);
        // How much one undo takes back is left open: the test asks only that something went.
        QVERIFY2(w.input()->text().size() < 3, qPrintable(w.input()->text()));
        QVERIFY(w.inputInSync());
        w.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(w.inputInSync());

        // The new round is made while the undo history of the old one is still there, so the
        // Ctrl+Z below shows whether it was cleared.
        queueNewGame(*w.random, 9, 0, 1, "BCD");
        w.click("lblNova");
        w.revealAll();
        w.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.input()->text(), QString());
        QVERIFY(w.inputInSync());
    }

    // After an Enter on a text too short to look up, the bar keeps its width and the next
    // accepted word pays for it.
    void enterOnShortTextKeepsTheBar()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        // Ten ticks cost ten points later on: the six letters of "napred" are worth 60 and the
        // accepted word gets 50.
        QVERIFY(w.fireClock(10));
        w.keys(QStringLiteral("n"));
        w.key(Qt::Key_Return);
        QCOMPARE(w.find("picProgres")->width(), qRound(10 / 60.0 * 99));
        // The box still holds the N, so these letters complete "napred".
        w.keys(QStringLiteral("apred"));
        w.key(Qt::Key_Return);
        QCOMPARE(w.text("lblPoeni"), QStringLiteral("50"));
        QCOMPARE(w.text("lblInfo"), QStringLiteral("Prihvatamo vasu rec."));
        // The bar is empty now: the same word again scores full.
        w.key(Qt::Key_Return);
        // The points show the latest word's score, not a sum: 60, not 50 + 60.
        QCOMPARE(w.text("lblPoeni"), QStringLiteral("60"));
    }

    // A word is worth ten points a letter less one for each tick gone: 12 letters after 30 ticks
    // give 120 - 30 = 90, and 6 letters after 7 ticks give 60 - 7 = 53.
    void verdict_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("enterKey");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("info");
        QTest::addColumn<int>("barAfter");
        const QString accepted = QStringLiteral("Prihvatamo vasu rec.");
        const QString unknown = QStringLiteral("Takva rec ne postoji.");
        QTest::newRow("twelve letters at once") << "napredovanje" << 0 << int(Qt::Key_Return) << "120" << accepted << 0;
        QTest::newRow("half the time gone") << "napredovanje" << 30 << int(Qt::Key_Return) << "90" << accepted << 0;
        QTest::newRow("keypad Enter, shorter word") << "napred" << 7 << int(Qt::Key_Enter) << "53" << accepted << 0;
        // All its letters are in the slots, so it can be typed; it is the lookup that turns it
        // down. The bar is emptied all the same.
        QTest::newRow("not a word") << "pravda" << 7 << int(Qt::Key_Return) << "0" << unknown << 0;
        // Seven ticks make 7 / 60 of 99 = 11.55, rounded to 12, and that width stays after Enter.
        QTest::newRow("one letter leaves the bar") << "a" << 7 << int(Qt::Key_Return) << "0" << unknown << 12;
        QTest::newRow("empty box") << "" << 0 << int(Qt::Key_Return) << "0" << unknown << 0;
    }
    // Types first and lets the ticks go by after, so the time used is exactly the row's number.
    // What follows must hold for accepted and refused answers alike.
    void verdict()
    {
        QFETCH(QString, keys);
        QFETCH(int, ticks);
        QFETCH(int, enterKey);
        QFETCH(QString, points);
        QFETCH(QString, info);
        QFETCH(int, barAfter);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        playKeys(w, keys);
        QVERIFY(w.fireClock(ticks));
        // The full bar is 99 wide, the track's 101 less one pixel of border on each side, and
        // stands for sixty ticks.
        QCOMPARE(w.find("picProgres")->width(), qRound(ticks / 60.0 * 99));

        w.key(Qt::Key(enterKey));
        QCOMPARE(w.text("lblPoeni"), points);
        QCOMPARE(w.text("lblInfo"), info);
        // Enter shows the computer's word in capitals; when the time runs out it appears in small
        // letters, as timeUp() checks.
        QCOMPARE(w.text("txtNajduza"), firstWord.toUpper());
        QCOMPARE(w.find("picProgres")->width(), barAfter);
        QCOMPARE(w.input()->text(), keys.toUpper());
        // The box stays open with its text while the clock has stopped, so a further Enter can
        // judge again, as enterOnShortTextKeepsTheBar() does.
        QVERIFY(w.input()->isEnabled());
        QVERIFY(!w.timerOn("Vreme"));

        QVERIFY(w.fire("infoTimer"));
        QCOMPARE(w.text("lblInfo"), QString());
        QVERIFY(!w.timerOn("infoTimer"));
    }

    // Follows one answer through its sixty ticks: at 30, at 59, where nothing may have ended yet,
    // and at the last one, which closes the round.
    void timeUp()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        w.keys(QStringLiteral("a"));
        QVERIFY(w.fireClock(30));
        // Half of 99 is 49.5, rounded up to 50. The two spots read below lie on either side of
        // that edge: 25 is inside the bar and 60 is beyond it.
        QCOMPARE(w.find("picProgres")->width(), 50);
        QImage shot = w.form->grab().toImage();
        QCOMPARE(shot.pixelColor(QPoint(260 + 25, 110 + 10) * shot.devicePixelRatio()).rgb(), controlBack.rgb());
        QCOMPARE(shot.pixelColor(QPoint(260 + 60, 110 + 10) * shot.devicePixelRatio()).rgb(), windowBack.rgb());
        // The bar grows inside the track's border and leaves it drawn.
        const QRgb border = w.find("picVreme")->palette().color(QPalette::WindowText).rgb();
        QCOMPARE(shot.pixelColor(QPoint(260, 110 + 10) * shot.devicePixelRatio()).rgb(), border);

        QVERIFY(w.fireClock(29));
        QCOMPARE(w.text("lblInfo"), QString());
        QVERIFY(w.input()->isEnabled());

        // This single tick is the sixtieth, after 30 and 29, so it pins down the exact moment when
        // the time is up.
        QVERIFY(w.fire("Vreme"));
        QCOMPARE(w.text("lblInfo"), QStringLiteral("Vreme je isteklo."));
        QCOMPARE(w.text("txtNajduza"), firstWord);
        QVERIFY(!w.input()->isEnabled());
        QVERIFY(!w.timerOn("Vreme"));
        QCOMPARE(w.find("picProgres")->width(), 99);
        shot = w.form->grab().toImage();
        QCOMPARE(shot.pixelColor(QPoint(260 + 97, 110 + 10) * shot.devicePixelRatio()).rgb(), controlBack.rgb());

        // The box is closed: neither keys nor Enter reach the game.
        w.keys(QStringLiteral("p"));
        w.key(Qt::Key_Return);
        // The A typed before the time ran out is still shown, and the Enter did not turn it into
        // points.
        QCOMPARE(w.input()->text(), QStringLiteral("A"));
        QCOMPARE(w.text("lblPoeni"), QStringLiteral("0"));

        QVERIFY(w.fire("infoTimer"));
        QCOMPARE(w.text("lblInfo"), QString());
    }
    // Once the best words were shown nothing typed changes the round's points, whatever
    // the verdict before: the answer box is closed and Enter judges no more.
    void bestWordsEndTheRound_data()
    {
        QTest::addColumn<QString>("typed"); // before the verdict; "-": the time runs out
        QTest::addColumn<QString>("points");
        QTest::newRow("after Enter on an empty box") << "" << "0";
        QTest::newRow("after a word") << "napred" << "60";
        QTest::newRow("after the time ran out") << "-" << "0";
    }
    // Brings the round to its verdict, opens the list of best words with F2 and then tries to
    // score with the word the list gives away.
    void bestWordsEndTheRound()
    {
        QFETCH(QString, typed);
        QFETCH(QString, points);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        // The dash is a marker for the row and is not typed. The clock then runs to its end and no
        // Enter is needed.
        if (typed == QLatin1String("-")) {
            QVERIFY(w.fireClock(kodrevina::Game::answerTicks));
        } else {
            w.keys(typed);
            w.key(Qt::Key_Return);
        }
        QVERIFY(w.find("txtNajduza")->toolTip().contains(QLatin1String("runda zavrsena")));
        w.key(Qt::Key_F2);
        const auto *list = w.form->findChild<BestWordsWindow *>();
        QVERIFY(list && list->isVisible());
        // A verdict alone leaves the box open after Enter, so in the first two rows it is the list
        // that closes it.
        QVERIFY(!w.input()->isEnabled());

        // The list's top word, typed into the game's window and entered.
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        // If the box took this word it would bring 120 points, which no row expects.
        w.keys(firstWord);
        w.key(Qt::Key_Return);
        QCOMPARE(w.text("lblPoeni"), points);
        QVERIFY(!w.input()->isEnabled());
        QVERIFY(w.inputInSync());

        // The next round takes answers again.
        queueNewGame(*w.random, 9, 0, 1, "BCD");
        w.click("lblNova");
        w.revealAll();
        QVERIFY(w.input()->isEnabled());
    }

    // Every text the player reads stands out from its background by 4.5:1 at least, the
    // disabled controls' text too.
    void readableText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("end"); // how the round is brought to the moment: word, time or none
        QTest::addColumn<bool>("enabled");
        QTest::newRow("the computer's word after a verdict") << "txtNajduza" << "word" << false;
        QTest::newRow("the computer's word after the time-out") << "txtNajduza" << "time" << false;
        QTest::newRow("the answer after the time-out") << "txtInput" << "time" << false;
        QTest::newRow("the answer while answering") << "txtInput" << "none" << true;
        QTest::newRow("Start, disabled while answering") << "lblStartStop" << "none" << false;
        QTest::newRow("Nova") << "lblNova" << "none" << true;
        QTest::newRow("the info line") << "lblInfo" << "word" << true;
        QTest::newRow("the points") << "lblPoeni" << "word" << true;
        QTest::newRow("the computer's word's caption") << "Label1" << "word" << true;
    }
    // Brings the window to the moment the row names, finds the control's two colours in a picture
    // of it and compares them. "napred" is typed in every row, so the answer box has text to
    // measure.
    void readableText()
    {
        QFETCH(QString, name);
        QFETCH(QString, end);
        QFETCH(bool, enabled);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        w.keys(QStringLiteral("napred"));
        if (end == QLatin1String("word"))
            w.key(Qt::Key_Return);
        else if (end == QLatin1String("time"))
            QVERIFY(w.fireClock(kodrevina::Game::answerTicks));
        QWidget *control = w.find(name.toLatin1().constData());
        // Disabled controls are drawn in other colours, so the state is confirmed first; otherwise
        // a row could measure a moment it does not mean.
        QCOMPARE(control->isEnabled(), enabled);
        // Inside a text box's frame, which is no text.
        const Drawn drawn = drawnColours(control, qobject_cast<QLineEdit *>(control) ? 4 : 0);
        const double ratio = contrast(drawn.text, drawn.background);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                              .arg(drawn.text.name(), drawn.background.name())
                                              .arg(ratio, 0, 'f', 2)));
    }

    // The menus Qt gives the text boxes read in Serbian: every item, none left in English.
    void contextMenusInSerbian_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("the answer box") << "txtInput"
                                        << QStringList{"Opozovi", "Ponovi", "Iseci", "Kopiraj", "Nalepi", "Obrisi",
                                                       "Izaberi sve"};
        // Read-only: what reading needs.
        QTest::newRow("the rules") << "txtPravila" << QStringList{"Kopiraj", "Izaberi sve"};
    }
    // Builds each menu directly and reads its items without opening it. The texts come from the
    // catalogue that initTestCase() installs.
    void contextMenusInSerbian()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, items);
        Window w;
        w.revealAll();
        w.keys(QStringLiteral("napred"));
        // F1 brings up the rules, so their text box is there to be found by name below.
        w.key(Qt::Key_F1);
        std::unique_ptr<QMenu> menu;
        // The two controls are of different classes, so the lookup by class and name also tells
        // which branch applies. The caller owns the menu either way, hence the smart pointer.
        if (auto *box = w.form->findChild<QLineEdit *>(control))
            menu.reset(box->createStandardContextMenu());
        else if (auto *text = w.form->findChild<QPlainTextEdit *>(control))
            menu.reset(text->createStandardContextMenu());
        QVERIFY(menu);
        QStringList shown;
        for (const QAction *action : menu->actions()) {
            // An item's text may carry a shortcut after a tab and an ampersand before its access
            // key. "&Kopiraj\tCtrl+C" is compared as "Kopiraj"; separators have no text to
            // compare.
            if (!action->isSeparator())
                shown << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        }
        QCOMPARE(shown, items);
    }

    // The window's message says what went wrong in Serbian, its button too.
    void messageBoxInSerbian()
    {
        GameWindow::reportFailure(kodrevina::WordSourceError("Recnik ne odgovara."));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        box->accept();
        QCOMPARE(buttons, QStringList{QStringLiteral("U redu")});
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared.
QTEST_MAIN(WindowTest)
#include "test_window.moc"
