// Ten thousand games in one process against the shipped dictionary, played through the
// core as a player would: every verdict must accept the computer's own word at every
// elapsed time of the clock, and the process must not grow or leak (the asan preset runs
// LeakSanitizer over it). Then two thousand rounds in the window, each with its best words
// shown, shown again, closed and shown once more: the window must not grow either.

#include "resident_memory.h"
#include "sanitizers.h"
#include "best_words_window.h"
#include "game_window.h"
#include "key_taps.h"
#include "offscreen_notices.h"
#include "game.h"
#include "open_for_test.h"

#include <QAccessible>
#include <QApplication>
#include <QTableWidget>
#include <QtTest>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <private/qguiapplication_p.h>

#include <array>

using kodrevina::Game;
using kodrevina::Message;
using kodrevina::Phase;

namespace {

constexpr int games = 10'000;
constexpr int checkpoint = 1'000;

// How far resident memory may grow from game 1,000 to game 10,000. The games allocate only
// short strings, freed every game, and the dictionary's page cache is warm by game 1,000:
// what remains is the allocator's and the kernel's page-sized noise, some KiB. A leak of
// 64 bytes a game comes to 9,000 * 64 bytes = 562 KiB and fails; so does anything larger.
constexpr long growthMarginKiB = 512;

using testing::residentKiB;

// Whether resident memory says anything about leaks here. AddressSanitizer holds freed
// memory back in its quarantines, the global one (up to 256 MB) and one for each thread
// (1 MB), so the process grows without a leak unless both are off; LeakSanitizer is the
// leak check there.
bool memoryIsMeaningful()
{
#ifdef KODREVINA_ADDRESS_SANITIZER
    const QByteArrayList options = qgetenv("ASAN_OPTIONS").split(':');
    return options.contains("quarantine_size_mb=0") && options.contains("thread_local_quarantine_size_kb=0");
#else
    return true;
#endif
}

// Fails when resident memory grew by more than marginKiB from the what numbered from (atFrom
// KiB) to the one numbered to (atTo KiB); skips where memory says nothing.
void verifyGrowth(long atFrom, long atTo, const char *what, int from, int to, long marginKiB)
{
    if (atTo < 0 || atFrom < 0)
        QSKIP("no resident memory to read here");
    if (!memoryIsMeaningful())
        QSKIP("AddressSanitizer's quarantines grow the process; "
              "ASAN_OPTIONS=quarantine_size_mb=0:thread_local_quarantine_size_kb=0 keeps it flat");
    QVERIFY2(atTo - atFrom <= marginKiB,
             qPrintable(QStringLiteral("resident memory grew by %1 KiB from %2 %3 to %2 %4 (at most %5 KiB)")
                            .arg(atTo - atFrom)
                            .arg(QLatin1String(what))
                            .arg(from)
                            .arg(to)
                            .arg(marginKiB)));
}

std::string upper(std::string text)
{
    for (char &ch : text)
        ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    return text;
}

// The answer box fed key by key, small letters made capitals as its validator does.
void type(Game &game, std::string_view keys)
{
    for (const char key : keys)
        QVERIFY2(game.setAnswer(game.answer() + upper(std::string(1, key))), game.computerWord().c_str());
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        testing::dropOffscreenNotices();
    }
    void manyGames();
    void manyRoundsWithTheBestWords_data();
    void manyRoundsWithTheBestWords();
};

void TestSoak::manyGames()
{
    QString problem;
    auto dictionary = testing::openFile(QStringLiteral(KODREVINA_DICTIONARY_PATH), &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    kodrevina::ClockRandom random(20261222u);
    Game game(*dictionary, random);
    const long before = residentKiB();
    long afterCheckpoint = -1;

    int accepted = 0;
    int timedOut = 0;
    std::array<int, Game::answerTicks> scoredAt{}; // accepted words by the elapsed ticks
    for (int i = 0; i < games; ++i) {
        game.newGame();
        const std::string word = game.computerWord();
        const std::string shown = upper(word);
        QVERIFY2(word.size() >= 8 && word.size() <= 12, word.c_str());
        QVERIFY2(kodrevina::fitsSlots(shown, game.letters()), word.c_str());

        game.startStop();
        for (int slot = 0; slot < kodrevina::slotCount; ++slot) {
            game.flicker();
            game.startStop();
        }
        QCOMPARE(game.phase(), Phase::answering);

        // Every tenth game runs out of time, half-typed; the others answer, typed in small
        // letters or in capitals, after 0 to 59 ticks in turn.
        if (i % 10 == 9) {
            type(game, std::string_view(word).substr(0, word.size() / 2));
            for (int tick = 0; tick < Game::answerTicks; ++tick)
                game.clockTick();
            QCOMPARE(game.phase(), Phase::timedOut);
            QCOMPARE(game.message(), Message::timeUp);
            QCOMPARE(game.shownComputerWord(), word);
            ++timedOut;
        } else {
            // Counted over the answered games alone: counted over all games, the elapsed
            // values ending in 9 would fall on the timed-out ones only.
            const int ticks = accepted % Game::answerTicks;
            for (int tick = 0; tick < ticks; ++tick)
                game.clockTick();
            type(game, i % 2 ? shown : word);
            QCOMPARE(game.answer(), shown);
            game.submitAnswer();
            QVERIFY2(game.message() == Message::accepted, word.c_str());
            QCOMPARE(game.points(), 10 * static_cast<int>(word.size()) - ticks);
            QCOMPARE(game.shownComputerWord(), shown);
            QCOMPARE(game.phase(), Phase::judged);
            ++scoredAt[static_cast<std::size_t>(ticks)];
            ++accepted;
        }
        game.clearMessage();
        if (i + 1 == checkpoint)
            afterCheckpoint = residentKiB();
    }
    const long after = residentKiB();
    QCOMPARE(accepted + timedOut, games);
    for (int ticks = 0; ticks < Game::answerTicks; ++ticks)
        QVERIFY2(scoredAt[static_cast<std::size_t>(ticks)] > 0, qPrintable(QStringLiteral("no word scored after %1 ticks").arg(ticks)));
    qInfo("%d games (%d accepted, %d timed out); VmRSS %ld KiB after opening, %ld KiB after %d games, "
          "%ld KiB after %d",
          games, accepted, timedOut, before, afterCheckpoint, checkpoint, after, games);

    verifyGrowth(afterCheckpoint, after, "game", checkpoint, games, growthMarginKiB);
}

void TestSoak::manyRoundsWithTheBestWords_data()
{
    QTest::addColumn<bool>("screenReader");
    QTest::newRow("alone") << false;
    // Assistive technology keeps an interface for every item and window it was told about.
    QTest::newRow("with a screen reader") << true;
}

void TestSoak::manyRoundsWithTheBestWords()
{
    QFETCH(bool, screenReader);
    // Two thousand rounds are measured, after a thousand that fill what Qt keeps for good:
    // fonts, styles, the windows' platform parts, the accessible interfaces of the windows
    // and their controls. Those caches still fill, more slowly as they fill (0.5 to 0.7 MiB
    // over these rounds here). A round that keeps 1 KiB of its list, its items or their
    // accessible interfaces comes to 2,000 KiB and fails, as did the tree the list once was
    // (5 MiB with a screen reader).
    constexpr int warm = 1'000;
    constexpr int rounds = warm + 2'000;
    constexpr long windowMarginKiB = 1536;

    QString problem;
    auto dictionary = testing::openFile(QStringLiteral(KODREVINA_DICTIONARY_PATH), &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(screenReader);
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        // What a bridge to a screen reader does with every event: ask for the interface.
        event->accessibleInterface();
    });

    GameWindow form(std::move(dictionary), std::make_unique<kodrevina::ClockRandom>(20261224u));
    form.show();
    form.startUp();
    QWindow *window = form.windowHandle();
    long atWarm = -1;
    for (int round = 0; round < rounds; ++round) {
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        for (int slot = 0; slot <= kodrevina::slotCount; ++slot)
            testing::tapKey(window, Qt::Key_Space);
        QCOMPARE(form.game().phase(), Phase::answering);
        testing::tapKey(window, Qt::Key_Return);
        QTest::keyClick(window, Qt::Key_F2);
        auto *view = form.findChild<BestWordsWindow *>();
        QVERIFY(view && view->isVisible());
        if (round == 0)
            QTRY_VERIFY(view->findChild<QTableWidget *>()->rowCount() > 0);
        // F2 in the game's window again, as the player who clicked back into it presses it.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(window, Qt::Key_F2);
        view->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), view->windowHandle());
        QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
        QVERIFY(!view->isVisible());
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(window, Qt::Key_F2);
        QVERIFY(view->isVisible());
        QVERIFY(form.game().roundClosed());
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        if (round + 1 == warm)
            atWarm = residentKiB();
    }
    const long after = residentKiB();
    QAccessible::installUpdateHandler(before);
    platform->setActive(false);
    qInfo("%d rounds with the best words shown; VmRSS %ld KiB after %d rounds, %ld KiB after %d", rounds, atWarm, warm,
          after, rounds);

    verifyGrowth(atWarm, after, "round", warm, rounds, windowMarginKiB);
}

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
