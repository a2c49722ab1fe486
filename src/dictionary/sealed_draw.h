#pragma once

// The draw from a file that bears the writer's seal (schema::writerApplicationId), straight
// from its rows: there the k-th word of a length is the row k + 1 of its table, so a game
// can be drawn before the table is read.

#include "schema.h"
#include "sqlite.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

namespace kodrevina::dictionary {

class SealedDraw {
public:
    // Opens a connection of its own on a duplicate of fd, the file as it was checked, and
    // reads how many words each length a game draws from has (0 for a count beyond an int).
    // Throws sqlite::Error.
    explicit SealedDraw(int fd);

    // The words of a length 8 to 12 as the seal vouches for them: the table's largest row number.
    std::size_t count(int length) const { return counts_[static_cast<std::size_t>(length)]; }
    // The row k + 1 of the table, k < count(length); nullopt when it cannot be read or is no
    // drawable word of the length, which a file sealed by the writer never has. Safe to call
    // from any thread.
    std::optional<std::string> wordAt(int length, std::size_t k);

private:
    sqlite::Connection db_;
    std::array<std::size_t, schema::lastLength + 1> counts_{};
    std::mutex mutex_;
};

} // namespace kodrevina::dictionary
