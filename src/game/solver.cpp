#include "solver.h"

#include "points.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <numeric>
#include <utility>

namespace kodrevina {

namespace {

constexpr int alphabet = 26;
using LetterCounts = std::array<int, alphabet>;

// A word of up to twelve letters as one number that sorts as the words are listed: the top
// four bits hold 12 - length, so longer words come first, then five bits a letter (A = 1)
// from the first letter on; the unused places of a shorter word stay zero.
using WordKey = std::uint64_t;
constexpr int lengthShift = 60;
constexpr int letterBits = 5;

// A character's letter code, A = 1 to Z = 26 in either case; 0 for anything else.
constexpr std::array<std::uint8_t, 256> letterCodes = [] {
    std::array<std::uint8_t, 256> codes{};
    for (int i = 0; i < alphabet; ++i) {
        codes[static_cast<std::size_t>('A' + i)] = static_cast<std::uint8_t>(i + 1);
        codes[static_cast<std::size_t>('a' + i)] = static_cast<std::uint8_t>(i + 1);
    }
    return codes;
}();

int codeOf(char ch)
{
    return letterCodes[static_cast<unsigned char>(ch)];
}

// The row upper-cased as a key, or 0 when it is no word: empty, too long, or holding
// anything but A-Z and a-z.
WordKey keyOf(std::string_view row)
{
    if (row.empty() || row.size() > Solver::maxWordLength)
        return 0;
    WordKey key = static_cast<WordKey>(Solver::maxWordLength - row.size()) << lengthShift;
    int shift = lengthShift;
    for (const char ch : row) {
        const int code = codeOf(ch);
        if (code == 0)
            return 0;
        shift -= letterBits;
        key |= static_cast<WordKey>(code) << shift;
    }
    return key;
}

std::size_t lengthOf(WordKey key)
{
    return Solver::maxWordLength - static_cast<std::size_t>(key >> lengthShift);
}

// The letter at place i of the word, 0 for A.
int letterAt(WordKey key, std::size_t i)
{
    return static_cast<int>((key >> (lengthShift - letterBits * static_cast<int>(i + 1))) & 0x1F) - 1;
}

// Whether the upper-case word takes no letter more often than counts holds it.
bool fitsCounts(std::string_view word, LetterCounts counts)
{
    for (const char ch : word) {
        if (--counts[static_cast<std::size_t>(ch - 'A')] < 0)
            return false;
    }
    return true;
}

// The letters an upper-case word uses once or more, twice or more, three times or more.
struct Letters {
    std::uint32_t once = 0;
    std::uint32_t twice = 0;
    std::uint32_t thrice = 0;
};

Letters lettersOf(std::string_view word)
{
    Letters letters;
    for (const char ch : word) {
        const std::uint32_t bit = 1u << (ch - 'A');
        letters.thrice |= letters.twice & bit;
        letters.twice |= letters.once & bit;
        letters.once |= bit;
    }
    return letters;
}

constexpr int twiceShift = 32;
constexpr int lengthShiftInEntry = 58;
constexpr std::uint64_t thriceFlag = std::uint64_t{1} << 63;
constexpr std::uint64_t mask26 = (std::uint64_t{1} << alphabet) - 1;

// Sorts by the bits from lowBit up, eight at a time, least significant first; each pass is
// stable, so values equal in those bits keep their order. A pass in which every value has
// the same digit is skipped. other is room for the passes; the two swap, so both must be
// vectors.
void radixSort(std::vector<std::uint64_t> &values, int lowBit, std::vector<std::uint64_t> &other)
{
    constexpr int digitBits = 8;
    constexpr std::size_t buckets = std::size_t{1} << digitBits;
    other.resize(values.size());
    for (int shift = lowBit; shift < 64; shift += digitBits) {
        std::array<std::size_t, buckets> count{};
        for (const std::uint64_t value : values)
            ++count[(value >> shift) & (buckets - 1)];
        if (std::find(count.begin(), count.end(), values.size()) != count.end())
            continue;
        std::size_t total = 0;
        for (std::size_t &c : count)
            total += std::exchange(c, total);
        for (const std::uint64_t value : values)
            other[count[(value >> shift) & (buckets - 1)]++] = value;
        values.swap(other);
    }
}

} // namespace

Solver::Solver(const std::vector<std::string> &rows) { build(rows); }

Solver::Solver(std::span<const std::string_view> rows) { build(rows); }

template <typename Rows> void Solver::build(const Rows &rows)
{
    std::vector<WordKey> keys;
    keys.reserve(rows.size());
    for (const std::string_view row : rows) {
        if (const WordKey key = keyOf(row))
            keys.push_back(key);
    }
    std::vector<std::uint64_t> scratch(keys.size());
    radixSort(keys, 0, scratch);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    const auto words = static_cast<std::uint32_t>(keys.size());

    // The text in rank order, where each length starts, and how many words use each letter.
    text_.assign(std::size_t{words} * maxWordLength, ' ');
    firstOfLength_.fill(words);
    std::array<std::size_t, alphabet> wordsUsing{};
    for (std::uint32_t rank = words; rank-- > 0;) {
        const WordKey key = keys[rank];
        const std::size_t length = lengthOf(key);
        firstOfLength_[length] = rank;
        for (std::size_t i = 0; i < length; ++i)
            text_[std::size_t{rank} * maxWordLength + i] = static_cast<char>('A' + letterAt(key, i));
        for (std::uint32_t used = lettersOf(word(rank, length)).once; used != 0; used &= used - 1)
            ++wordsUsing[static_cast<std::size_t>(std::countr_zero(used))];
    }
    // A length no word has starts where the next shorter one does.
    for (std::size_t n = 1; n <= maxWordLength; ++n)
        firstOfLength_[n] = std::min(firstOfLength_[n], firstOfLength_[n - 1]);

    // The thirteen letters most words use go to the upper half, the most used highest; the
    // others to the lower half, the least used highest, so that a part's groups needing a
    // letter that is seldom given come last in it.
    std::array<int, alphabet> byUse{};
    std::iota(byUse.begin(), byUse.end(), 0);
    std::stable_sort(byUse.begin(), byUse.end(), [&](int a, int b) {
        return wordsUsing[static_cast<std::size_t>(a)] > wordsUsing[static_cast<std::size_t>(b)];
    });
    for (int i = 0; i < alphabet; ++i)
        place_[static_cast<std::size_t>(byUse[static_cast<std::size_t>(i)])] =
            static_cast<std::uint8_t>(i < commonLetters ? alphabet - 1 - i : i - commonLetters);

    // The ranks sorted by split mask, into the keys' memory; ranks in order beforehand stay
    // in order within a group.
    std::vector<std::uint64_t> &sorting = keys;
    std::size_t length = maxWordLength;
    for (std::uint32_t rank = 0; rank < words; ++rank) {
        while (rank >= firstOfLength_[length - 1])
            --length;
        sorting[rank] = (static_cast<std::uint64_t>(split(lettersOf(word(rank, length)).once)) << 32) | rank;
    }
    radixSort(sorting, 32, scratch);
    scratch = {};

    std::size_t groups = 0;
    for (std::size_t i = 0; i < sorting.size(); ++i)
        groups += (i == 0 || (sorting[i] >> 32) != (sorting[i - 1] >> 32)) ? 1 : 0;
    groups_.reserve(groups + 1);
    // Three spare entries at the end, so a group may be read four entries at a time.
    entries_.reserve(std::size_t{words} + 3);
    partFirst_.assign((std::size_t{1} << commonLetters) + 1, 0);
    constexpr std::uint32_t restMask = (1u << restBits) - 1;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < sorting.size(); ++i) {
        const auto mask = static_cast<std::uint32_t>(sorting[i] >> 32);
        if (i == 0 || mask != previous) {
            // Parts between the previous group's and this one's start here too.
            const std::size_t part = mask >> restBits;
            for (std::size_t p = i == 0 ? 0 : (previous >> restBits) + 1; p <= part; ++p)
                partFirst_[p] = static_cast<std::uint32_t>(groups_.size());
            groups_.push_back((static_cast<std::uint64_t>(mask & restMask) << 32) | i);
            previous = mask;
        }
        const auto rank = static_cast<std::uint32_t>(sorting[i]);
        const std::size_t n = lengthOfRank(rank);
        const Letters letters = lettersOf(word(rank, n));
        entries_.push_back(rank | (static_cast<std::uint64_t>(n) << lengthShiftInEntry)
                           | (static_cast<std::uint64_t>(letters.twice) << twiceShift)
                           | (letters.thrice != 0 ? thriceFlag : 0));
    }
    for (std::size_t p = sorting.empty() ? 0 : (previous >> restBits) + 1; p < partFirst_.size(); ++p)
        partFirst_[p] = static_cast<std::uint32_t>(groups_.size());
    groups_.push_back(sorting.size());
    entries_.resize(entries_.size() + 3);
}

std::size_t Solver::lengthOfRank(std::uint32_t rank) const
{
    std::size_t length = maxWordLength;
    while (rank >= firstOfLength_[length - 1])
        --length;
    return length;
}

std::uint32_t Solver::split(std::uint32_t mask) const
{
    std::uint32_t result = 0;
    for (; mask != 0; mask &= mask - 1)
        result |= 1u << place_[static_cast<std::size_t>(std::countr_zero(mask))];
    return result;
}

std::vector<std::string_view> Solver::solve(std::string_view letters) const
{
    LetterCounts counts{};
    std::uint32_t given = 0;
    std::uint32_t givenTwice = 0;
    for (const char ch : letters) {
        if (const int code = codeOf(ch)) {
            const auto letter = static_cast<std::size_t>(code - 1);
            if (++counts[letter] >= 2)
                givenTwice |= 1u << letter;
            given |= 1u << letter;
        }
    }
    if (wordCount() == 0)
        return {};

    // The parts whose common letters are all given, from none of them up to all (so memory
    // is read forwards), and how many groups and words they hold at most.
    const std::uint32_t split = this->split(given);
    const std::uint32_t common = split >> restBits;
    const std::uint64_t rest = split & ((1u << restBits) - 1);
    std::size_t groupsBound = 0;
    std::size_t entriesBound = 0;
    std::uint32_t part = 0;
    do {
        groupsBound += partFirst_[part + 1] - partFirst_[part];
        entriesBound += static_cast<std::uint32_t>(groups_[partFirst_[part + 1]])
                        - static_cast<std::uint32_t>(groups_[partFirst_[part]]);
        part = (part - common) & common;
    } while (part != 0);

    // In each part, the groups whose other half holds only given letters. A half with a
    // letter not given is either greater than the given half or differs from it in such a
    // letter, and the halves ascend, so a part is left at the first greater one. Each group
    // is written down and counted only when it fits, which takes no branch.
    const auto found = std::make_unique_for_overwrite<std::uint32_t[]>(groupsBound);
    std::size_t foundCount = 0;
    do {
        for (std::uint32_t g = partFirst_[part]; g < partFirst_[part + 1]; ++g) {
            const std::uint64_t other = groups_[g] >> 32;
            if (other > rest)
                break;
            found[foundCount] = g;
            foundCount += (other & ~rest) == 0 ? 1 : 0;
        }
        part = (part - common) & common;
    } while (part != 0);

    // Their words' entries in one list, four at a time (entries_ has three spare at its end,
    // the list three more than it needs), so a group of up to four words takes no branch.
    const auto gathered = std::make_unique_for_overwrite<std::uint64_t[]>(entriesBound + 3);
    std::size_t gatheredCount = 0;
    for (std::size_t f = 0; f < foundCount; ++f) {
        const auto first = static_cast<std::uint32_t>(groups_[found[f]]);
        const std::uint32_t size = static_cast<std::uint32_t>(groups_[found[f] + 1]) - first;
        for (std::uint32_t k = 0; k < 4; ++k)
            gathered[gatheredCount + k] = entries_[first + k];
        for (std::uint32_t k = 4; k < size; ++k)
            gathered[gatheredCount + k] = entries_[first + k];
        gatheredCount += size;
    }

    // The words that fit marked by rank: the letters used twice settle most; a word that
    // passes them and uses a letter three times or more has its letters counted. Beside a
    // bit for each rank, a bit for each 64 ranks tells where marks are.
    std::vector<std::uint64_t> marks((wordCount() + 63) / 64);
    std::vector<std::uint64_t> marked((marks.size() + 63) / 64);
    std::size_t fitting = 0;
    const std::uint64_t notTwice = ~(static_cast<std::uint64_t>(givenTwice) << twiceShift) & (mask26 << twiceShift);
    for (std::size_t i = 0; i < gatheredCount; ++i) {
        const std::uint64_t entry = gathered[i];
        const auto rank = static_cast<std::uint32_t>(entry);
        bool fits = (entry & notTwice) == 0;
        if ((entry & (notTwice | thriceFlag)) == thriceFlag)
            fits = fitsCounts(word(rank, (entry >> lengthShiftInEntry) & 0xF), counts);
        const std::uint64_t one = fits ? 1 : 0;
        marks[rank / 64] |= one << (rank % 64);
        marked[rank / 4096] |= one << (rank / 64 % 64);
        fitting += one;
    }

    // Read back in rank order; the ranks ascend, and with them the lengths descend.
    std::vector<std::string_view> words(fitting);
    std::string_view *out = words.data();
    std::size_t length = maxWordLength;
    for (std::size_t m = 0; m < marked.size(); ++m) {
        for (std::uint64_t held = marked[m]; held != 0; held &= held - 1) {
            const std::size_t w = m * 64 + static_cast<std::size_t>(std::countr_zero(held));
            for (std::uint64_t set = marks[w]; set != 0; set &= set - 1) {
                const auto rank = static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(set)));
                while (rank >= firstOfLength_[length - 1])
                    --length;
                *out++ = word(rank, length);
            }
        }
    }
    return words;
}

std::vector<std::string_view> Solver::solve(const SlotLetters &slotLetters) const
{
    return solve(std::string_view(slotLetters.data(), slotLetters.size()));
}

std::size_t Solver::bytesHeld() const
{
    return text_.capacity() + sizeof(std::uint64_t) * (groups_.capacity() + entries_.capacity())
           + sizeof(std::uint32_t) * partFirst_.capacity();
}

std::vector<BestWord> selectBestWords(const std::vector<std::string_view> &solved, std::string_view computerWord,
                                      std::string_view playerWord, int elapsedSeconds)
{
    constexpr std::size_t fewest = 10;
    const std::string computer = upperCased(computerWord);
    const std::string player = upperCased(playerWord);

    // The words of the two greatest lengths are the first ones; so are the first ten.
    std::size_t shown = 0;
    std::size_t lengthsSeen = 0;
    while (shown < solved.size()) {
        if (shown == 0 || solved[shown].size() != solved[shown - 1].size()) {
            if (++lengthsSeen > 2)
                break;
        }
        ++shown;
    }
    shown = std::max(shown, std::min(fewest, solved.size()));

    std::vector<BestWord> result;
    for (std::size_t i = 0; i < solved.size(); ++i) {
        const std::string_view word = solved[i];
        const bool isComputer = word == computer;
        const bool isPlayer = !player.empty() && word == player;
        if (i >= shown && !isComputer && !isPlayer)
            continue;
        result.push_back({std::string(word), static_cast<int>(word.size()), pointsFor(word.size(), elapsedSeconds), isComputer,
                          isPlayer});
    }
    return result;
}

} // namespace kodrevina
