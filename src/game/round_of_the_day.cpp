/*
 * Turns a date into a one-attempt round and that round's outcome into a line to share.
 * parseRoundDate admits only days that exist; drawRoundOfTheDay seeds a generator from the date
 * and hands it to the game, and shareLine reads lengths and points back once the round is over.
 * The functions taking a RoundDate don't check it again.
 */
#include "round_of_the_day.h"

#include "game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace kodrevina {

bool isCalendarDate(int year, int month, int day)
{
    namespace chrono = std::chrono;
    // The ranges are tested before the casts, since chrono::month and chrono::day don't reliably
    // keep large numbers; ok() then settles month lengths and leap years.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31
           && chrono::year_month_day(chrono::year(year), chrono::month(unsigned(month)), chrono::day(unsigned(day))).ok();
}

std::optional<RoundDate> parseRoundDate(std::string_view text)
{
    // The length is tested first, which keeps every index below inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    if (!year || !month || !day || !isCalendarDate(*year, *month, *day))
        return std::nullopt;
    return RoundDate{*year, *month, *day};
}

std::string roundName(const RoundDate &date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, date.year);
    return text;
}

std::uint64_t SplitMix64::nextBits()
{
    // Unsigned arithmetic wraps at 64 bits on every platform. Changing a constant, shift or step
    // here changes the letters a date draws.
    state_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

float SplitMix64::next()
{
    // 24 bits: every value is exact in a float, and the largest is 1 - 2^-24.
    return static_cast<float>(nextBits() >> 40) * 0x1p-24f;
}

std::uint64_t roundSeed(const RoundDate &date)
{
    // 24.12.2026 gives 20261224; month and day stay below 100, so no two dates share a seed.
    return static_cast<std::uint64_t>(date.year) * 10000u + static_cast<std::uint64_t>(date.month) * 100u
           + static_cast<std::uint64_t>(date.day);
}

void drawRoundOfTheDay(Game &game, const RoundDate &date)
{
    SplitMix64 draw(roundSeed(date));
    game.newGame(draw, Tries::one);
}

std::string_view pointsWord(int points)
{
    // The number's last digit decides, 11 to 19 aside; a minus sign changes nothing. After
    // 2 to 4 the word takes the genitive singular and after 5 and more the genitive plural,
    // which for this word are the same, "poena".
    const long magnitude = points < 0 ? -static_cast<long>(points) : points;
    // Only 11 needs the second test: 111 gives "poena", 121 "poen".
    return magnitude % 10 == 1 && magnitude % 100 != 11 ? "poen" : "poena";
}

std::optional<std::string> shareLine(const RoundDate &date, const Game &game, const std::vector<BestWord> &best)
{
    if (!game.roundOver())
        return std::nullopt;
    int longest = static_cast<int>(game.computerWord().size());
    for (const BestWord &word : best)
        longest = std::max(longest, word.length);
    // 0 when no word was accepted.
    const int player = static_cast<int>(game.acceptedWord().size());
    return "Kodrevina " + roundName(date) + ": " + std::to_string(player) + " od " + std::to_string(longest)
           + " slova, " + std::to_string(game.points()) + " " + std::string(pointsWord(game.points()));
}

} // namespace kodrevina
