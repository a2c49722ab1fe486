/*
 * Draws words by row number: the constructor takes each table's largest rowid as its word count,
 * and wordAt() fetches one row and checks it before returning it.
 */
#include "sealed_draw.h"

#include <cstdint>
#include <limits>

namespace kodrevina::dictionary {

SealedDraw::SealedDraw(int fd) : db_(sqlite::Connection::readOn(fd))
{
    for (int n = schema::firstDrawLength; n <= schema::lastLength; ++n) {
        // For an empty table max(rowid) gives one row holding NULL, which fails the integer test,
        // leaving the count 0.
        sqlite::Statement last = db_.prepare("SELECT max(rowid) FROM " + schema::quotedTable(n));
        // A count the game cannot draw from (more than an int holds) vouches for nothing.
        if (last.step() && last.type(0) == sqlite::Type::integer && last.integer(0) > 0
            && last.integer(0) <= std::numeric_limits<int>::max())
            counts_[static_cast<std::size_t>(n)] = static_cast<std::size_t>(last.integer(0));
    }
}

std::optional<std::string> SealedDraw::wordAt(int length, std::size_t k)
{
    // Callers share one connection, so the lock lasts until the word is copied.
    const std::lock_guard lock(mutex_);
    try {
        sqlite::Statement row = db_.prepare("SELECT Reci FROM " + schema::quotedTable(length) + " WHERE rowid = ?");
        // k counts from 0, rows from 1.
        row.bind(1, static_cast<std::int64_t>(k) + 1);
        if (!row.step() || row.type(0) != sqlite::Type::text)
            return std::nullopt;
        const std::string_view word = row.text(0);
        if (word.size() != static_cast<std::size_t>(length) || !schema::isDrawableText(word))
            return std::nullopt;
        return std::string(word);
    } catch (const sqlite::Error &) {
        return std::nullopt;
    }
}

} // namespace kodrevina::dictionary
