// libFuzzer target: every input is a game played through the core by the event driver,
// which checks the game's rules after each event. A broken rule aborts with the events
// that led to it.

#include "event_driver.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string broken = testing::playInput(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "broken rule: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
