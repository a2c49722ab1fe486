#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kodrevina {

// Why the words cannot be had: what the player is told, and for the log what the source
// itself said. The dictionary raises it when it is opened and when a lookup fails later.
class WordSourceError : public std::runtime_error {
public:
    enum class Kind {
        missing, // no dictionary file in any of the places looked in
        failed,  // a file was found but cannot be played with, or stopped answering
    };

    // message: for the player, in the game's language, naming the file; what() returns it.
    WordSourceError(Kind kind, const std::string &message, std::string detail = {})
        : std::runtime_error(message), kind_(kind), detail_(std::move(detail))
    {
    }

    Kind kind() const { return kind_; }
    // What the database or the platform said, untranslated; empty when there is nothing more.
    const std::string &detail() const { return detail_; }

private:
    Kind kind_;
    std::string detail_;
};

// The words the game draws from and judges against. Each length has its own set of
// distinct words; a drawn word is at most 12 characters long and made of letters A-Z
// in either case. Every member may throw WordSourceError.
class WordSource {
public:
    virtual ~WordSource() = default;

    // How many distinct words of this length can be drawn.
    virtual int count(int length) = 0;

    // The distinct word of this length at position k, 0 <= k < count(length), exactly as stored.
    virtual std::string wordAt(int length, int k) = 0;

    // Whether a stored word of candidate's length upper-cases to candidate exactly.
    virtual bool contains(std::string_view candidate) = 0;
};

} // namespace kodrevina
