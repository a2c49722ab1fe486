// The window before its words are in: what the player does meanwhile is answered at once,
// never held for a later event. A Start pressed runs as soon as the words are in, the
// window closes at once, and words that turn out unusable end the program with status 1
// and the player's message.

#include "game_window.h"
#include "offscreen_notices.h"
#include "scripted.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPromise>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <thread>

using kodrevina::Phase;
using kodrevina::WordSourceError;

namespace {

// Words that come in only when the test lets them, from another thread as a dictionary's
// reading does, and that note being asked for before.
class HeldWords final : public kodrevina::WordSource {
public:
    explicit HeldWords(bool failing) : failing_(failing)
    {
        words_.add("napred");
        words_.add("napredovanje");
    }

    QPromise<void> in;
    bool askedEarly = false;

    void release()
    {
        std::thread reading([this] { in.finish(); });
        reading.join();
    }

    int count(int length) override
    {
        check();
        if (failing_)
            throw WordSourceError("Recnik ne moze da se procita.");
        return words_.count(length);
    }
    std::string wordAt(int length, int k) override
    {
        check();
        return words_.wordAt(length, k);
    }
    bool contains(std::string_view candidate) override
    {
        check();
        return words_.contains(candidate);
    }
    void visitWords(const std::function<void(std::string_view, std::size_t)> &visit) override { words_.visitWords(visit); }

private:
    void check() { askedEarly = askedEarly || !in.future().isFinished(); }

    bool failing_;
    testing::FakeWords words_;
};

// The program's window, shown and waiting for its words.
struct WaitingWindow {
    HeldWords *words = nullptr;
    std::unique_ptr<GameWindow> form;

    explicit WaitingWindow(bool failing = false)
    {
        auto held = std::make_unique<HeldWords>(failing);
        words = held.get();
        auto random = std::make_unique<testing::ScriptedRandom>();
        testing::queueNewGame(*random, kodrevina::slotCount, 0, 1);
        form = std::make_unique<GameWindow>(std::move(held), std::move(random));
        form->startUpWhen(words->in.future());
        form->show();
    }

    QWindow *window() const { return form->windowHandle(); }
    QWidget *find(const char *name) const { return form->findChild<QWidget *>(QString::fromLatin1(name)); }
    QString slot0() const { return form->findChild<QLabel *>(QStringLiteral("lblSlovo0"))->text(); }

    // What the platform hands the program, queued as the window system's events are: the
    // event loop delivers them, no later event needed.
    void queueClick(const char *name) const
    {
        QWidget *control = find(name);
        const QPointF at = control->mapTo(form.get(), control->rect().center());
        for (const bool press : {true, false})
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window(), at, window()->mapToGlobal(at), press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease);
    }
    void queueKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window(), type, key,
                                                                                                  modifiers, text);
    }
};

// Closes the message box the program shows, and remembers its text and whether the game's
// window was still to be seen behind it.
struct MessageBoxCloser {
    QString text;
    bool windowVisible = true;
    QTimer poll;

    explicit MessageBoxCloser(const QWidget &form)
    {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this, &form] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            windowVisible = form.isVisible();
            box->accept();
        });
        poll.start();
    }
};

enum class Input { space, startClicked, spaceFourTimes, novaThenSpace };

} // namespace

Q_DECLARE_METATYPE(Input)

class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        testing::dropOffscreenNotices();
    }

    // Start pressed at the window's map, before the words: nothing can be drawn yet, and the
    // press waits for no other event. Once the words are in, the first game is drawn and its
    // reveal starts, once however often Start was pressed.
    void startPressedBeforeTheWords_data()
    {
        QTest::addColumn<Input>("input");
        QTest::newRow("Space") << Input::space;
        QTest::newRow("a click on Start") << Input::startClicked;
        QTest::newRow("Space four times") << Input::spaceFourTimes;
        QTest::newRow("Nova, then Space") << Input::novaThenSpace;
    }
    void startPressedBeforeTheWords()
    {
        QFETCH(Input, input);
        WaitingWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        switch (input) {
        case Input::space:
            w.queueKey(Qt::Key_Space);
            break;
        case Input::startClicked:
            w.queueClick("lblStartStop");
            break;
        case Input::spaceFourTimes:
            for (int i = 0; i < 4; ++i)
                w.queueKey(Qt::Key_Space);
            break;
        case Input::novaThenSpace:
            w.queueKey(Qt::Key_N, Qt::ControlModifier);
            w.queueKey(Qt::Key_Space);
            break;
        }
        // The loop runs on while the words are out: the press is taken, and nothing is drawn.
        QTest::qWait(100);
        QVERIFY(w.form->game().computerWord().empty());
        QVERIFY(w.slot0().isEmpty());

        w.words->release();
        QTRY_VERIFY_WITH_TIMEOUT(!w.slot0().isEmpty(), 3000);
        QCOMPARE(w.form->game().computerWord(), std::string("napredovanje"));
        QCOMPARE(w.form->game().phase(), Phase::revealing);
        QCOMPARE(w.form->game().revealed(), 0);
        QVERIFY(!w.words->askedEarly);
    }

    // Without a press, the words drawn leave the slots hidden until Start.
    // A reader says the title as the window appears: the round of the day is named before
    // its words are in.
    void roundOfTheDayNamedBeforeTheWords()
    {
        auto held = std::make_unique<HeldWords>(false);
        HeldWords *words = held.get();
        GameWindow form(std::move(held), std::make_unique<testing::ScriptedRandom>());
        form.playRoundOfTheDay(kodrevina::RoundDate{2026, 12, 24});
        form.startUpWhen(words->in.future());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Kodrevina - 24.12.2026"));
    }

    void noPressNoReveal()
    {
        WaitingWindow w;
        w.words->release();
        QTRY_VERIFY_WITH_TIMEOUT(!w.form->game().computerWord().empty(), 3000);
        QCOMPARE(w.form->game().phase(), Phase::drawn);
        QVERIFY(w.slot0().isEmpty());
        w.queueKey(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!w.slot0().isEmpty(), 3000);
    }

    // Ctrl+Q, Izlaz and the window manager's close close the window while the words are
    // still out, with no event after them.
    void closesBeforeTheWords_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+Q") << "Ctrl+Q";
        QTest::newRow("a click on Izlaz") << "Izlaz";
        QTest::newRow("the window manager's close") << "close";
    }
    void closesBeforeTheWords()
    {
        QFETCH(QString, how);
        WaitingWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        if (how == QLatin1String("Ctrl+Q"))
            w.queueKey(Qt::Key_Q, Qt::ControlModifier);
        else if (how == QLatin1String("Izlaz"))
            w.queueClick("lblIzlaz");
        else
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(w.window());
        QTRY_VERIFY_WITH_TIMEOUT(!w.form->isVisible(), 1000);
        QVERIFY(w.form->game().computerWord().empty());
        QVERIFY(!w.words->askedEarly);
    }

    // Words that turn out unusable once the window shows: the window goes, the message tells
    // why, and closing it ends the event loop with 1.
    void unusableWordsEndTheProgram()
    {
        WaitingWindow w(true);
        MessageBoxCloser closer(*w.form);
        // Should the program not end by itself, the test ends it.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        QTimer::singleShot(0, [&w] { w.words->release(); });
        QCOMPARE(QCoreApplication::exec(), 1);
        QCOMPARE(closer.text, QStringLiteral("Recnik ne moze da se procita."));
        QVERIFY(!closer.windowVisible);
        QVERIFY(!w.form->isVisible());
    }
};

QTEST_MAIN(StartUpTest)
#include "test_startup.moc"
