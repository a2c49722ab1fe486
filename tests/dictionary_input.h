#pragma once

// A dictionary file made of arbitrary bytes, read as the game reads one. Whatever the bytes,
// the reading ends, and either the file plays by the rules every dictionary read keeps or
// the player is told why, in a message that acts on no terminal. The fuzz target reads its
// inputs so, and test_dictionary_inputs the saved seeds and seeded changes of them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing {

// The rule the file broke once read, or empty when it kept every one.
std::string readDictionaryBytes(const std::uint8_t *data, std::size_t size);

} // namespace testing
