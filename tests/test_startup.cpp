// The program's start and its end on a failing dictionary: the window is shown and drawn
// before the first game is drawn, a click the player made meanwhile runs after that game,
// and a dictionary that fails at start-up or in play ends the program with status 1 and
// the player's message.

#include "game_window.h"
#include "run_game.h"
#include "scripted.h"

#include <QMessageBox>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

using kodrevina::Phase;
using kodrevina::WordSourceError;

namespace {

// Words that fail when told to, and remember how the window stood at the first draw.
class WatchedWords final : public kodrevina::WordSource {
public:
    enum class Failing { never, opening, firstDraw, lookup };

    explicit WatchedWords(Failing failing) : failing_(failing)
    {
        words_.add("napred");
        words_.add("napredovanje");
    }

    QWidget *window = nullptr;
    bool visibleAtFirstDraw = false;

    int count(int length) override
    {
        if (draws_++ == 0 && window)
            visibleAtFirstDraw = window->isVisible();
        if (failing_ == Failing::firstDraw)
            throw WordSourceError(WordSourceError::Kind::failed, "Recnik ne moze da se procita.", "disk I/O error");
        return words_.count(length);
    }
    std::string wordAt(int length, int k) override { return words_.wordAt(length, k); }
    bool contains(std::string_view candidate) override
    {
        if (failing_ == Failing::lookup)
            throw WordSourceError(WordSourceError::Kind::failed, "Rec ne moze da se potrazi.", "database is locked");
        return words_.contains(candidate);
    }
    void visitWords(const std::function<void(std::string_view, std::size_t)> &visit) override { words_.visitWords(visit); }

private:
    Failing failing_;
    testing::FakeWords words_;
    int draws_ = 0;
};

// Closes the message box the program shows, and remembers its text, whether any game
// window was still to be seen behind it and whether one was ever shown.
struct MessageBoxCloser : QObject {
    QString text;
    bool windowVisible = false;
    bool windowShown = false;
    QTimer poll;

    MessageBoxCloser()
    {
        qApp->installEventFilter(this);
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            for (QWidget *widget : QApplication::topLevelWidgets())
                windowVisible = windowVisible || (qobject_cast<GameWindow *>(widget) && widget->isVisible());
            box->accept();
        });
        poll.start();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        windowShown = windowShown || (event->type() == QEvent::Show && qobject_cast<GameWindow *>(watched));
        return false;
    }
};

std::unique_ptr<testing::ScriptedRandom> firstGame()
{
    auto random = std::make_unique<testing::ScriptedRandom>();
    testing::queueNewGame(*random, kodrevina::slotCount, 0, 1);
    return random;
}

} // namespace

Q_DECLARE_METATYPE(WatchedWords::Failing)

class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void drawsAfterShowingAndBeforeQueuedInput()
    {
        auto words = std::make_unique<WatchedWords>(WatchedWords::Failing::never);
        WatchedWords *watched = words.get();
        auto random = firstGame();
        testing::ScriptedRandom *script = random.get();
        GameWindow form(std::move(words), std::move(random));
        watched->window = &form;

        // A click on Start that the platform holds for the program while it starts.
        QWindow *window = (form.winId(), form.windowHandle());
        QVERIFY(window);
        auto *startStop = form.findChild<QWidget *>(QStringLiteral("lblStartStop"));
        const QPointF at = startStop->mapTo(&form, startStop->rect().center());
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);

        form.startUp();
        QVERIFY(watched->visibleAtFirstDraw);
        QCOMPARE(form.game().computerWord(), std::string("napredovanje"));
        // The window took no draw of its own from the generator: the game had them all.
        QCOMPARE(script->pending(), std::size_t(0));
        QCOMPARE(form.game().phase(), Phase::drawn);

        // Then the click runs, on the game that exists.
        QTRY_COMPARE(form.game().phase(), Phase::revealing);
    }

    void failureEndsTheProgram_data()
    {
        QTest::addColumn<WatchedWords::Failing>("failing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("windowVisible");
        QTest::addColumn<bool>("windowShown");
        // At start-up the window is gone before the message shows; a dictionary that fails
        // while it is opened (as the window is built) fails before the window shows.
        QTest::newRow("opening") << WatchedWords::Failing::opening << "Recnik nije ispravan." << false << false;
        QTest::newRow("first draw") << WatchedWords::Failing::firstDraw << "Recnik ne moze da se procita." << false
                                    << true;
        QTest::newRow("a lookup in play") << WatchedWords::Failing::lookup << "Rec ne moze da se potrazi." << true
                                          << true;
    }
    void failureEndsTheProgram()
    {
        QFETCH(WatchedWords::Failing, failing);
        QFETCH(QString, message);
        QFETCH(bool, windowVisible);
        QFETCH(bool, windowShown);
        MessageBoxCloser closer;
        // In play: once the first game is drawn, all turned, a word typed and Enter.
        QTimer player;
        bool played = false;
        QObject::connect(&player, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *form = qobject_cast<GameWindow *>(widget);
                if (played || !form || form->game().computerWord().empty())
                    continue;
                played = true;
                QWindow *window = form->windowHandle();
                for (int i = 0; i <= kodrevina::slotCount; ++i)
                    QTest::keyClick(window, Qt::Key_Space);
                for (const char letter : {'n', 'a', 'p', 'r', 'e', 'd'})
                    QTest::keyClick(window, letter);
                QTest::keyClick(window, Qt::Key_Return);
            }
        });
        player.start(10);
        // Should the program not end by itself, the test ends it.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        const auto opened = [failing] {
            if (failing == WatchedWords::Failing::opening)
                throw WordSourceError(WordSourceError::Kind::failed, "Recnik nije ispravan.", "file is not a database");
        };
        const int status = kodrevina::runGame(std::make_unique<WatchedWords>(failing), firstGame(), opened);
        QCOMPARE(status, 1);
        QCOMPARE(closer.text, message);
        QCOMPARE(closer.windowVisible, windowVisible);
        QCOMPARE(closer.windowShown, windowShown);
    }
};

QTEST_MAIN(StartUpTest)
#include "test_startup.moc"
