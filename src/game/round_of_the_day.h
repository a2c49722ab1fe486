#pragma once

// The round of the day: the same letters for every player on a date, drawn by a generator
// seeded with the date, and the line a player shares afterwards, which tells how they did
// without giving the round away.

#include "best_words.h"
#include "random_source.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kodrevina {

class Game;

// A day of the Gregorian calendar, years 1 to 9999.
struct RoundDate {
    int year = 0;
    int month = 0;
    int day = 0;

    friend bool operator==(const RoundDate &, const RoundDate &) = default;
};

// Whether the day exists: months 1 to 12, 29 February only in leap years.
bool isCalendarDate(int year, int month, int day);

// Exactly YYYY-MM-DD (four, two and two digits) naming a day that exists; nothing otherwise.
std::optional<RoundDate> parseRoundDate(std::string_view text);

// The date as the round is named: 24.12.2026.
std::string roundName(const RoundDate &date);

// SplitMix64: each draw adds 0x9E3779B97F4A7C15 to the 64-bit state and mixes it; the value
// is the top 24 bits of the result scaled by 2^-24, exact in a float and below 1.
class SplitMix64 final : public RandomSource {
public:
    explicit SplitMix64(std::uint64_t state) : state_(state) {}

    std::uint64_t nextBits();
    float next() override;

private:
    std::uint64_t state_;
};

// The state a date's round starts from: the date written as the number YYYYMMDD.
std::uint64_t roundSeed(const RoundDate &date);

// Draws the round of the date as the game's new game, with the date's generator. It is one
// attempt: its first verdict closes it, so the line to share tells that verdict.
void drawRoundOfTheDay(Game &game, const RoundDate &date);

// "poen" as it goes with the number: 1, 21, -1 poen; 0, 2, 5, 11, 12 poena.
std::string_view pointsWord(int points);

// The result of a round of the day once it is over, never a letter of it: the date, the
// length of the player's accepted word, the longest length of best or the computer's word,
// and the points: "Kodrevina 24.12.2026: 9 od 12 slova, 71 poen".
std::optional<std::string> shareLine(const RoundDate &date, const Game &game, const std::vector<BestWord> &best);

} // namespace kodrevina
