#pragma once

#include "word_source.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kodrevina {

// How often each letter A-Z is given, A first, and the set of those given (bit 0 for A).
struct LetterCounts {
    std::array<std::uint8_t, 26> count{};
    std::uint32_t given = 0;
};

// The letters counted, small ones as capitals; other characters (a full stop) are passed over.
LetterCounts countLetters(std::string_view letters);

// Whether the word is made of the letters: one or more of A-Z in either case, none used more
// often than counts gives it.
bool makes(const LetterCounts &counts, std::string_view word);

// Every word of the source that the letters make, upper-cased, each once, longest first,
// then in alphabetical order. Throws what the source throws.
std::vector<std::string> wordsMadeOf(std::string_view letters, WordSource &words);

// One line of the list of best words.
struct BestWord {
    std::string word;
    int length = 0;
    int points = 0;
    bool computerWord = false; // the word the computer had drawn
    bool playerWord = false;   // the word the player typed, when it was accepted

    bool operator==(const BestWord &) const = default;
};

// What the list of best words shows, taken from wordsMadeOf's answer: every word of the two
// greatest lengths, and further words until there are ten, with the computer's word and the
// player's accepted word (empty when none) always listed in their place and marked.
std::vector<BestWord> selectBestWords(const std::vector<std::string> &made, std::string_view computerWord,
                                      std::string_view playerWord, int elapsedSeconds);

} // namespace kodrevina
