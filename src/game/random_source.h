#pragma once

#include "slots.h"

#include <cstdint>
#include <random>

namespace kodrevina {

// Uniform single-precision values in [0, 1). Tests inject their own sources.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;
};

// The program's generator: a Mersenne Twister with a seed of its own.
class ClockRandom final : public RandomSource {
public:
    explicit ClockRandom(std::uint32_t seed) : engine_(seed) {}
    // Seeded once from the system clock, as the program starts.
    static ClockRandom seededFromClock();

    float next() override;

private:
    std::mt19937 engine_;
};

// A whole number from min to max inclusive: floor(r * (max - min + 1) + min) in double
// precision, r the source's next value.
int getRandom(RandomSource &random, int min, int max);

// A letter A-Z other than Q, W and X (Y is one of the 23).
char fillerLetter(RandomSource &random);

// Exchanges every position with one drawn from the whole range (possibly itself).
void shuffleArray(RandomSource &random, SlotLetters &inArray);

} // namespace kodrevina
