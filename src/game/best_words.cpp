#include "best_words.h"

#include "points.h"
#include "slots.h"

#include <algorithm>
#include <bit>

namespace kodrevina {

namespace {

// The bit of each character's letter, A-Z and a-z alike (bit 0 for A); bit 26, which no
// letter has, for every other character.
constexpr std::array<std::uint32_t, 256> letterBits = [] {
    std::array<std::uint32_t, 256> bits{};
    bits.fill(1u << 26);
    for (unsigned i = 0; i < 26; ++i) {
        bits['A' + i] = 1u << i;
        bits['a' + i] = 1u << i;
    }
    return bits;
}();

std::uint32_t bitOf(char ch) { return letterBits[static_cast<unsigned char>(ch)]; }

} // namespace

LetterCounts countLetters(std::string_view letters)
{
    LetterCounts counts;
    for (const char ch : letters) {
        if (const std::uint32_t bit = bitOf(ch); bit < (1u << 26)) {
            ++counts.count[static_cast<std::size_t>(std::countr_zero(bit))];
            counts.given |= bit;
        }
    }
    return counts;
}

bool makes(const LetterCounts &counts, std::string_view word)
{
    // Most words use a letter not given at all, which needs no counting; only a word that
    // uses a letter twice or more has its letters counted.
    std::uint32_t used = 0;
    bool repeats = false;
    for (const char ch : word) {
        const std::uint32_t bit = bitOf(ch);
        if ((bit & counts.given) == 0)
            return false;
        repeats = repeats || (used & bit) != 0;
        used |= bit;
    }
    if (!repeats)
        return !word.empty();
    std::array<std::uint8_t, 26> left = counts.count;
    for (const char ch : word) {
        if (left[static_cast<std::size_t>(std::countr_zero(bitOf(ch)))]-- == 0)
            return false;
    }
    return true;
}

std::vector<std::string> wordsMadeOf(std::string_view letters, WordSource &words)
{
    const LetterCounts counts = countLetters(letters);
    std::vector<std::string> made;
    words.visitWords([&](std::string_view rows, std::size_t length) {
        for (std::size_t at = 0; length != 0 && at + length <= rows.size(); at += length) {
            if (const std::string_view word = rows.substr(at, length); makes(counts, word))
                made.push_back(upperCased(word));
        }
    });
    std::sort(made.begin(), made.end(), [](const std::string &a, const std::string &b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    made.erase(std::unique(made.begin(), made.end()), made.end());
    return made;
}

std::vector<BestWord> selectBestWords(const std::vector<std::string> &made, std::string_view computerWord,
                                      std::string_view playerWord, int elapsedSeconds)
{
    constexpr std::size_t fewest = 10;
    const std::string computer = upperCased(computerWord);
    const std::string player = upperCased(playerWord);

    // The words of the two greatest lengths are the first ones; so are the first ten.
    std::size_t shown = 0;
    for (int lengths = 0; lengths < 2 && shown < made.size(); ++lengths) {
        const std::size_t length = made[shown].size();
        while (shown < made.size() && made[shown].size() == length)
            ++shown;
    }
    shown = std::max(shown, std::min(fewest, made.size()));

    std::vector<BestWord> result;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const std::string &word = made[i];
        const bool isComputer = word == computer;
        const bool isPlayer = !player.empty() && word == player;
        if (i >= shown && !isComputer && !isPlayer)
            continue;
        result.push_back({word, static_cast<int>(word.size()), pointsFor(word.size(), elapsedSeconds), isComputer,
                          isPlayer});
    }
    return result;
}

} // namespace kodrevina
