#include "random_source.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace kodrevina {

ClockRandom ClockRandom::seededFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // Both halves of the clock folded into one seed value; a std::seed_seq would cost some
    // 27 us on the way to the first frame (it fills all 624 words of state with divisions).
    return ClockRandom(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

float ClockRandom::next()
{
    // The top 24 bits of one draw, scaled by 2^-24: every value is exact in a float and the
    // largest is 1 - 2^-24, so 1.0 can never come out (std::generate_canonical<float> can
    // round up to its upper bound).
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

int getRandom(RandomSource &random, int min, int max)
{
    const double r = random.next();
    return static_cast<int>(std::floor(r * (static_cast<double>(max) - min + 1) + min));
}

char fillerLetter(RandomSource &random)
{
    int code = 0;
    do {
        code = getRandom(random, 'A', 'Z');
    } while (code == 'X' || code == 'W' || code == 'Q');
    return static_cast<char>(code);
}

void shuffleArray(RandomSource &random, SlotLetters &inArray)
{
    const int last = static_cast<int>(inArray.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        // j comes from the whole range, not only from the positions still to visit.
        const int j = getRandom(random, 0, last);
        std::swap(inArray[static_cast<std::size_t>(i)], inArray[static_cast<std::size_t>(j)]);
    }
}

} // namespace kodrevina
