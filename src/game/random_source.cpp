#include "random_source.h"

#include <chrono>

namespace kodrevina {

ClockRandom::ClockRandom(std::uint32_t seed) : engine_(seed) {}

float ClockRandom::next()
{
    // The top 24 bits of one draw, scaled by 2^-24: every value is exact in a float and the
    // largest is 1 - 2^-24, so 1.0 can never come out (std::generate_canonical<float> can
    // round up to its upper bound).
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

void ClockRandom::seedFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // Both halves of the clock folded into one seed value; a std::seed_seq would cost some
    // 27 us on the way to the first frame (it fills all 624 words of state with divisions).
    engine_.seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

} // namespace kodrevina
