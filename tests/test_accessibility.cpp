// The window as assistive technology and the keyboard reach it: the labels that serve as
// buttons are buttons with a press action, the other controls read as their text, and the
// window's shortcuts draw a new game or quit wherever the focus is.

#include "accessible_label.h"
#include "form1.h"
#include "scripted.h"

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
struct Window {
    testing::ScriptedRandom *random = nullptr;
    std::unique_ptr<Form1> form;

    Window()
    {
        auto words = std::make_unique<testing::FakeWords>();
        words->add("zaboravni");
        words->add("kompjuter");
        words->add("Nezaboravnik");
        auto script = std::make_unique<testing::ScriptedRandom>();
        random = script.get();
        testing::queueNewGame(*random, kodrevina::slotCount, 0, 1);
        testing::queueNewGame(*random, 9, 1, 2, "ABC");
        form = std::make_unique<Form1>(std::move(words), std::move(script));
        form->startUp();
    }

    template <typename W = QWidget> W *find(const char *name) const
    {
        return form->findChild<W *>(QString::fromLatin1(name));
    }
    QAccessibleInterface *accessible(const char *name) const
    {
        return QAccessible::queryAccessibleInterface(find(name));
    }
    void press(const char *name) const
    {
        QAccessibleActionInterface *actions = accessible(name)->actionInterface();
        QVERIFY(actions);
        actions->doAction(QAccessibleActionInterface::pressAction());
    }
    std::optional<Phase> phase() const { return kodrevina::phaseOf(form->game().controls()); }

    // Start and twelve Stops by mouse, then a word typed: the answer box has the focus.
    void reachAnswering() const
    {
        for (int i = 0; i <= kodrevina::slotCount; ++i)
            QTest::mouseClick(find("lblStartStop"), Qt::LeftButton);
        QTest::keyClicks(find("txtInput"), QStringLiteral("zaboravni"));
    }
    void reach(Phase target) const
    {
        if (target == Phase::revealing)
            QTest::mouseClick(find("lblStartStop"), Qt::LeftButton);
        else if (target == Phase::answering)
            reachAnswering();
    }
    bool drewSecondGame() const { return form->game().computerWord() == "kompjuter" && phase() == Phase::drawn; }
};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        kodrevina::installAccessibility();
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
        QCOMPARE(w.form->game().revealPos(), kodrevina::slotCount);
        QCOMPARE(w.phase(), Phase::answering);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Start"));
        QVERIFY(button->state().disabled);

        const kodrevina::Controls before = w.form->game().controls();
        w.press("lblStartStop");
        const kodrevina::Controls &after = w.form->game().controls();
        QCOMPARE(after.lblStartStop.caption, before.lblStartStop.caption);
        QCOMPARE(after.Timor, before.Timor);
        QCOMPARE(after.txtInput.enabled, before.txtInput.enabled);
        QCOMPARE(after.lblSlovo, before.lblSlovo);
        QCOMPARE(w.form->game().revealPos(), kodrevina::slotCount);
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
                                   << QString::fromLatin1(kodrevina::Game::msgAccepted);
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
        QTest::keyClick(w.find("txtInput"), Qt::Key_Return);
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

        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w.form.get();
        QTest::keyClick(target, key, Qt::ControlModifier);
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
