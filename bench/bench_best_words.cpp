// What F2 costs: the round's best words, a plain letter count over every word the dictionary
// holds in memory, then the choice of what the list shows (as Game::bestWords does it), on
// the shipped dictionary and on the larger ones named by KODREVINA_DICTIONARY_10X and
// KODREVINA_DICTIONARY_100X; and the resident memory it adds, each dictionary in a fresh
// process of its own.
// Run: build/kodrevina-bench-best-words   (the summary at the end sets each figure beside its target)

#include "best_words.h"
#include "dictionary.h"
#include "median_reporter.h"
#include "messages.h"
#include "slots.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "kodrevina-bench-best-words: %s\n", why.c_str());
    std::exit(1);
}

// A field of /proc/self/status in KiB (VmRSS, VmHWM); -1 where there is none.
long statusKiB(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

std::unique_ptr<kodrevina::Dictionary> openRead(const std::string &path)
{
    try {
        auto dictionary = kodrevina::Dictionary::open(path);
        dictionary->waitOpened();
        return dictionary;
    } catch (const kodrevina::WordSourceError &error) {
        fail(path + ": " + kodrevina::dictionaryMessage(error).toStdString());
    }
}

// A round's letters and the computer's word among them.
struct Deal {
    std::string letters;
    std::string word;
};

// Rounds as the game deals them: a word to draw padded with filler letters (never Q, W, X)
// to twelve and shuffled, from a fixed seed.
std::vector<Deal> deals(kodrevina::Dictionary &dictionary)
{
    std::mt19937 random(20261222u);
    std::uniform_int_distribution<int> length(kodrevina::Dictionary::firstDrawLength, kodrevina::Dictionary::lastDrawLength);
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::vector<Deal> sets;
    for (int i = 0; i < 64; ++i) {
        const int n = length(random);
        std::uniform_int_distribution<int> k(0, dictionary.count(n) - 1);
        std::string word = dictionary.wordAt(n, k(random));
        std::string letters = kodrevina::upperCased(word);
        while (letters.size() < 12) {
            const char ch = static_cast<char>(letter(random));
            if (ch != 'Q' && ch != 'W' && ch != 'X')
                letters += ch;
        }
        std::shuffle(letters.begin(), letters.end(), random);
        sets.push_back({letters, word});
    }
    return sets;
}

// F2 as Game::bestWords answers it, the player's word not accepted, the verdict at 7 s.
std::vector<kodrevina::BestWord> pressF2(kodrevina::Dictionary &dictionary, const Deal &deal)
{
    return kodrevina::selectBestWords(kodrevina::wordsMadeOf(deal.letters, dictionary), deal.word, {}, 7);
}

// A dictionary measured: its file, what it holds, and what F2 costs on it.
struct Measured {
    Measured(std::string label_, std::string path_, double targetMs_)
        : label(std::move(label_)), path(std::move(path_)), targetMs(targetMs_)
    {
    }

    std::string label;
    std::string path;
    double targetMs;
    std::unique_ptr<kodrevina::Dictionary> dictionary;
    std::vector<Deal> deals;
    std::size_t rows = 0;  // the rows the count visits
    std::size_t words = 0; // the distinct words of A-Z among them, upper-cased
    double found = 0;      // the words the letters make, on average
    // Resident memory of a fresh process, KiB: before F2 (the dictionary read, games drawn and
    // looked up), after 64 presses of F2, and the peak during them.
    long beforeKiB = -1;
    long afterKiB = -1;
    long peakKiB = -1;
};

std::vector<Measured> measured;

// The rows visited, the distinct words among them (each packed into a number) and how many
// the rounds' letters make.
void countWords(Measured &m)
{
    std::vector<std::uint64_t> keys;
    m.dictionary->visitWords([&](std::string_view rows, std::size_t length) {
        for (std::size_t at = 0; at < rows.size(); at += length) {
            ++m.rows;
            std::uint64_t key = length;
            bool letters = true;
            for (const char ch : rows.substr(at, length)) {
                const auto letter = static_cast<std::uint64_t>(static_cast<unsigned char>(ch) | 0x20u) - 'a';
                letters = letters && letter < 26;
                key = key << 5 | (letter + 1);
            }
            if (letters)
                keys.push_back(key);
        }
    });
    std::sort(keys.begin(), keys.end());
    m.words = static_cast<std::size_t>(std::unique(keys.begin(), keys.end()) - keys.begin());
    for (const Deal &deal : m.deals)
        m.found += static_cast<double>(kodrevina::wordsMadeOf(deal.letters, *m.dictionary).size());
    m.found /= static_cast<double>(m.deals.size());
}

// The memory figures of a fresh process that reads the file, plays as the game does until a
// round is over, then presses F2 for each letter set.
void measureMemory(Measured &m)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        long figures[3] = {-1, -1, -1};
        {
            auto dictionary = openRead(m.path);
            const std::vector<Deal> sets = deals(*dictionary);
            benchmark::DoNotOptimize(dictionary->contains("KODREVINA"));
            figures[0] = statusKiB("VmRSS");
            // The peak from here on: writing 5 to clear_refs resets VmHWM to VmRSS.
            std::ofstream("/proc/self/clear_refs") << "5";
            for (const Deal &deal : sets)
                benchmark::DoNotOptimize(pressF2(*dictionary, deal));
            figures[1] = statusKiB("VmRSS");
            figures[2] = statusKiB("VmHWM");
        }
        [[maybe_unused]] const ssize_t written = ::write(ends[1], figures, sizeof figures);
        ::_exit(0);
    }
    ::close(ends[1]);
    long figures[3] = {-1, -1, -1};
    if (pid < 0 || ::read(ends[0], figures, sizeof figures) != sizeof figures)
        std::fill(std::begin(figures), std::end(figures), -1);
    ::close(ends[0]);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    m.beforeKiB = figures[0];
    m.afterKiB = figures[1];
    m.peakKiB = figures[2];
}

// One press of F2 an iteration, going round the 64 rounds.
void BM_BestWords(benchmark::State &state, Measured *m)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const std::vector<kodrevina::BestWord> best = pressF2(*m->dictionary, m->deals[i++ % m->deals.size()]);
        benchmark::DoNotOptimize(best.data());
    }
}

class SummaryReporter final : public MedianReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::FILE *out = stdout;
        std::fprintf(out, "\nSummary (medians; target in brackets):\n");
        for (const Measured &m : measured) {
            std::fprintf(out, "  %s: %s, %zu rows, %zu distinct words counted\n", m.label.c_str(), m.path.c_str(), m.rows,
                         m.words);
            if (const Run *run = find("BM_BestWords/" + m.label)) {
                const double ms = nanoseconds(*run) / 1e6;
                std::fprintf(out, "    F2's list               %9.3f ms [<= %g ms] %s (%.0f words made on average)\n", ms,
                             m.targetMs, verdict(ms <= m.targetMs), m.found);
            }
            if (m.beforeKiB >= 0 && m.afterKiB >= 0 && m.peakKiB >= 0) {
                const double added = static_cast<double>(m.afterKiB - m.beforeKiB) / 1024.0;
                const double peak = static_cast<double>(m.peakKiB - m.beforeKiB) / 1024.0;
                std::fprintf(out, "    resident memory F2 adds %9.2f MiB, at its peak %.2f MiB [<= 50 MiB] %s (%ld KiB before)\n",
                             added, peak, verdict(std::max(added, peak) <= 50), m.beforeKiB);
            }
        }
        std::fflush(out);
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    measured.emplace_back("shipped", KODREVINA_DICTIONARY_PATH, 1);
    if (const char *path = std::getenv("KODREVINA_DICTIONARY_10X"))
        measured.emplace_back("10x", path, 16);
    if (const char *path = std::getenv("KODREVINA_DICTIONARY_100X"))
        measured.emplace_back("100x", path, 150);
    // The fresh processes first, before this one holds any dictionary they would inherit.
    for (Measured &m : measured)
        measureMemory(m);
    for (Measured &m : measured) {
        m.dictionary = openRead(m.path);
        m.deals = deals(*m.dictionary);
        countWords(m);
        benchmark::RegisterBenchmark(("BM_BestWords/" + m.label).c_str(), BM_BestWords, &m)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->DisplayAggregatesOnly();
    }
    if (measured.size() == 1)
        std::fprintf(stderr, "kodrevina-bench-best-words: set KODREVINA_DICTIONARY_10X and KODREVINA_DICTIONARY_100X "
                             "to time the larger dictionaries too\n");
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
