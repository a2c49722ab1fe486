#pragma once

#include <stdexcept>
#include <string>

namespace kodrevina {

// Raised by a word source that cannot answer (a broken file, a row that vanished).
class WordSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words the game draws from and judges against. Each length has its own set of
// distinct words; a drawn word is at most 12 characters long and made of letters A-Z
// in either case.
class WordSource {
public:
    virtual ~WordSource() = default;

    // How many distinct words of this length can be drawn.
    virtual int count(int length) = 0;

    // The distinct word of this length at position k, 0 <= k < count(length), exactly as stored.
    virtual std::string wordAt(int length, int k) = 0;

    // Whether a stored word of candidate's length upper-cases to candidate exactly.
    virtual bool contains(const std::string &candidate) = 0;
};

} // namespace kodrevina
