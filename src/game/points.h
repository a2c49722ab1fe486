#pragma once

#include <cstddef>

namespace kodrevina {

inline constexpr int pointsPerLetter = 10;

// The points an accepted word scores: ten a letter less the seconds used. elapsedSeconds is
// what the bar has counted at the verdict; for the words the round allowed, the seconds of
// the verdict that stands, the player's word's, 60 when the time ran out.
constexpr int pointsFor(std::size_t length, int elapsedSeconds)
{
    return pointsPerLetter * static_cast<int>(length) - elapsedSeconds;
}

} // namespace kodrevina
