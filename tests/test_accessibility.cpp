// The window as assistive technology and the keyboard reach it: the labels that serve as
// buttons are buttons with a press action, the other controls read as their text, and the
// window's shortcuts draw a new game or quit wherever the focus is.

#include "spoken.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <private/qguiapplication_p.h>

#include <memory>
#include <optional>
#include <vector>

using kodrevina::Phase;

Q_DECLARE_METATYPE(kodrevina::Phase)

namespace {

// The first game's slots read N E Z A B O R A V N I K; the next new game draws kompjuter,
// the second of the two nine-letter words, with the fillers A B C.
struct Window : testing::Window {
    Window() : testing::Window({{9, {"zaboravni", "kompjuter"}}, {12, {"Nezaboravnik"}}})
    {
        testing::queueNewGame(*random, 9, 1, 2, "ABC");
    }

    QAccessibleInterface *accessible(const char *name) const
    {
        return QAccessible::queryAccessibleInterface(find(name));
    }
    // The press action clicks as a key would, after a moment; a disabled button never does.
    void press(const char *name) const
    {
        QAccessibleActionInterface *actions = accessible(name)->actionInterface();
        QVERIFY(actions);
        auto *button = find<QAbstractButton>(name);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        actions->doAction(QAccessibleActionInterface::pressAction());
        if (button->isEnabled())
            QVERIFY(clicked.wait(2000));
        else
            QVERIFY(!clicked.wait(200));
    }
    Phase phase() const { return game().phase(); }

    // Start and twelve Stops by mouse, then a word typed: the answer box has the focus.
    void reachAnswering() const
    {
        revealAll();
        keys(QStringLiteral("zaboravni"));
    }
    void reach(Phase target) const
    {
        if (target == Phase::revealing)
            click("lblStartStop");
        else if (target == Phase::answering)
            reachAnswering();
    }
    bool drewSecondGame() const { return game().computerWord() == "kompjuter" && phase() == Phase::drawn; }
};

// What a screen reader would be told while it listens: each event with the object's name and
// its accessible name at that moment.
struct Heard {
    QAccessible::Event type;
    QString object;
    QString name;
};

class ScreenReader {
public:
    ScreenReader()
    {
        heard().clear();
        platform_ = QGuiApplicationPrivate::platformIntegration()->accessibility();
        platform_->setActive(true);
        before_ = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            QAccessibleInterface *target = event->accessibleInterface();
            heard().push_back({event->type(), event->object() ? event->object()->objectName() : QString(),
                               target ? target->text(QAccessible::Name) : QString()});
        });
    }
    ~ScreenReader()
    {
        QAccessible::installUpdateHandler(before_);
        platform_->setActive(false);
    }
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    // The names told by events of this type, from objects whose name starts with prefix.
    static QStringList names(QAccessible::Event type, const QString &prefix)
    {
        QStringList result;
        for (const Heard &event : heard()) {
            if (event.type == type && event.object.startsWith(prefix))
                result << event.name;
        }
        return result;
    }
    static void forget() { heard().clear(); }

private:
    static std::vector<Heard> &heard()
    {
        static std::vector<Heard> events;
        return events;
    }
    QPlatformAccessibility *platform_ = nullptr;
    QAccessible::UpdateHandler before_ = nullptr;
};

// What the window says, told by its announcer's notification.
const QString notice = QStringLiteral("obavestenje");

// The accessibility test's words, with a spelling of the computer's word of its own.
class SpelledWords final : public kodrevina::WordSource {
public:
    int count(int length) override { return words_.count(length); }
    std::string wordAt(int length, int k) override { return words_.wordAt(length, k); }
    bool contains(std::string_view candidate) override { return words_.contains(candidate); }
    void visitWords(const std::function<void(std::string_view, std::size_t)> &visit) override
    {
        words_.visitWords(visit);
    }
    std::string spelling(std::string_view word) override
    {
        return word == "Nezaboravnik" ? "NEŽABORAVNIK" : std::string();
    }

private:
    testing::FakeWords words_{{{12, {"Nezaboravnik"}}}};
};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Start") << "lblStartStop" << "Start";
        QTest::newRow("Nova") << "lblNova" << "Nova";
        QTest::newRow("Izlaz") << "lblIzlaz" << "Izlaz";
    }
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        Window w;
        QAccessibleInterface *button = w.accessible(name.toLatin1().constData());
        QVERIFY(button && button->isValid());
        QCOMPARE(button->object(), w.find(name.toLatin1().constData()));
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), caption);
        QVERIFY(!button->state().disabled);
        QVERIFY(button->actionInterface());
        QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    void pressNovaDrawsNewGame()
    {
        Window w;
        w.reachAnswering();
        QCOMPARE(w.phase(), Phase::answering);
        w.press("lblNova");
        QVERIFY(w.drewSecondGame());
        QCOMPARE(w.find<QLineEdit>("txtInput")->text(), QString());
    }

    // Start turns the slots and is renamed Stop; after the twelfth Stop the button is
    // disabled, says so, and its action does nothing.
    void pressStartStopRevealsThenIsDisabled()
    {
        Window w;
        QAccessibleInterface *button = w.accessible("lblStartStop");
        w.press("lblStartStop");
        QCOMPARE(w.phase(), Phase::revealing);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Stop"));

        for (int i = 0; i < kodrevina::slotCount; ++i)
            w.press("lblStartStop");
        QCOMPARE(w.game().revealed(), kodrevina::slotCount);
        QCOMPARE(w.phase(), Phase::answering);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Start"));
        QVERIFY(button->state().disabled);

        const QString captions = w.slotCaptions();
        w.press("lblStartStop");
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Start"));
        QCOMPARE(w.phase(), Phase::answering);
        QVERIFY(!w.timerOn("Timor"));
        QVERIFY(w.input()->isEnabled());
        QCOMPARE(w.slotCaptions(), captions);
        QCOMPARE(w.game().revealed(), kodrevina::slotCount);
    }

    void pressIzlazCloses()
    {
        Window w;
        QVERIFY(w.form->isVisible());
        w.press("lblIzlaz");
        QVERIFY(!w.form->isVisible());
    }

    // After a judged answer every control that shows something reads as what it shows.
    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QAccessible::Text>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("first slot") << "lblSlovo0" << QAccessible::StaticText << QAccessible::Name << "Slovo 1: N";
        QTest::newRow("last slot") << "lblSlovo11" << QAccessible::StaticText << QAccessible::Name << "Slovo 12: K";
        QTest::newRow("points") << "lblPoeni" << QAccessible::StaticText << QAccessible::Name << "90";
        QTest::newRow("points' caption") << "Label2" << QAccessible::StaticText << QAccessible::Name << "Poeni:";
        QTest::newRow("info line") << "lblInfo" << QAccessible::StaticText << QAccessible::Name
                                   << "Prihvatamo vasu rec.";
        QTest::newRow("answer") << "txtInput" << QAccessible::EditableText << QAccessible::Value << "ZABORAVNI";
        QTest::newRow("computer's word") << "txtNajduza" << QAccessible::EditableText << QAccessible::Value
                                         << "NEZABORAVNIK";
        QTest::newRow("answer's name") << "txtInput" << QAccessible::EditableText << QAccessible::Name << "Vaša reč";
        QTest::newRow("computer's word's name") << "txtNajduza" << QAccessible::EditableText << QAccessible::Name
                                                << "Reč računara";
        QTest::newRow("time bar's name") << "picVreme" << QAccessible::ProgressBar << QAccessible::Name << "Vreme";
    }
    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QFETCH(QAccessible::Text, kind);
        QFETCH(QString, text);
        Window w;
        w.reachAnswering();
        w.key(Qt::Key_Return);
        QCOMPARE(w.phase(), Phase::judged);

        QAccessibleInterface *control = w.accessible(name.toLatin1().constData());
        QVERIFY(control && control->isValid());
        QCOMPARE(control->role(), role);
        QCOMPARE(control->text(kind), text);
    }

    // The points are read once, after their caption: the number, labelled by "Poeni:".
    void pointsLabelledByCaption()
    {
        Window w;
        const auto labels = w.accessible("lblPoeni")->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), w.find("Label2"));
    }

    // Typed to whatever has the focus, the answer box included, whose own key handling
    // drops control characters: the shortcut is matched before the box sees the key.
    void shortcuts_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("quits");
        QTest::newRow("Ctrl+N at the start") << Phase::drawn << Qt::Key_N << false;
        QTest::newRow("Ctrl+N while the letters turn") << Phase::revealing << Qt::Key_N << false;
        QTest::newRow("Ctrl+N in the answer box") << Phase::answering << Qt::Key_N << false;
        QTest::newRow("Ctrl+Q at the start") << Phase::drawn << Qt::Key_Q << true;
        QTest::newRow("Ctrl+Q in the answer box") << Phase::answering << Qt::Key_Q << true;
    }
    void shortcuts()
    {
        QFETCH(Phase, phase);
        QFETCH(Qt::Key, key);
        QFETCH(bool, quits);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.reach(phase);
        QCOMPARE(w.phase(), phase);
        if (phase == Phase::answering)
            QCOMPARE(QApplication::focusWidget(), w.find("txtInput"));

        w.key(key, Qt::ControlModifier);
        if (quits) {
            QVERIFY(!w.form->isVisible());
        } else {
            QVERIFY(w.form->isVisible());
            QVERIFY(w.drewSecondGame());
        }
    }

    // Holding Ctrl+N draws once, as one click does: the key's repeats are not shortcuts.
    void heldCtrlNDrawsOnce()
    {
        Window w;
        testing::queueNewGame(*w.random, 9, 0, 2, "DEF"); // a third game would draw zaboravni
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.reachAnswering();
        const QString ctrlN(QChar(0x0E));
        const auto pressCtrlN = [&](bool autoRepeat) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w.form.get();
            QTest::simulateEvent(target, true, Qt::Key_N, Qt::ControlModifier, ctrlN, autoRepeat);
        };
        pressCtrlN(false);
        QVERIFY(w.drewSecondGame());
        const std::size_t pending = w.random->pending();
        pressCtrlN(true);
        pressCtrlN(true);
        QCOMPARE(w.random->pending(), pending);
        QVERIFY(w.drewSecondGame());
    }
    // The time bar is a progress bar: its value the ticks the bar has counted, of 60. Its
    // changes are not told: Orca would say them as percentages every few seconds.
    void timeBar_data()
    {
        QTest::addColumn<int>("ticks");  // clock ticks after the answer box opened
        QTest::addColumn<bool>("enter"); // then the typed word is judged
        QTest::addColumn<int>("value");
        QTest::newRow("the clock not started") << -1 << false << 0;
        QTest::newRow("seven seconds in") << 7 << false << 7;
        QTest::newRow("after a verdict on a word") << 7 << true << 0;
        QTest::newRow("the time ran out") << 60 << false << 60;
    }
    void timeBar()
    {
        QFETCH(int, ticks);
        QFETCH(bool, enter);
        QFETCH(int, value);
        static QList<int> told;
        told.clear();
        // As when a screen reader listens: the platform's accessibility on, its events caught.
        QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::ValueChanged && event->object()->objectName() == QLatin1String("picVreme"))
                told << static_cast<QAccessibleValueChangeEvent *>(event)->value().toInt();
        });
        Window w;
        if (ticks >= 0) {
            w.reachAnswering();
            QVERIFY(w.fireClock(ticks));
        }
        if (enter)
            w.key(Qt::Key_Return);
        QAccessible::installUpdateHandler(before);
        platform->setActive(false);

        QAccessibleInterface *bar = w.accessible("picVreme");
        QVERIFY(bar && bar->isValid());
        QCOMPARE(bar->role(), QAccessible::ProgressBar);
        QAccessibleValueInterface *values = bar->valueInterface();
        QVERIFY(values);
        QCOMPARE(values->minimumValue().toInt(), 0);
        QCOMPARE(values->maximumValue().toInt(), 60);
        QCOMPARE(values->currentValue().toInt(), value);
        QCOMPARE(bar->text(QAccessible::Value), QStringLiteral("%1 od 60").arg(value));
        QCOMPARE(told, QList<int>());
    }

    // Each verdict and the time-out are said once, as a notification that starts showing (what
    // AT-SPI passes on and Orca speaks) and an alert: short, the computer's word first.
    void verdictsHeard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("ticks"); // of the clock, before Enter (60: the time runs out)
        QTest::addColumn<QString>("said");
        QTest::newRow("accepted") << "zaboravni" << 0 << "Prihvaćeno, računar NEZABORAVNIK, 90 poena.";
        QTest::newRow("accepted after 7 s") << "zaboravni" << 7 << "Prihvaćeno, računar NEZABORAVNIK, 83 poena.";
        QTest::newRow("no such word") << "zabora" << 3 << "Reč ne postoji, računar NEZABORAVNIK.";
        QTest::newRow("nothing typed") << "" << 0 << "Reč ne postoji, računar NEZABORAVNIK.";
        // The computer's word as stored, as the time-out shows it.
        QTest::newRow("time ran out") << "zabor" << 60 << "Vreme je isteklo, računar Nezaboravnik.";
    }
    void verdictsHeard()
    {
        QFETCH(QString, typed);
        QFETCH(int, ticks);
        QFETCH(QString, said);
        Window w;
        w.revealAll();
        w.keys(typed);
        const bool timeOut = ticks == kodrevina::Game::answerTicks;
        QVERIFY(w.fireClock(timeOut ? ticks - 1 : ticks));
        {
            ScreenReader reader;
            if (timeOut)
                QVERIFY(w.fireClock(1));
            else
                w.key(Qt::Key_Return);
            QCOMPARE(ScreenReader::names(QAccessible::ObjectShow, notice), QStringList{said});
            QCOMPARE(ScreenReader::names(QAccessible::Alert, notice), QStringList{said});
            // A notification in a status bar: Orca says its text without calling it one.
            QAccessibleInterface *told = w.accessible("obavestenje");
            QCOMPARE(told->role(), QAccessible::Notification);
            QCOMPARE(told->parent()->role(), QAccessible::StatusBar);
            // The clearing of the info line 1.6 s later says nothing.
            ScreenReader::forget();
            QVERIFY(w.fire("infoTimer"));
            QCOMPARE(ScreenReader::names(QAccessible::ObjectShow, notice), QStringList());
        }
        QCOMPARE(w.find<QLabel>("lblInfo")->text(), QString());
    }

    // A refused answer is said with why, where the words know it, after the computer's word.
    void refusalsSaidWhy_data()
    {
        using Kind = kodrevina::WordNote::Kind;
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("said");
        const QString verdict = QStringLiteral("Reč ne postoji, računar NEZABORAVNIK.");
        QTest::newRow("nothing known") << int(Kind::NoKnowledge) << "" << verdict;
        QTest::newRow("unknown") << int(Kind::Unknown) << "" << verdict + " Rečnik ne zna reč ZABORA.";
        QTest::newRow("a form") << int(Kind::FormOf) << "ZABORAV" << verdict + " ZABORA je oblik reči ZABORAV.";
        QTest::newRow("a name") << int(Kind::Name) << "" << verdict + " ZABORA je ime.";
    }
    void refusalsSaidWhy()
    {
        QFETCH(int, kind);
        QFETCH(QString, base);
        QFETCH(QString, said);
        Window w;
        w.words->notes["ZABORA"] = kodrevina::WordNote{kodrevina::WordNote::Kind(kind), base.toStdString()};
        w.revealAll();
        w.keys(QStringLiteral("zabora"));
        ScreenReader reader;
        w.key(Qt::Key_Return);
        QCOMPARE(ScreenReader::names(QAccessible::ObjectShow, notice), QStringList{said});
    }

    // Where the words know how the computer's word is written, it is said so; the box still
    // shows it without diacritics.
    void computerWordAsSpelled()
    {
        auto random = std::make_unique<testing::ScriptedRandom>();
        testing::queueNewGame(*random, kodrevina::slotCount, 0, 1);
        GameWindow form(std::make_unique<SpelledWords>(), std::move(random));
        form.show();
        form.startUp();
        for (int i = 0; i <= kodrevina::slotCount; ++i)
            QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("lblStartStop")), Qt::LeftButton);
        ScreenReader reader;
        QTest::keyClick(form.findChild<QWidget *>(QStringLiteral("txtInput")), Qt::Key_Return);
        QCOMPARE(ScreenReader::names(QAccessible::ObjectShow, notice),
                 QStringList{QStringLiteral("Reč ne postoji, računar NEŽABORAVNIK.")});
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("txtNajduza"))->text(), QStringLiteral("NEZABORAVNIK"));
    }

    // One reveal says Stop once and each slot's letter once, when it is fixed, however long
    // it flickered; each slot says its place.
    void flickerIsQuiet()
    {
        Window w;
        ScreenReader reader;
        w.click("lblStartStop");
        for (int slot = 0; slot < kodrevina::slotCount; ++slot) {
            for (int tick = 0; tick < 25; ++tick)
                QVERIFY(w.fire("Timor"));
            w.click("lblStartStop");
        }
        QCOMPARE(w.phase(), Phase::answering);
        const QStringList told = ScreenReader::names(QAccessible::NameChanged, QStringLiteral("lblSlovo"));
        QStringList expected;
        QStringList heard = {QStringLiteral("Stop")};
        for (int slot = 0; slot < kodrevina::slotCount; ++slot) {
            expected << QStringLiteral("Slovo %1: %2").arg(slot + 1).arg(QLatin1Char("NEZABORAVNIK"[slot]));
            heard << QString(QLatin1Char("NEZABORAVNIK"[slot]));
        }
        QCOMPARE(told, expected);
        QCOMPARE(ScreenReader::names(QAccessible::ObjectShow, notice), heard);
        // A new game hides the letters and says so, once a slot.
        ScreenReader::forget();
        w.click("lblNova");
        QCOMPARE(ScreenReader::names(QAccessible::NameChanged, QStringLiteral("lblSlovo")).size(), kodrevina::slotCount);
        QCOMPARE(w.accessible("lblSlovo2")->text(QAccessible::Name), QStringLiteral("Slovo 3"));
        QCOMPARE(ScreenReader::names(QAccessible::ObjectShow, notice), QStringList());
    }

    // F3 says the letters there are to type, F4 the time left, wherever the focus is.
    void spokenKeys_data()
    {
        QTest::addColumn<int>("stops");   // Start and Stops clicked (13: all the letters fixed)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("ticks");   // of the clock (60: the time runs out)
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("time");
        QTest::newRow("at the start") << 0 << "" << 0 << false << "Nijedno slovo još nije otkriveno."
                                      << "Vreme teče od dvanaestog slova.";
        QTest::newRow("three letters fixed") << 4 << "" << 0 << false << "N E Z" << "Vreme teče od dvanaestog slova.";
        QTest::newRow("all fixed") << 13 << "" << 0 << false << "N E Z A B O R A V N I K" << "Još 60 sekundi.";
        // ZABOR takes the first A of the row.
        QTest::newRow("a word typed") << 13 << "zabor" << 7 << false << "N E A V N I K" << "Još 53 sekunde.";
        QTest::newRow("every letter typed") << 13 << "nezaboravnik" << 39 << false << "Sva slova su u vašoj reči."
                                            << "Još 21 sekunda.";
        QTest::newRow("after a verdict") << 13 << "zabor" << 7 << true << "N E A V N I K" << "Vreme je stalo kod ocene.";
        QTest::newRow("the time ran out") << 13 << "zabor" << 60 << false << "N E Z A B O R A V N I K"
                                          << "Vreme je isteklo.";
    }
    void spokenKeys()
    {
        QFETCH(int, stops);
        QFETCH(QString, typed);
        QFETCH(int, ticks);
        QFETCH(bool, enter);
        QFETCH(QString, row);
        QFETCH(QString, time);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        for (int i = 0; i < stops; ++i)
            w.click("lblStartStop");
        w.keys(typed);
        QVERIFY(ticks == 0 || w.fireClock(ticks));
        if (enter)
            w.key(Qt::Key_Return);
        ScreenReader reader;
        w.key(Qt::Key_F3);
        w.key(Qt::Key_F4);
        QCOMPARE(ScreenReader::names(QAccessible::ObjectShow, notice), (QStringList{row, time}));
    }

    // F2 before the round is over opens nothing, and says so once.
    void bestWordsTooEarly()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.reachAnswering();
        ScreenReader reader;
        w.key(Qt::Key_F2);
        QCOMPARE(ScreenReader::names(QAccessible::ObjectShow, notice),
                 QStringList{QStringLiteral("Najduže reči posle kraja runde.")});
        QVERIFY(!w.form->findChild<QWidget *>(QStringLiteral("najduzeReci")));
    }

    // While the answer clock runs, the time left is said unasked at 30, 10 and 5 seconds.
    void timeLeftUnasked()
    {
        Window w;
        w.revealAll();
        ScreenReader reader;
        QVERIFY(w.fireClock(kodrevina::Game::answerTicks - 1));
        QCOMPARE(ScreenReader::names(QAccessible::ObjectShow, notice),
                 (QStringList{QStringLiteral("Još 30 sekundi."), QStringLiteral("Još 10 sekundi."),
                              QStringLiteral("Još 5 sekundi.")}));
    }

    // A typed character the answer cannot take is said as refused (a reader has already
    // echoed the key as if it went in).
    void refusedLetters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::newRow("not in the row") << "zaq" << "nema slova Q";
        QTest::newRow("all taken") << "kk" << "nema više slova K";
        QTest::newRow("a digit") << "za5" << "nema slova 5";
        QTest::newRow("accepted letters") << "zaboravnik" << "";
    }
    void refusedLetters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, said);
        Window w;
        w.revealAll();
        ScreenReader reader;
        w.keys(typed);
        QCOMPARE(ScreenReader::names(QAccessible::ObjectShow, notice),
                 said.isEmpty() ? QStringList() : QStringList{said});
    }

    // Serbian counts its nouns: the form after a number, as the spoken texts say it.
    void countedNouns_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("points");
        QTest::newRow("1") << 1 << "1 sekunda" << "1 poen";
        QTest::newRow("2") << 2 << "2 sekunde" << "2 poena";
        QTest::newRow("4") << 4 << "4 sekunde" << "4 poena";
        QTest::newRow("5") << 5 << "5 sekundi" << "5 poena";
        QTest::newRow("11") << 11 << "11 sekundi" << "11 poena";
        QTest::newRow("12") << 12 << "12 sekundi" << "12 poena";
        QTest::newRow("21") << 21 << "21 sekunda" << "21 poen";
        QTest::newRow("23") << 23 << "23 sekunde" << "23 poena";
        QTest::newRow("111") << 111 << "111 sekundi" << "111 poena";
        QTest::newRow("-31") << -31 << "minus 31 sekunda" << "minus 31 poen";
    }
    void countedNouns()
    {
        QFETCH(int, count);
        QFETCH(QString, seconds);
        QFETCH(QString, points);
        QCOMPARE(spoken::seconds(count), seconds);
        QCOMPARE(spoken::points(count), points);
    }

    // The focus is never nowhere: after the time-out on Nova, which Tab reaches with Izlaz
    // and Space presses; after the best words close, back in the game on Nova.
    void focusAfterTheRound()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        QVERIFY(w.fireClock(kodrevina::Game::answerTicks));
        QCOMPARE(QApplication::focusWidget(), w.find("lblNova"));
        w.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.find("lblIzlaz"));
        w.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.find("lblNova"));

        w.key(Qt::Key_F2);
        auto *best = w.form->findChild<QWidget *>(QStringLiteral("najduzeReci"));
        QVERIFY(best && best->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(best));
        QTest::keyClick(best->windowHandle(), Qt::Key_Escape);
        QVERIFY(!best->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QCOMPARE(QApplication::focusWidget(), w.find("lblNova"));

        w.key(Qt::Key_Space);
        QVERIFY(w.drewSecondGame());
        QCOMPARE(QApplication::focusWidget(), w.find("lblStartStop"));
    }

    // The answer box's context menu is named as it opens, an action it can take current: a
    // bare popup opens without a word for a reader.
    void contextMenuNamed()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.reachAnswering();
        ScreenReader reader;
        QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(5, 5), w.input()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.input(), &open);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(ScreenReader::names(QAccessible::ObjectShow, notice), QStringList{QStringLiteral("Meni za vašu reč")});
        QCOMPARE(menu->accessibleName(), QStringLiteral("Meni za vašu reč"));
        QVERIFY(menu->activeAction() && menu->activeAction()->isEnabled());
        menu->close();
        QCOMPARE(QApplication::focusWidget(), w.input());
    }

    // The rules opened from the best words give the focus back to the list when they close.
    void rulesFromTheBestWords()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        w.key(Qt::Key_Return);
        w.key(Qt::Key_F2);
        auto *best = w.form->findChild<QWidget *>(QStringLiteral("najduzeReci"));
        QVERIFY(QTest::qWaitForWindowActive(best));
        QWidget *list = best->findChild<QWidget *>(QStringLiteral("lstNajduze"));
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(best->windowHandle(), Qt::Key_F1);
        auto *rules = w.form->findChild<QWidget *>(QStringLiteral("pravila"));
        QVERIFY(rules && rules->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(rules));
        QTest::keyClick(rules->windowHandle(), Qt::Key_Escape);
        QVERIFY(!rules->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(best));
        QCOMPARE(QApplication::focusWidget(), list);
    }

    // The window opens with the focus on Start, a named button; the keyboard alone then plays:
    // Space on it starts once (the window's Space, not a second click of the button's own).
    void firstFocusOnStart()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QCOMPARE(QApplication::focusWidget(), w.find("lblStartStop"));
        QAccessibleInterface *start = w.accessible("lblStartStop");
        QVERIFY(start->state().focused);
        QCOMPARE(start->text(QAccessible::Name), QStringLiteral("Start"));
        w.key(Qt::Key_Space);
        QCOMPARE(w.phase(), Phase::revealing);
        QCOMPARE(w.game().revealed(), 0);
        for (int i = 0; i < kodrevina::slotCount; ++i)
            w.key(Qt::Key_Space);
        QCOMPARE(w.phase(), Phase::answering);
        QCOMPARE(QApplication::focusWidget(), w.input());
        w.keys(QStringLiteral("zaboravni"));
        w.key(Qt::Key_Return);
        QCOMPARE(w.phase(), Phase::judged);
        QCOMPARE(w.find<QLabel>("lblPoeni")->text(), QStringLiteral("90"));
    }

    // F1 opens the rules, wherever the focus is; a text a screen reader reads by name, which
    // names the keys the window answers to; Escape closes it.
    void rules_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::newRow("at the start") << Phase::drawn;
        QTest::newRow("in the answer box") << Phase::answering;
    }
    void rules()
    {
        QFETCH(Phase, phase);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.reach(phase);
        w.key(Qt::Key_F1);
        auto *rules = w.form->findChild<QWidget *>(QStringLiteral("pravila"));
        QVERIFY(rules && rules->isVisible());
        QVERIFY(!rules->frameGeometry().intersects(w.form->frameGeometry()));
        auto *text = rules->findChild<QPlainTextEdit *>();
        QVERIFY(text);
        QTRY_COMPARE(QApplication::focusWidget(), text);
        QAccessibleInterface *reading = QAccessible::queryAccessibleInterface(text);
        QCOMPARE(reading->text(QAccessible::Name), QStringLiteral("Pravila igre"));
        QVERIFY(reading->state().readOnly);
        QVERIFY(reading->textInterface());
        const QString said = reading->textInterface()->text(0, reading->textInterface()->characterCount());
        for (const char *key : {"Razmak", "Enter", "Tab", "F1", "F2", "F3", "F4", "Ctrl+N", "Ctrl+Q", "Escape"})
            QVERIFY2(said.contains(QLatin1String(key)), key);
        // The game stays as it was.
        QCOMPARE(w.phase(), phase);

        QVERIFY(QTest::qWaitForWindowActive(rules));
        QTest::keyClick(rules->windowHandle(), Qt::Key_Escape);
        QVERIFY(!rules->isVisible());
        QVERIFY(w.form->isVisible());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
