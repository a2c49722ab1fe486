#pragma once

// The words of one length as the game holds them once read: one buffer of fixed-width
// records that serves the draw, the lookups and the best words.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kodrevina::dictionary {

class LengthWords {
public:
    class Builder;

    // The words to draw, each once whatever its letter case (of those that differ only in
    // case, the last in byte order), in the order of their upper-cased bytes: tables that
    // hold the same words in any case draw alike.
    std::size_t count() const { return length_ == 0 ? 0 : draw_.size() / static_cast<std::size_t>(length_); }
    // The word at k < count(), exactly as stored; valid as long as this object.
    std::string_view wordAt(std::size_t k) const
    {
        return {draw_.data() + k * static_cast<std::size_t>(length_), static_cast<std::size_t>(length_)};
    }
    // Whether a row of this length (any value, as SQLite renders it as text) upper-cases
    // (a-z only) to candidate exactly.
    bool contains(std::string_view candidate) const;
    // The same of the rows that may be shown to the player.
    bool mayShow(std::string_view candidate) const;
    // The rows that may be shown as a lookup sees them, in two runs of rows laid end to end:
    // the words to draw as stored, and the others upper-cased; take(rows, length).
    template <typename Take> void forEachRun(const Take &take) const
    {
        for (const std::string *buffer : {&draw_, &upper_}) {
            if (!buffer->empty())
                take(std::string_view(*buffer), static_cast<std::size_t>(length_));
        }
    }

private:
    // Whether a candidate can match a row at all: of this length, no small letter, no NUL.
    bool lookedUp(std::string_view candidate) const;

    int length_ = 0;
    std::string draw_;
    // The other rows that may be shown upper-cased, distinct, in order: those not drawn.
    std::string upper_;
    // The rows that may not be shown, upper-cased, distinct, in order.
    std::string hidden_;
};

// Collects a table's rows as they are read, in whatever order they come.
class LengthWords::Builder {
public:
    explicit Builder(int length) : length_(length) {}
    // One row's value as text; isText: whether SQLite holds it as text (a number or a blob
    // is never drawn, though it may be looked up); marked: whether the row may be drawn;
    // shown: whether it may be shown (a row that may not is never drawn either).
    void add(std::string_view value, bool isText, bool marked = true, bool shown = true);
    LengthWords finish() &&;

private:
    int length_;
    std::string draw_;
    std::string upper_;
    std::string hidden_;
};

// The records of width bytes laid end to end in buffer, in its order.
std::vector<std::string_view> recordsOf(std::string_view buffer, std::size_t width);

// The same upper-cased (a-z only) and sorted, for a search that takes no note of letter case.
std::vector<std::string> upperCasedRecords(std::string_view buffer, std::size_t width);

} // namespace kodrevina::dictionary
