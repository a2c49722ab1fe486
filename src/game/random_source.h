#pragma once

#include <cstdint>
#include <random>

namespace kodrevina {

// Uniform single-precision values in [0, 1). Tests inject their own sources.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;
    // Start-up seeds the generator once; scripted sources ignore it.
    virtual void seedFromClock() {}
};

// The program's generator: a Mersenne Twister, seeded from the system clock by start-up
// (seedFromClock) or with a fixed seed by a test.
class ClockRandom final : public RandomSource {
public:
    ClockRandom() = default;
    explicit ClockRandom(std::uint32_t seed);

    float next() override;
    void seedFromClock() override;

private:
    std::mt19937 engine_;
};

} // namespace kodrevina
