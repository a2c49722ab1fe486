// Timings of the program's hot paths on the shipped dictionary, and of the window's start.
// Run: build/kodrevina-bench   (the summary at the end sets each figure beside its target)

#include "answer_validator.h"
#include "bare_window.h"
#include "median_reporter.h"
#include "game_window.h"
#include "game.h"
#include "dictionary.h"
#include "messages.h"
#include "sqlite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

using kodrevina::ClockRandom;
using kodrevina::Game;
using kodrevina::Dictionary;

namespace {

const QString dictionaryPath = QStringLiteral(KODREVINA_DICTIONARY_PATH);

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "kodrevina-bench: %s\n", why.c_str());
    std::exit(1);
}

std::unique_ptr<Dictionary> openShipped()
{
    try {
        auto dictionary = Dictionary::open(dictionaryPath.toStdString());
        dictionary->waitOpened();
        return dictionary;
    } catch (const kodrevina::WordSourceError &error) {
        fail(kodrevina::dictionaryMessage(error).toStdString());
    }
}

// What the benchmarks share: the dictionary opened once, and a connection of our own for
// the naive walk and for picking the words to look up.
struct Shared {
    std::unique_ptr<Dictionary> dictionary = openShipped();
    kodrevina::sqlite::Connection db = kodrevina::sqlite::Connection::create(dictionaryPath.toStdString());
};

std::unique_ptr<Shared> shared;

std::string upper(std::string_view text)
{
    std::string word(text);
    for (char &ch : word)
        ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    return word;
}

// The naive membership: every distinct word of the length, upper-cased and compared.
bool walkContains(kodrevina::sqlite::Connection &db, const std::string &candidate)
{
    auto query = db.prepare("SELECT DISTINCT Reci FROM \"" + std::to_string(candidate.size()) + '"');
    while (query.step()) {
        if (upper(query.text(0)) == candidate)
            return true;
    }
    return false;
}

// A stored word of this length from the middle of its table, upper-cased.
std::string acceptedWord(int length)
{
    const std::string table = '"' + std::to_string(length) + '"';
    auto query = shared->db.prepare("SELECT DISTINCT Reci FROM " + table + " ORDER BY Reci LIMIT 1 OFFSET "
                                    "(SELECT COUNT(DISTINCT Reci) / 2 FROM " + table + ")");
    if (!query.step())
        fail("no word of length " + std::to_string(length));
    return upper(query.text(0));
}

// A word of this length the dictionary does not hold: a stored one with its last letter changed.
std::string rejectedWord(int length)
{
    std::string word = acceptedWord(length);
    for (char last = 'Z'; last >= 'A'; --last) {
        word.back() = last;
        if (!walkContains(shared->db, word))
            return word;
    }
    fail("every change of a word of length " + std::to_string(length) + " is a word");
}

// Plays newGame until the computer's word has this many letters.
void drawLength(Game &game, std::size_t length)
{
    for (int tries = 0; game.computerWord().size() != length; ++tries) {
        if (tries > 10000)
            fail("no word of length " + std::to_string(length) + " drawn");
        game.newGame();
    }
}

void revealAll(Game &game)
{
    for (int i = 0; i <= kodrevina::slotCount; ++i)
        game.startStop();
}

char capital(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// The word typed key by key as the answer box hands each text over: asked, then taken.
void typeWord(Game &game, const std::string &word)
{
    for (const char ch : word) {
        const std::string text = game.answer() + capital(ch);
        if (game.canHoldAnswer(text))
            game.setAnswer(text);
    }
}

// ---------------------------------------------------------------------------------------

void BM_OpenDictionary(benchmark::State &state)
{
    for (auto _ : state) {
        try {
            auto dictionary = Dictionary::open(dictionaryPath.toStdString());
            // Opened, and every table read.
            for (int n = 2; n <= 12; ++n)
                benchmark::DoNotOptimize(dictionary->words(n).count());
        } catch (const kodrevina::WordSourceError &error) {
            state.SkipWithError(qPrintable(kodrevina::dictionaryMessage(error)));
        }
    }
}
BENCHMARK(BM_OpenDictionary)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly();

// Draw a length, count, the word at k, padding and shuffle.
void BM_NewGame(benchmark::State &state)
{
    ClockRandom random = ClockRandom::seededFromClock();
    Game game(*shared->dictionary, random);
    for (auto _ : state)
        game.newGame();
}
BENCHMARK(BM_NewGame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly();

// Membership as the verdict asks it. Arguments: length, 1 = a stored word, 0 = not one.
// Every table is held in memory, searched in its one buffer of words.
void BM_Contains(benchmark::State &state)
{
    const int length = static_cast<int>(state.range(0));
    const std::string word = state.range(1) ? acceptedWord(length) : rejectedWord(length);
    if (shared->dictionary->contains(word) != (state.range(1) != 0))
        state.SkipWithError("the dictionary answers wrongly");
    for (auto _ : state)
        benchmark::DoNotOptimize(shared->dictionary->contains(word));
    state.SetLabel(word);
}

// The baseline: the same questions answered by walking the table.
void BM_WalkContains(benchmark::State &state)
{
    const int length = static_cast<int>(state.range(0));
    const std::string word = state.range(1) ? acceptedWord(length) : rejectedWord(length);
    for (auto _ : state)
        benchmark::DoNotOptimize(walkContains(shared->db, word));
    state.SetLabel(word);
}

void membershipArgs(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"len", "stored"});
    for (const int length : {2, 8, 12})
        for (const int stored : {1, 0})
            b->Args({length, stored});
    b->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly();
}
BENCHMARK(BM_Contains)->Apply(membershipArgs);
BENCHMARK(BM_WalkContains)->Apply(membershipArgs);

// One keystroke in the answer box with eleven letters of a twelve-letter word typed: the
// text the box would hold afterwards, asked of the game and taken when it fits.
// letIn = 1: the twelfth letter, let in and taken back by Backspace (two keystrokes an
// iteration; the summary halves the time); 0: a letter the free slot does not hold, refused.
void BM_Keystroke(benchmark::State &state)
{
    ClockRandom random(7);
    Game game(*shared->dictionary, random);
    drawLength(game, 12);
    revealAll(game);
    const std::string word = game.computerWord();
    typeWord(game, word.substr(0, 11));
    const std::string eleven = game.answer();
    const bool letIn = state.range(0) != 0;
    std::string twelve = eleven + capital(word[11]);
    if (!letIn) {
        twelve.back() = 'A';
        while (game.canHoldAnswer(twelve))
            ++twelve.back();
    }
    for (auto _ : state) {
        if (game.canHoldAnswer(twelve))
            game.setAnswer(twelve);
        if (letIn && game.canHoldAnswer(eleven))
            game.setAnswer(eleven);
        benchmark::DoNotOptimize(game.answer().data());
    }
    if (game.answer() != eleven)
        state.SkipWithError("the answer box did not come back to eleven letters");
}
BENCHMARK(BM_Keystroke)->ArgName("letIn")->Arg(1)->Arg(0)->Repetitions(5)->DisplayAggregatesOnly();

// The answer box's validator on a whole text of twelve small letters: made capitals and
// laid on the slots, as for a paste of the whole word.
void BM_ValidateWholeText(benchmark::State &state)
{
    ClockRandom random(7);
    Game game(*shared->dictionary, random);
    drawLength(game, 12);
    revealAll(game);
    const QString text = QString::fromStdString(game.computerWord()).toLower();
    const AnswerValidator validator(game, nullptr);
    for (auto _ : state) {
        QString input = text;
        int pos = 0;
        if (validator.validate(input, pos) != QValidator::Acceptable)
            state.SkipWithError("the computer's own word was refused");
        benchmark::DoNotOptimize(input.constData());
    }
}
BENCHMARK(BM_ValidateWholeText)->Repetitions(5)->DisplayAggregatesOnly();

// A whole game through the core: draw, Start and twelve Stops, the computer's word typed
// letter by letter, Enter and the lookup.
void BM_WholeGame(benchmark::State &state)
{
    ClockRandom random = ClockRandom::seededFromClock();
    Game game(*shared->dictionary, random);
    for (auto _ : state) {
        game.newGame();
        game.startStop();
        for (int i = 0; i < kodrevina::slotCount; ++i) {
            game.flicker();
            game.startStop();
        }
        typeWord(game, game.computerWord());
        game.submitAnswer();
        if (game.message() != kodrevina::Message::accepted)
            state.SkipWithError("the computer's own word was refused");
    }
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly();

// ---------------------------------------------------------------------------------------
// The window: from constructing GameWindow and its startUp to the first frame painted, beside
// a bare window of the same controls, geometry, fonts and colours but no game.

// Notes when the window's first frame starts to be painted: the window itself is painted
// before its children, in the same pass.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(const QElapsedTimer &clock) : clock_(clock) {}
    bool painted() const { return paintedAt_ >= 0; }
    double seconds() const { return static_cast<double>(paintedAt_) * 1e-9; }

    void waitForFrame() const
    {
        for (int spins = 0; !painted(); ++spins) {
            if (spins > 100000)
                fail("the window was never painted");
            QCoreApplication::processEvents();
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintedAt_ < 0)
            paintedAt_ = clock_.nsecsElapsed();
        return false;
    }

private:
    const QElapsedTimer &clock_;
    qint64 paintedAt_ = -1;
};

// Hands GameWindow the shared dictionary without giving it away.
class BorrowedWords final : public kodrevina::WordSource {
public:
    explicit BorrowedWords(kodrevina::WordSource &words) : words_(words) {}
    int count(int length) override { return words_.count(length); }
    std::string wordAt(int length, int k) override { return words_.wordAt(length, k); }
    bool contains(std::string_view candidate) override { return words_.contains(candidate); }
    void visitWords(const std::function<void(std::string_view, std::size_t)> &visit) override { words_.visitWords(visit); }

private:
    kodrevina::WordSource &words_;
};

// The window shown and its first game drawn, as the program does with words already in; the
// time until the game is drawn as well is reported beside (ready_ms).
void BM_WindowFirstFrame(benchmark::State &state)
{
    double formSeconds = 0;
    double readySeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        {
            PaintWatch watch(clock);
            clock.start();
            auto form = std::make_unique<GameWindow>(std::make_unique<BorrowedWords>(*shared->dictionary),
                                                std::make_unique<ClockRandom>(ClockRandom::seededFromClock()));
            form->installEventFilter(&watch);
            form->show();
            form->startUp();
            watch.waitForFrame();
            readySeconds += static_cast<double>(clock.nsecsElapsed()) * 1e-9;
            formSeconds += watch.seconds();
            state.SetIterationTime(watch.seconds());
        }
        QCoreApplication::processEvents();
        {
            PaintWatch watch(clock);
            clock.start();
            auto window = kodrevina::bench::bareWindow();
            window->installEventFilter(&watch);
            window->show();
            watch.waitForFrame();
            bareSeconds += watch.seconds();
        }
        QCoreApplication::processEvents();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ready_ms"] = readySeconds / n * 1e3;
    state.counters["bare_ms"] = bareSeconds / n * 1e3;
    state.counters["ratio"] = formSeconds / bareSeconds;
}
BENCHMARK(BM_WindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly();

// ---------------------------------------------------------------------------------------
// The summary: each figure beside its target.

class SummaryReporter final : public MedianReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::FILE *out = stdout;
        std::fprintf(out, "\nSummary (medians; target in brackets):\n");
        line(out, "BM_OpenDictionary", "open the dictionary", 1e6, "ms", 0);
        line(out, "BM_NewGame", "a new game", 1e6, "ms", 2);
        for (const int length : {2, 8, 12}) {
            for (const int stored : {1, 0}) {
                const std::string args = "/len:" + std::to_string(length) + "/stored:" + std::to_string(stored);
                const Run *lookup = find("BM_Contains" + args);
                const Run *walk = find("BM_WalkContains" + args);
                if (!lookup || !walk)
                    continue;
                const double us = nanoseconds(*lookup) / 1e3;
                const double ratio = nanoseconds(*walk) / nanoseconds(*lookup);
                std::fprintf(out, "  contains, %2d letters, %-11s %7.2f us [<= 20 us] %-6s walk %9.1f us: %6.0fx [>= 100x] %s\n",
                             length, stored ? "stored" : "not stored", us, verdict(us <= 20), nanoseconds(*walk) / 1e3,
                             ratio, verdict(ratio >= 100));
            }
        }
        for (const char *args : {"/letIn:1", "/letIn:0"}) {
            const Run *key = find(std::string("BM_Keystroke") + args);
            const bool letIn = args[7] == '1';
            if (key)
                std::fprintf(out, "  one keystroke, %-10s %9.3f us\n", letIn ? "let in" : "refused",
                             nanoseconds(*key) / (letIn ? 2 : 1) / 1e3);
        }
        line(out, "BM_ValidateWholeText", "validator, 12 letters", 1e3, "us", 0);
        line(out, "BM_WholeGame", "a whole game", 1e3, "us", 0);
        if (const Run *window = find("BM_WindowFirstFrame")) {
            const double ratio = window->counters.at("ratio").value;
            std::fprintf(out, "  window to first frame     %9.3f ms, bare window %.3f ms: %.3fx [<= 1.15x] %s\n",
                         nanoseconds(*window) / 1e6, window->counters.at("bare_ms").value, ratio,
                         verdict(ratio <= 1.15));
            std::fprintf(out, "  window with its game drawn %8.3f ms\n", window->counters.at("ready_ms").value);
        }
        std::fflush(out);
    }

private:
    void line(std::FILE *out, const std::string &name, const char *what, double scale, const char *unit, double target)
    {
        const Run *found = find(name);
        if (!found)
            return;
        const double value = nanoseconds(*found) / scale;
        if (target > 0)
            std::fprintf(out, "  %-25s %9.3f %s [<= %g %s] %s\n", what, value, unit, target, unit, verdict(value <= target));
        else
            std::fprintf(out, "  %-25s %9.3f %s\n", what, value, unit);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The window's figures are taken on the offscreen platform unless told otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    shared = std::make_unique<Shared>();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    shared.reset();
    return 0;
}
