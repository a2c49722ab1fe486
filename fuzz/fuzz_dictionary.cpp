// libFuzzer target: every input is a dictionary file, read as the game reads one; a file
// read that breaks a rule of every dictionary, or a refusal that would print a text of the
// file's unescaped, aborts with the rule (see tests/dictionary_input.h).

#include "dictionary_input.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string broken = testing::readDictionaryBytes(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "broken rule: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
