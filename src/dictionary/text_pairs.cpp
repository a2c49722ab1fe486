/*
 * Appends NUL-ended pairs to one buffer and finds a key by binary search over their start offsets.
 * Input that arrives in strictly rising key order is searchable as it stands; otherwise finish()
 * must run before find().
 */
#include "text_pairs.h"

#include <algorithm>

namespace kodrevina::dictionary {

void TextPairs::add(std::string_view key, std::string_view text)
{
    // Tested before the new start is pushed, while the last start is still the previous key's. An
    // equal key also clears the flag, so that finish() drops the repeat.
    if (ordered_ && !starts_.empty() && !(keyAt(starts_.size() - 1) < key))
        ordered_ = false;
    // The pair's offset is the buffer's size before appending: after "AB" with "x", five bytes
    // with both NULs, the next pair starts at 5.
    starts_.push_back(static_cast<std::uint32_t>(buffer_.size()));
    buffer_.append(key).append(1, '\0').append(text).append(1, '\0');
}

void TextPairs::finish()
{
    if (!ordered_) {
        // Sorted by key, the first added of equal keys first; the buffer is laid out anew.
        std::stable_sort(starts_.begin(), starts_.end(), [this](std::uint32_t a, std::uint32_t b) {
            return std::string_view(buffer_.data() + a) < std::string_view(buffer_.data() + b);
        });
        starts_.erase(std::unique(starts_.begin(), starts_.end(),
                                  [this](std::uint32_t a, std::uint32_t b) {
                                      return std::string_view(buffer_.data() + a) == std::string_view(buffer_.data() + b);
                                  }),
                      starts_.end());
        // Built apart because key and text below are views into buffer_, which must stay unchanged
        // until the loop ends.
        std::string laidOut;
        std::vector<std::uint32_t> starts;
        starts.reserve(starts_.size());
        for (const std::uint32_t start : starts_) {
            const std::string_view key(buffer_.data() + start);
            const std::string_view text(key.data() + key.size() + 1);
            starts.push_back(static_cast<std::uint32_t>(laidOut.size()));
            laidOut.append(key).append(1, '\0').append(text).append(1, '\0');
        }
        buffer_ = std::move(laidOut);
        starts_ = std::move(starts);
        ordered_ = true;
    }
    buffer_.shrink_to_fit();
    starts_.shrink_to_fit();
}

std::optional<std::string_view> TextPairs::find(std::string_view key) const
{
    // A key with a NUL inside is none of those kept.
    if (key.find('\0') != std::string_view::npos)
        return std::nullopt;
    const auto found = std::lower_bound(starts_.begin(), starts_.end(), key,
                                        [this](std::uint32_t start, std::string_view wanted) { return std::string_view(buffer_.data() + start) < wanted; });
    // lower_bound may stop at a greater key, so equality is checked too.
    if (found == starts_.end() || keyAt(static_cast<std::size_t>(found - starts_.begin())) != key)
        return std::nullopt;
    const std::string_view stored = keyAt(static_cast<std::size_t>(found - starts_.begin()));
    // The view points into buffer_, so a later add() or finish() can invalidate it.
    return std::string_view(stored.data() + stored.size() + 1);
}

} // namespace kodrevina::dictionary
