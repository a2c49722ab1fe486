// Ten thousand games in one process against the shipped dictionary, played through the
// core as a player would: every verdict must accept the computer's own word, and the
// process must not grow or leak (the asan preset runs LeakSanitizer over it).

#include "game.h"
#include "open_for_test.h"

#include <QFile>
#include <QtTest>

using kodrevina::Game;
using kodrevina::Phase;

namespace {

constexpr int games = 10'000;
constexpr int trackWidth = 99;

// Resident memory in KiB, from /proc/self/status; -1 where there is none.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // Files in /proc report no size, so the text is read whole rather than line by line.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

std::string upper(std::string text)
{
    for (char &ch : text)
        ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    return text;
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void manyGames();
};

void TestSoak::manyGames()
{
    QString problem;
    auto dictionary = testing::openFile(QStringLiteral(KODREVINA_DICTIONARY_PATH), &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    kodrevina::ClockRandom random(20261222u);
    Game game(*dictionary, random, trackWidth);
    const long before = residentKiB();
    long afterThousand = -1;

    int accepted = 0;
    int timedOut = 0;
    for (int i = 0; i < games; ++i) {
        game.newGame();
        const std::string word = game.computerWord();
        const std::string shown = upper(word);
        QVERIFY2(word.size() >= 8 && word.size() <= 12, word.c_str());
        QVERIFY2(kodrevina::fitsSlots(shown, game.slotLetters()), word.c_str());

        game.startStop();
        for (int slot = 0; slot < kodrevina::slotCount; ++slot) {
            game.flicker();
            game.startStop();
        }
        QCOMPARE(phaseOf(game.controls()), Phase::answering);

        // Every tenth game runs out of time, half-typed; the others answer after 0 to 59
        // ticks, typed in small letters or in capitals.
        if (i % 10 == 9) {
            for (std::size_t k = 0; k < word.size() / 2; ++k)
                game.keyPress(static_cast<unsigned char>(word[k]));
            for (int tick = 0; tick < Game::answerTicks; ++tick)
                game.clockTick();
            QCOMPARE(phaseOf(game.controls()), Phase::timedOut);
            QCOMPARE(game.controls().lblInfo, std::string(Game::msgTimeUp));
            QCOMPARE(game.controls().txtNajduza, word);
            ++timedOut;
        } else {
            const int ticks = i % Game::answerTicks;
            for (int tick = 0; tick < ticks; ++tick)
                game.clockTick();
            const std::string &typed = i % 2 ? shown : word;
            for (const char ch : typed)
                QVERIFY2(game.keyPress(static_cast<unsigned char>(ch)) != 0, word.c_str());
            QCOMPARE(game.controls().txtInput.text(), shown);
            game.keyPress(13);
            QVERIFY2(game.controls().lblInfo == Game::msgAccepted, word.c_str());
            QCOMPARE(game.controls().lblPoeni, std::to_string(10 * static_cast<int>(word.size()) - ticks));
            QCOMPARE(game.controls().txtNajduza, shown);
            QCOMPARE(phaseOf(game.controls()), Phase::judged);
            ++accepted;
        }
        game.clearInfo();
        if (i == 999)
            afterThousand = residentKiB();
    }
    const long after = residentKiB();
    QCOMPARE(accepted + timedOut, games);
    qInfo("%d games (%d accepted, %d timed out); VmRSS %ld KiB after opening, %ld KiB after 1000 games, "
          "%ld KiB after %d",
          games, accepted, timedOut, before, afterThousand, after, games);
}

QTEST_GUILESS_MAIN(TestSoak)
#include "test_soak.moc"
