// The round of the day: the date's generator against values computed another way, the dates
// it takes, the rounds a few dates draw from a small dictionary file (and that the flicker
// and the game's own generator cannot change them), the line to share and its plural, and
// the window: its title, Nova back to ordinary games, the line and its button.

#include "best_words_window.h"
#include "dictionary_writer.h"
#include "game_window.h"
#include "offscreen_notices.h"
#include "open_for_test.h"
#include "round_of_the_day.h"
#include "scripted.h"
#include "written_words.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <memory>

using kodrevina::Game;
using kodrevina::RoundDate;
using kodrevina::SplitMix64;
using testing::ScriptedRandom;

Q_DECLARE_METATYPE(RoundDate)

namespace {

// The generator written another way: the state after d draws in closed form, seed + d * gamma,
// and the mixing in 128-bit arithmetic cut to 64 bits by hand.
__extension__ typedef unsigned __int128 Wide;

std::uint64_t splitMixAt(std::uint64_t seed, std::uint64_t draw)
{
    const Wide mask = ~std::uint64_t{0};
    Wide z = (Wide{seed} + Wide{draw} * 0x9E3779B97F4A7C15u) & mask;
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u) & mask;
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EBu) & mask;
    return static_cast<std::uint64_t>(z ^ (z >> 31));
}

// Words of every length the game draws, some with capitals, which are drawn in the order of
// their letters as the small ones are; the short ones fit some of the rounds below.
const QStringList fixtureWords = {"ne",           "on",          "da",           "rad",          "ovan",
                                  "abecedar",     "Valjevac",    "kolebati",     "ispitivac",    "Zrenjanin",
                                  "kompjuter",    "raskrsnica",  "Kraljevica",   "beskonacan",   "dozvoljenje",
                                  "nepoznatost",  "Obrenovacki", "prelistavati", "napredovanje", "Nezaboravnik"};

QString lettersOf(const Game &game) { return QString::fromLatin1(game.letters().data(), kodrevina::slotCount); }

// Start, then a Stop for each slot with this many flicker ticks before each.
void reveal(Game &game, int flickers)
{
    game.startStop();
    for (int slot = 0; slot < kodrevina::slotCount; ++slot) {
        for (int i = 0; i < flickers; ++i)
            game.flicker();
        game.startStop();
    }
}

QString shownLetters(const Game &game)
{
    QString shown;
    for (int i = 0; i < kodrevina::slotCount; ++i)
        shown += QLatin1Char(game.slotShows(i));
    return shown;
}

enum class Ending { judged, timedOut };

} // namespace

Q_DECLARE_METATYPE(Ending)

class RoundOfTheDayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        testing::dropOffscreenNotices();
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("fixture.mdb"));
        const auto failure = testing::writeWords(path_, fixtureWords);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }

    void generator_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<QList<quint64>>("first");
        // Seed 0 gives the values published with the generator.
        QTest::newRow("seed 0") << quint64{0}
                                << QList<quint64>{0xE220A8397B1DCDAFu, 0x6E789E6AA1B965F4u, 0x06C45D188009454Fu,
                                                  0xF88BB8A8724C81ECu, 0x1B39896A51A8749Bu};
        QTest::newRow("24.12.2026") << quint64{20261224}
                                    << QList<quint64>{0xC98C8BF3E5FE32B0u, 0xEF6AE4C49C8CC2EBu, 0xB596C624C2697C34u,
                                                      0x87628C556A9E9667u, 0x34C0182B21684070u};
        // The state wraps round 2^64 at the first draw.
        QTest::newRow("seed 2^64 - 1") << ~quint64{0} << QList<quint64>{};
    }
    void generator()
    {
        QFETCH(quint64, seed);
        QFETCH(QList<quint64>, first);
        SplitMix64 bits(seed);
        SplitMix64 values(seed);
        for (std::uint64_t draw = 1; draw <= 1000; ++draw) {
            const std::uint64_t expected = splitMixAt(seed, draw);
            if (draw <= static_cast<std::uint64_t>(first.size()))
                QCOMPARE(expected, first[static_cast<qsizetype>(draw - 1)]);
            QCOMPARE(bits.nextBits(), expected);
            // The value is the top 24 bits over 2^24: exact, below 1.
            const float value = values.next();
            QCOMPARE(value, static_cast<float>(static_cast<double>(expected >> 40) / 16777216.0));
            QVERIFY(value >= 0.0f && value < 1.0f);
        }
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<QString>("name");
        QTest::newRow("Christmas Eve") << "2026-12-24" << true << quint64{20261224} << "24.12.2026";
        QTest::newRow("leap day") << "2024-02-29" << true << quint64{20240229} << "29.02.2024";
        QTest::newRow("leap day of a 400th year") << "2000-02-29" << true << quint64{20000229} << "29.02.2000";
        QTest::newRow("first year") << "0001-01-01" << true << quint64{10101} << "01.01.0001";
        QTest::newRow("last day") << "9999-12-31" << true << quint64{99991231} << "31.12.9999";
        QTest::newRow("30 February") << "2026-02-30" << false << quint64{} << "";
        QTest::newRow("29 February, no leap year") << "2026-02-29" << false << quint64{} << "";
        QTest::newRow("29 February of 1900") << "1900-02-29" << false << quint64{} << "";
        QTest::newRow("31 April") << "2026-04-31" << false << quint64{} << "";
        QTest::newRow("month 13") << "2026-13-01" << false << quint64{} << "";
        QTest::newRow("month 0") << "2026-00-10" << false << quint64{} << "";
        QTest::newRow("day 0") << "2026-12-00" << false << quint64{} << "";
        QTest::newRow("year 0") << "0000-12-24" << false << quint64{} << "";
        QTest::newRow("one-digit month") << "2026-1-24" << false << quint64{} << "";
        QTest::newRow("two-digit year") << "26-12-24" << false << quint64{} << "";
        QTest::newRow("day first") << "24.12.2026" << false << quint64{} << "";
        QTest::newRow("slashes") << "2026/12/24" << false << quint64{} << "";
        QTest::newRow("a sign") << "+026-12-24" << false << quint64{} << "";
        QTest::newRow("a space before") << " 2026-12-24" << false << quint64{} << "";
        QTest::newRow("a letter") << "2026-12-2x" << false << quint64{} << "";
        QTest::newRow("a time after") << "2026-12-24T10" << false << quint64{} << "";
        QTest::newRow("empty") << "" << false << quint64{} << "";
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint64, seed);
        QFETCH(QString, name);
        const auto date = kodrevina::parseRoundDate(text.toStdString());
        QCOMPARE(date.has_value(), valid);
        if (!date)
            return;
        QCOMPARE(kodrevina::roundSeed(*date), seed);
        QCOMPARE(QString::fromStdString(kodrevina::roundName(*date)), name);
    }

    // The letters and the computer's word of a few dates over the fixture file, drawn as the
    // program draws them; two dates that draw the same word shuffle it differently.
    void rounds_data()
    {
        QTest::addColumn<RoundDate>("date");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("word");
        QTest::newRow("24.12.2026") << RoundDate{2026, 12, 24} << "ECAVIRKBOOSN" << "Obrenovacki";
        // The capital takes the place of its letters, not the first: the word at position 0
        // of the nine-letter table is not Zrenjanin.
        QTest::newRow("25.12.2026") << RoundDate{2026, 12, 25} << "PCITIUSAVIRA" << "ispitivac";
        QTest::newRow("1.1.2027") << RoundDate{2027, 1, 1} << "CAKBEOIRIVNO" << "Obrenovacki";
        QTest::newRow("29.2.2024") << RoundDate{2024, 2, 29} << "TEIBKDJOALIF" << "kolebati";
        QTest::newRow("23.12.2026") << RoundDate{2026, 12, 23} << "ILHAEVOBTJZK" << "kolebati";
    }
    void rounds()
    {
        QFETCH(RoundDate, date);
        QFETCH(QString, letters);
        QFETCH(QString, word);
        QString problem;
        const auto words = testing::openFile(path_, &problem);
        QVERIFY2(words, qPrintable(problem));

        // Whatever state the game's own generator is in, and however long the flicker runs,
        // the round is the same and takes nothing from that generator.
        for (const std::uint32_t ownSeed : {1u, 20261222u}) {
            for (const int flickers : {0, 1, 37}) {
                kodrevina::ClockRandom own(ownSeed);
                ScriptedRandom counted({0.25f, 0.5f, 0.75f});
                Game game(*words, counted);
                game.newGame(own);
                kodrevina::drawRoundOfTheDay(game, date);
                QCOMPARE(counted.pending(), std::size_t{3});
                QCOMPARE(lettersOf(game), letters);
                QCOMPARE(QString::fromStdString(game.computerWord()), word);
                reveal(game, flickers);
                QCOMPARE(game.phase(), kodrevina::Phase::answering);
                QCOMPARE(shownLetters(game), letters);
                QCOMPARE(lettersOf(game), letters);
                // The flicker drew from the game's own generator.
                QCOMPARE(counted.pending(), std::size_t(flickers == 0 ? 3 : 0));
            }
        }
    }

    // The round the README works out by hand and the screenshot shows, over the shipped
    // dictionary: eleven letters, the word at position 327 of the 350 it may draw.
    void shippedDictionary()
    {
        QString problem;
        const auto words = testing::openFile(QStringLiteral(KODREVINA_DICTIONARY_PATH), &problem);
        QVERIFY2(words, qPrintable(problem));
        QCOMPARE(words->count(11), 350);
        QCOMPARE(QString::fromStdString(words->wordAt(11, 327)), QStringLiteral("umnozavanje"));
        ScriptedRandom own;
        Game game(*words, own);
        kodrevina::drawRoundOfTheDay(game, {2026, 12, 24});
        QCOMPARE(QString::fromStdString(game.computerWord()), QStringLiteral("umnozavanje"));
        QCOMPARE(lettersOf(game), QStringLiteral("ONAVENJMAUSZ"));
    }

    // The date's generator in the place of the game's own for the draw alone: a new game
    // after it draws from the game's own again.
    void ordinaryGameAfterIt()
    {
        QString problem;
        const auto words = testing::openFile(path_, &problem);
        QVERIFY2(words, qPrintable(problem));
        ScriptedRandom own;
        testing::queueNewGame(own, 12, 2, 3);
        Game game(*words, own);
        kodrevina::drawRoundOfTheDay(game, {2026, 12, 24});
        QCOMPARE(own.pending(), std::size_t{14});
        game.newGame();
        QCOMPARE(own.pending(), std::size_t{0});
        QCOMPARE(QString::fromStdString(game.computerWord()), QStringLiteral("prelistavati"));
    }

    void pointsWord_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("word");
        QTest::newRow("1") << 1 << "poen";
        QTest::newRow("2") << 2 << "poena";
        QTest::newRow("4") << 4 << "poena";
        QTest::newRow("5") << 5 << "poena";
        QTest::newRow("0") << 0 << "poena";
        QTest::newRow("11") << 11 << "poena";
        QTest::newRow("12") << 12 << "poena";
        QTest::newRow("21") << 21 << "poen";
        QTest::newRow("71") << 71 << "poen";
        QTest::newRow("101") << 101 << "poen";
        QTest::newRow("111") << 111 << "poena";
        QTest::newRow("-1") << -1 << "poen";
        QTest::newRow("-11") << -11 << "poena";
        QTest::newRow("-21") << -21 << "poen";
        QTest::newRow("-39") << -39 << "poena";
    }
    void pointsWord()
    {
        QFETCH(int, points);
        QFETCH(QString, word);
        QCOMPARE(QString::fromLatin1(kodrevina::pointsWord(points)), word);
    }

    // The round is one attempt: its first verdict, or the time-out, gives the line, whatever
    // is tried after it.
    void shareLine_data()
    {
        QTest::addColumn<RoundDate>("date");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("again"); // tried after the verdict; empty: nothing
        QTest::addColumn<QString>("line");
        // The slots of 24.12.2026 read ECAVIRKBOOSN; the letters allow OBRENOVACKI at most.
        const RoundDate eve{2026, 12, 24};
        QTest::newRow("the computer's word") << eve << Ending::judged << "OBRENOVACKI" << 7 << ""
                                             << "Kodrevina 24.12.2026: 11 od 11 slova, 103 poena";
        QTest::newRow("a short word, 1 point") << eve << Ending::judged << "ON" << 19 << ""
                                               << "Kodrevina 24.12.2026: 2 od 11 slova, 1 poen";
        QTest::newRow("a short word, 2 points") << eve << Ending::judged << "NE" << 18 << ""
                                                << "Kodrevina 24.12.2026: 2 od 11 slova, 2 poena";
        QTest::newRow("a short word, late") << eve << Ending::judged << "ON" << 41 << ""
                                            << "Kodrevina 24.12.2026: 2 od 11 slova, -21 poen";
        QTest::newRow("no such word") << eve << Ending::judged << "RAK" << 5 << ""
                                      << "Kodrevina 24.12.2026: 0 od 11 slova, 0 poena";
        QTest::newRow("accepted, then no such word") << eve << Ending::judged << "NE" << 3 << "NES"
                                                     << "Kodrevina 24.12.2026: 2 od 11 slova, 17 poena";
        QTest::newRow("accepted, then a longer word") << eve << Ending::judged << "NE" << 3 << "OBRENOVACKI"
                                                      << "Kodrevina 24.12.2026: 2 od 11 slova, 17 poena";
        // Enter on one letter empties no bar; the computer's word, now shown, is no answer.
        QTest::newRow("one letter, then the computer's word") << eve << Ending::judged << "B" << 0 << "OBRENOVACKI"
                                                              << "Kodrevina 24.12.2026: 0 od 11 slova, 0 poena";
        QTest::newRow("time out") << eve << Ending::timedOut << "OBRENOVAC" << 60 << ""
                                  << "Kodrevina 24.12.2026: 0 od 11 slova, 0 poena";
        QTest::newRow("time out, nothing typed") << RoundDate{2026, 12, 25} << Ending::timedOut << "" << 60 << ""
                                                 << "Kodrevina 25.12.2026: 0 od 9 slova, 0 poena";
    }
    void shareLine()
    {
        QFETCH(RoundDate, date);
        QFETCH(Ending, ending);
        QFETCH(QString, typed);
        QFETCH(int, seconds);
        QFETCH(QString, again);
        QFETCH(QString, line);
        QString problem;
        const auto words = testing::openFile(path_, &problem);
        QVERIFY2(words, qPrintable(problem));
        ScriptedRandom own;
        Game game(*words, own);
        kodrevina::drawRoundOfTheDay(game, date);
        reveal(game, 1);
        QVERIFY(!kodrevina::shareLine(date, game, {}));
        QVERIFY(game.setAnswer(typed.toStdString()));
        for (int i = 0; i < seconds; ++i)
            game.clockTick();
        if (ending == Ending::judged) {
            game.submitAnswer();
            // The verdict closed the round, as the best words would: nothing more is taken.
            QVERIFY(game.roundClosed());
            QVERIFY(!game.takesAnswers());
            const int points = game.points();
            if (!again.isEmpty())
                QVERIFY(!game.setAnswer(again.toStdString()));
            game.submitAnswer();
            QCOMPARE(game.points(), points);
        }
        QVERIFY(game.roundOver());
        // The line stands under the best words.
        QVERIFY(game.closeRound());
        const auto best = game.bestWords();
        QVERIFY(best);
        const auto shared = kodrevina::shareLine(date, game, *best);
        QVERIFY(shared);
        QCOMPARE(QString::fromStdString(*shared), line);
        // Its only letters are those of its fixed words: nothing of the round.
        static const QRegularExpression shape(
            QStringLiteral("^Kodrevina \\d\\d\\.\\d\\d\\.\\d{4}: \\d+ od \\d+ slova, -?\\d+ poena?$"));
        QVERIFY(shape.match(QString::fromStdString(*shared)).hasMatch());
    }

    // The window opened on the round of a date: named in the title, its letters revealed as
    // drawn; after the round, the line under the best words and its button; Nova goes back
    // to ordinary games, without the line.
    void window()
    {
        QString problem;
        auto words = testing::openFile(path_, &problem);
        QVERIFY2(words, qPrintable(problem));
        auto own = std::make_unique<ScriptedRandom>();
        testing::queueNewGame(*own, 12, 2, 3);
        GameWindow form(std::move(words), std::move(own));
        form.playRoundOfTheDay({2026, 12, 24});
        form.show();
        form.startUp();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Kodrevina - 24.12.2026"));
        QCOMPARE(lettersOf(form.game()), QStringLiteral("ECAVIRKBOOSN"));

        auto *startStop = form.findChild<QAbstractButton *>(QStringLiteral("lblStartStop"));
        for (int i = 0; i <= kodrevina::slotCount; ++i)
            QTest::mouseClick(startStop, Qt::LeftButton);
        auto *input = form.findChild<QLineEdit *>(QStringLiteral("txtInput"));
        QTest::keyClicks(input, QStringLiteral("obrenovacki"));
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(form.game().points(), 110);
        // One attempt: the verdict closed the box, and nothing typed after it is judged.
        QVERIFY(!input->isEnabled());
        // Nor does the computer's word promise that opening the list will close the round.
        const auto *computerWord = form.findChild<QWidget *>(QStringLiteral("txtNajduza"));
        QVERIFY(computerWord->toolTip().contains(QLatin1String("F2")));
        QVERIFY(!computerWord->toolTip().contains(QLatin1String("zavrsena")));
        for (const char letter : {'n', 'e'})
            QTest::keyClick(form.windowHandle(), letter);
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        QCOMPARE(input->text(), QStringLiteral("OBRENOVACKI"));
        QCOMPARE(form.game().points(), 110);

        QTest::keyClick(form.windowHandle(), Qt::Key_F2);
        auto *view = form.findChild<BestWordsWindow *>();
        QVERIFY(view);
        QVERIFY(view->findChild<QTableWidget *>()->rowCount() > 0);
        auto *line = view->findChild<QLabel *>(QStringLiteral("lblRezultat"));
        auto *copy = view->findChild<QPushButton *>(QStringLiteral("btnKopiraj"));
        QVERIFY(line && copy);
        const QString expected = QStringLiteral("Kodrevina 24.12.2026: 11 od 11 slova, 110 poena");
        QCOMPARE(line->text(), expected);
        QVERIFY(line->isVisible() && copy->isVisible());
        QCOMPARE(copy->text(), QStringLiteral("&Kopiraj rezultat"));
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("earlier"));
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(clipboard->text(QClipboard::Clipboard), expected);
        if (clipboard->supportsSelection())
            QCOMPARE(clipboard->text(QClipboard::Selection), expected);

        // Nova: an ordinary game, from the game's own generator.
        QTest::keyClick(form.windowHandle(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(form.windowTitle(), QStringLiteral("Kodrevina - Demo"));
        QVERIFY(!form.roundOfTheDay());
        QCOMPARE(QString::fromStdString(form.game().computerWord()), QStringLiteral("prelistavati"));
        QVERIFY(!view->isVisible());
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        for (int i = 0; i <= kodrevina::slotCount; ++i)
            QTest::mouseClick(startStop, Qt::LeftButton);
        QTest::keyClicks(input, QStringLiteral("prelistavati"));
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(form.game().points(), 120);
        QTest::keyClick(form.windowHandle(), Qt::Key_F2);
        QVERIFY(view->isVisible());
        QVERIFY(!line->isVisible() && !copy->isVisible());
    }

    // An ordinary start has the title it always had and no line to share.
    void ordinaryWindow()
    {
        QString problem;
        auto words = testing::openFile(path_, &problem);
        QVERIFY2(words, qPrintable(problem));
        auto own = std::make_unique<ScriptedRandom>();
        testing::queueNewGame(*own, 12, 2, 3);
        GameWindow form(std::move(words), std::move(own));
        form.show();
        form.startUp();
        QCOMPARE(form.windowTitle(), QStringLiteral("Kodrevina - Demo"));
        QCOMPARE(QString::fromStdString(form.game().computerWord()), QStringLiteral("prelistavati"));
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

QTEST_MAIN(RoundOfTheDayTest)
#include "test_round_of_the_day.moc"
