// The best words of a round on the shipped dictionary: reading the words, building the
// solver, solving twelve letters beside a baseline that checks every word's letter counts
// one by one, and the resident memory the ready solver adds.
// Run: build/kodrevina-bench-solver   (the summary at the end sets each figure beside its target)

#include "resident_memory.h"
#include "median_reporter.h"
#include "solver.h"
#include "dictionary.h"
#include "messages.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using kodrevina::Solver;

namespace {

const QString dictionaryPath = QStringLiteral(KODREVINA_DICTIONARY_PATH);

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "kodrevina-bench-solver: %s\n", why.c_str());
    std::exit(1);
}

// The shipped dictionary's words, as the game reads them.
std::vector<std::string> readShipped()
{
    try {
        const auto dictionary = kodrevina::Dictionary::open(dictionaryPath.toStdString());
        std::vector<std::string> words;
        for (int n = 2; n <= 12; ++n) {
            const kodrevina::dictionary::LengthWords &length = dictionary->words(n);
            for (std::size_t k = 0; k < length.count(); ++k)
                words.emplace_back(length.wordAt(k));
        }
        return words;
    } catch (const kodrevina::WordSourceError &error) {
        fail(kodrevina::dictionaryMessage(error).toStdString());
    }
}

using testing::residentKiB;

// The baseline: the distinct words upper-cased in the order the solver answers, each one's
// letter counts compared with the letters'.
class Baseline {
public:
    explicit Baseline(const std::vector<std::string> &rows)
    {
        for (const std::string &row : rows) {
            std::string word = kodrevina::upperCased(row);
            const bool letters = std::all_of(word.begin(), word.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
            if (letters && !word.empty() && word.size() <= Solver::maxWordLength)
                words_.push_back(std::move(word));
        }
        std::sort(words_.begin(), words_.end(), [](const std::string &a, const std::string &b) {
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
        words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
    }

    std::vector<std::string_view> solve(const std::string &letters) const
    {
        std::array<int, 26> given{};
        for (const char ch : letters)
            ++given[static_cast<std::size_t>(ch - 'A')];
        std::vector<std::string_view> found;
        for (const std::string &word : words_) {
            std::array<int, 26> left = given;
            bool fits = true;
            for (const char ch : word) {
                if (--left[static_cast<std::size_t>(ch - 'A')] < 0) {
                    fits = false;
                    break;
                }
            }
            if (fits)
                found.push_back(word);
        }
        return found;
    }

private:
    std::vector<std::string> words_;
};

// The shared words, solver, baseline and letter sets.
struct Shared {
    std::vector<std::string> rows = readShipped();
    Solver solver{rows};
    Baseline baseline{rows};
    // Letter sets as a round deals them: a drawn word of 8 to 12 letters padded with
    // filler letters (never Q, W, X) to twelve, in a fixed order.
    std::vector<std::string> letterSets;

    Shared()
    {
        std::mt19937 random(20261222u);
        std::vector<std::string> drawable;
        for (const std::string &row : rows) {
            if (row.size() >= 8)
                drawable.push_back(row);
        }
        if (drawable.empty())
            fail("no word of 8 to 12 letters");
        std::uniform_int_distribution<std::size_t> pick(0, drawable.size() - 1);
        std::uniform_int_distribution<int> letter('A', 'Z');
        for (int i = 0; i < 64; ++i) {
            std::string letters = kodrevina::upperCased(drawable[pick(random)]);
            while (letters.size() < 12) {
                const char ch = static_cast<char>(letter(random));
                if (ch != 'Q' && ch != 'W' && ch != 'X')
                    letters += ch;
            }
            std::shuffle(letters.begin(), letters.end(), random);
            letterSets.push_back(letters);
            if (solver.solve(letters) != baseline.solve(letters))
                fail("the solver and the baseline disagree on " + letters);
        }
    }
};

std::unique_ptr<Shared> shared;

void BM_ReadWords(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readShipped());
    state.counters["rows"] = static_cast<double>(shared->rows.size());
}
BENCHMARK(BM_ReadWords)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly();

void BM_BuildSolver(benchmark::State &state)
{
    for (auto _ : state) {
        Solver solver(shared->rows);
        benchmark::DoNotOptimize(solver);
    }
    state.counters["words"] = static_cast<double>(shared->solver.wordCount());
    state.counters["groups"] = static_cast<double>(shared->solver.groupCount());
}
BENCHMARK(BM_BuildSolver)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly();

// What the game does once after its first game is drawn.
void BM_ReadAndBuild(benchmark::State &state)
{
    for (auto _ : state) {
        Solver solver(readShipped());
        benchmark::DoNotOptimize(solver);
    }
}
BENCHMARK(BM_ReadAndBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly();

// One solve an iteration, going round the 64 letter sets; words = the average answer's size.
void BM_Solve(benchmark::State &state)
{
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto words = shared->solver.solve(shared->letterSets[i++ % shared->letterSets.size()]);
        found += words.size();
        benchmark::DoNotOptimize(words.data());
    }
    state.counters["words"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Solve)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly();

void BM_BaselineSolve(benchmark::State &state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const auto words = shared->baseline.solve(shared->letterSets[i++ % shared->letterSets.size()]);
        benchmark::DoNotOptimize(words.data());
    }
}
BENCHMARK(BM_BaselineSolve)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly();

// ---------------------------------------------------------------------------------------
// The resident memory the solver adds, measured before any benchmark: the dictionary open as
// the game holds it once a few games are played, then the words read and the solver built on a thread of their own (as
// the game does it, off the window's thread), the rows dropped and the solver kept.

struct Memory {
    long beforeKiB = -1;
    long readyKiB = -1;
    std::size_t solverBytes = 0;
};

Memory measureMemory()
{
    std::unique_ptr<kodrevina::Dictionary> dictionary;
    try {
        dictionary = kodrevina::Dictionary::open(dictionaryPath.toStdString());
        // The game as it runs without the solver: every length read, drawn from and looked up.
        for (int length = 2; length <= 12; ++length)
            benchmark::DoNotOptimize(dictionary->words(length).count());
        for (int length = kodrevina::Dictionary::firstDrawLength; length <= kodrevina::Dictionary::lastDrawLength; ++length)
            benchmark::DoNotOptimize(dictionary->wordAt(length, dictionary->count(length) / 2));
        benchmark::DoNotOptimize(dictionary->contains("KODREVINA"));
    } catch (const kodrevina::WordSourceError &error) {
        fail(kodrevina::dictionaryMessage(error).toStdString());
    }
    Memory memory;

    memory.beforeKiB = residentKiB();
    std::shared_ptr<const Solver> solver;
    // Made from the words in memory, as the window makes it.
    std::thread builder([&] { solver = dictionary->makeSolver(); });
    builder.join();
    memory.readyKiB = residentKiB();
    memory.solverBytes = solver->bytesHeld();
    return memory;
}

Memory memory;

// The resident memory of a fresh process that has read a dictionary and made the solver, as
// the game holds them once a round's best words are shown; and how many words it read.
struct Footprint {
    long residentKiB = -1;
    std::size_t words = 0;
};

Footprint footprintOf(const std::string &path)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        Footprint footprint;
        try {
            const auto dictionary = kodrevina::Dictionary::open(path);
            for (int n = 2; n <= 12; ++n)
                footprint.words += dictionary->words(n).count();
            const auto solver = dictionary->makeSolver();
            benchmark::DoNotOptimize(dictionary->contains("KODREVINA"));
            benchmark::DoNotOptimize(solver->solve("KODREVINASLO"));
            footprint.residentKiB = residentKiB();
        } catch (const kodrevina::WordSourceError &) {
        }
        [[maybe_unused]] const ssize_t written = ::write(ends[1], &footprint, sizeof footprint);
        ::_exit(0);
    }
    ::close(ends[1]);
    Footprint footprint;
    if (pid < 0 || ::read(ends[0], &footprint, sizeof footprint) != sizeof footprint)
        footprint = {};
    ::close(ends[0]);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return footprint;
}

// The shipped dictionary's footprint, and that of a larger one when
// KODREVINA_LARGE_DICTIONARY names one (tools/make-large-wordlist.py, then the builder).
Footprint shippedFootprint;
Footprint largeFootprint;

// ---------------------------------------------------------------------------------------
// The summary: each figure beside its target.

class SummaryReporter final : public MedianReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::FILE *out = stdout;
        std::fprintf(out, "\nSummary (medians; target in brackets):\n");
        const Run *read = find("BM_ReadWords");
        const Run *build = find("BM_BuildSolver");
        const Run *both = find("BM_ReadAndBuild");
        const Run *solve = find("BM_Solve");
        const Run *baseline = find("BM_BaselineSolve");
        if (read)
            std::fprintf(out, "  read the words            %9.3f ms (%.0f rows)\n", nanoseconds(*read) / 1e6,
                         read->counters.at("rows").value);
        if (build)
            std::fprintf(out, "  build the solver          %9.3f ms (%.0f words in %.0f groups)\n",
                         nanoseconds(*build) / 1e6, build->counters.at("words").value,
                         build->counters.at("groups").value);
        if (both) {
            const double ms = nanoseconds(*both) / 1e6;
            std::fprintf(out, "  read and build            %9.3f ms [<= 60 ms] %s\n", ms, verdict(ms <= 60));
        }
        if (solve) {
            const double us = nanoseconds(*solve) / 1e3;
            std::fprintf(out, "  solve twelve letters      %9.2f us [<= 1000 us] %s (%.0f words on average)\n", us,
                         verdict(us <= 1000), solve->counters.at("words").value);
        }
        if (solve && baseline) {
            const double ratio = nanoseconds(*baseline) / nanoseconds(*solve);
            std::fprintf(out, "  baseline, word by word    %9.2f us: solving is %.0fx faster [>= 50x] %s\n",
                         nanoseconds(*baseline) / 1e3, ratio, verdict(ratio >= 50));
        }
        if (memory.beforeKiB >= 0 && memory.readyKiB >= 0) {
            const double mb = static_cast<double>(memory.readyKiB - memory.beforeKiB) / 1024.0;
            std::fprintf(out, "  resident memory added     %9.2f MB [<= 8 MB] %s (%ld -> %ld KiB; solver's buffers %.2f MB)\n",
                         mb, verdict(mb <= 8), memory.beforeKiB, memory.readyKiB,
                         static_cast<double>(memory.solverBytes) / (1024.0 * 1024.0));
        }
        if (shippedFootprint.residentKiB >= 0 && largeFootprint.residentKiB >= 0
            && largeFootprint.words > shippedFootprint.words) {
            const double perWord = static_cast<double>(largeFootprint.residentKiB - shippedFootprint.residentKiB) * 1024.0
                                   / static_cast<double>(largeFootprint.words - shippedFootprint.words);
            std::fprintf(out,
                         "  memory added per word     %9.1f B [<= 50 B] %s (words read and solver made: %zu words %ld KiB, "
                         "%zu words %ld KiB)\n",
                         perWord, verdict(perWord <= 50), shippedFootprint.words, shippedFootprint.residentKiB,
                         largeFootprint.words, largeFootprint.residentKiB);
        } else {
            std::fprintf(out, "  memory added per word: set KODREVINA_LARGE_DICTIONARY to a larger dictionary\n");
        }
        std::fflush(out);
    }

};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The repetitions of the solver and of the baseline run in a shuffled order unless told
    // otherwise, so that a machine busy for a while slows both alike and their ratio holds.
    std::vector<char *> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char *arg) {
            return std::string_view(arg).starts_with("--benchmark_enable_random_interleaving");
        }))
        args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    shippedFootprint = footprintOf(dictionaryPath.toStdString());
    if (const char *large = std::getenv("KODREVINA_LARGE_DICTIONARY"))
        largeFootprint = footprintOf(large);
    memory = measureMemory();
    shared = std::make_unique<Shared>();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    shared.reset();
    return 0;
}
