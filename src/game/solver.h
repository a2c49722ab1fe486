#pragma once

#include "slots.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kodrevina {

// Every dictionary word that a set of letters can make, each letter used at most as often
// as it is given. Built once from the words; solving reads no file.
//
// The words are grouped by the set of distinct letters they use (a 26-bit mask); a group
// can fit only when its letters are all among the given ones. The letters are split in two
// halves: the thirteen that the most words use, and the others. The groups are sorted by
// the half of their mask over the common letters (their part), then by the other half, and
// a table gives where each of the 8192 parts starts. A solve visits only the parts whose
// common letters are all given (twelve letters give at most 4096, usually a few dozen) and
// in each compares the other half of the groups' masks in turn, stopping once that half is
// numerically greater than the given letters' half.
//
// A word in a group that fits is made unless it uses some letter more often than it is
// given: each word carries the set of letters it uses twice or more, which settles that with
// one comparison, and only the rare word with a letter three times or more has its letters
// counted. The words are numbered in the order they are listed, longest first, then
// alphabetical (the rank); the words found are marked in a bit set of ranks, which reads
// them back in that order without sorting.
class Solver {
public:
    // The longest word a table holds.
    static constexpr std::size_t maxWordLength = 12;

    Solver() = default;
    // Takes the rows as they are stored: upper-cases them, drops repeats, and leaves out
    // rows that are empty, longer than twelve, or hold anything but the letters A-Z and a-z.
    explicit Solver(const std::vector<std::string> &rows);
    // The same for rows held elsewhere (a dictionary's words in memory).
    explicit Solver(std::span<const std::string_view> rows);

    // The words the letters make, upper-cased, longest first, then in alphabetical order.
    // Characters other than A-Z and a-z in the letters (a full stop) are passed over; small
    // letters count as capitals. The views point into the solver's own text and stay valid
    // as long as the solver does.
    std::vector<std::string_view> solve(std::string_view letters) const;
    std::vector<std::string_view> solve(const SlotLetters &slotLetters) const;

    // How many distinct words the solver holds, and the groups they fall into.
    std::size_t wordCount() const { return text_.size() / maxWordLength; }
    std::size_t groupCount() const { return groups_.empty() ? 0 : groups_.size() - 1; }
    // Bytes held by the solver's buffers (their capacity; the object itself not counted).
    std::size_t bytesHeld() const;

private:
    template <typename Rows> void build(const Rows &rows);

    static constexpr int commonLetters = 13;
    static constexpr int restBits = 26 - commonLetters;

    // The mask with the letters moved to their places: the common half in the upper 13 bits.
    std::uint32_t split(std::uint32_t mask) const;
    std::size_t lengthOfRank(std::uint32_t rank) const;

    std::string_view word(std::uint32_t rank, std::size_t length) const
    {
        return {text_.data() + std::size_t{rank} * maxWordLength, length};
    }

    // All words upper-cased in rank order, twelve characters to each, a shorter one padded;
    // so a word is found from its rank alone. firstOfLength_[n] is the first rank of the
    // words of n letters or fewer (the words of n letters are the ranks from there up to
    // firstOfLength_[n - 1]); firstOfLength_[0] is the number of words.
    std::string text_;
    std::array<std::uint32_t, maxWordLength + 1> firstOfLength_{};
    // Where each letter A-Z goes in a split mask: the common letters at bits 13 to 25, the
    // others below, the least used highest.
    std::array<std::uint8_t, 26> place_{};
    // Part p holds the groups partFirst_[p] .. partFirst_[p + 1]; 8193 entries.
    std::vector<std::uint32_t> partFirst_;
    // The groups in order of their split masks: each holds the lower 13 bits of its split
    // mask (ascending within a part) in bits 32 to 44, and in its low 32 bits where its
    // words start in entries_; one entry more than groups. An entry is a word's rank in its
    // low 32 bits, the mask of the letters it uses twice or more in bits 32 to 57, its length
    // in bits 58 to 61, and in bit 63 whether it uses a letter three times or more.
    std::vector<std::uint64_t> groups_;
    std::vector<std::uint64_t> entries_;
};

// One line of the list of best words.
struct BestWord {
    std::string word;
    int length = 0;
    int points = 0;
    bool computerWord = false; // the word the computer had drawn
    bool playerWord = false;   // the word the player typed, when it was accepted

    bool operator==(const BestWord &) const = default;
};

// What the list of best words shows, taken from a solver's answer (longest first, then
// alphabetical): every word of the two greatest lengths, and further words in the same
// order until there are ten when there are that many. The computer's word and the player's
// accepted word are always listed, in their place in the order, and marked. Both are
// compared upper-cased; pass an empty playerWord when the player's word was not accepted.
std::vector<BestWord> selectBestWords(const std::vector<std::string_view> &solved, std::string_view computerWord,
                                      std::string_view playerWord, int elapsedSeconds);

} // namespace kodrevina
