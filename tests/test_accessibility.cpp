// The window as assistive technology and the keyboard reach it: the labels that serve as
// buttons are buttons with a press action, the other controls read as their text, and the
// window's shortcuts draw a new game or quit wherever the focus is.

#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>
#include <optional>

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
        QTest::newRow("first slot") << "lblSlovo0" << QAccessible::StaticText << QAccessible::Name << "N";
        QTest::newRow("last slot") << "lblSlovo11" << QAccessible::StaticText << QAccessible::Name << "K";
        QTest::newRow("points") << "lblPoeni" << QAccessible::StaticText << QAccessible::Name << "90";
        QTest::newRow("points' caption") << "Label2" << QAccessible::StaticText << QAccessible::Name << "Poeni:";
        QTest::newRow("info line") << "lblInfo" << QAccessible::StaticText << QAccessible::Name
                                   << "Prihvatamo vasu rec.";
        QTest::newRow("answer") << "txtInput" << QAccessible::EditableText << QAccessible::Value << "ZABORAVNI";
        QTest::newRow("computer's word") << "txtNajduza" << QAccessible::EditableText << QAccessible::Value
                                         << "NEZABORAVNIK";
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
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
