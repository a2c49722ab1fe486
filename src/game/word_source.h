#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kodrevina {

// Why the words cannot be had. Thrown as it is, its what() is the text for the player; a
// source with reasons of its own, for the window to word, throws a kind derived from it.
class WordSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's own: the source has no word of a length the game draws.
class NoWordError final : public WordSourceError {
public:
    explicit NoWordError(int length) : WordSourceError("no word of length " + std::to_string(length)), length_(length) {}
    int length() const { return length_; }

private:
    int length_;
};

// What a source knows of a word it does not take as an answer.
struct WordNote {
    enum class Kind {
        NoKnowledge, // the source keeps no forms or names: nothing can be said
        Unknown, // no form or name the source knows
        FormOf, // a form of another word, base
        Name, // the name of a place or a person
    };
    Kind kind = Kind::NoKnowledge;
    std::string base; // for FormOf: the word it is a form of, upper-case A-Z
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

    // Every stored row of every length, drawn or not, in any order, in runs of rows of one
    // length laid end to end: visit(rows, length). A word may come twice, a row hold other
    // than letters.
    virtual void visitWords(const std::function<void(std::string_view rows, std::size_t length)> &visit) = 0;

    // What the source knows of a word of letters A-Z in either case that is no answer.
    virtual WordNote noteOn(std::string_view word)
    {
        (void)word;
        return {};
    }

    // The word as it is written in the language's own letters (UTF-8, with its diacritics,
    // upper-case), for a reader to say; empty where the source does not know it.
    virtual std::string spelling(std::string_view word)
    {
        (void)word;
        return {};
    }
};

} // namespace kodrevina
