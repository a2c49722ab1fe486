#include "text_pairs.h"

#include <algorithm>
#include <cstring>

namespace kodrevina::dictionary {

TextPairs::TextPairs(std::vector<std::pair<std::string, std::string>> pairs)
{
    // Standard algorithms, not ranges: clang 14 does not take libstdc++ 12's subrange.
    using Pair = std::pair<std::string, std::string>;
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair &a, const Pair &b) { return a.first < b.first; });
    pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const Pair &a, const Pair &b) { return a.first == b.first; }),
                pairs.end());
    std::size_t size = 0;
    for (const auto &[key, text] : pairs)
        size += key.size() + text.size() + 2;
    buffer_.reserve(size);
    starts_.reserve(pairs.size());
    for (const auto &[key, text] : pairs) {
        starts_.push_back(static_cast<std::uint32_t>(buffer_.size()));
        buffer_.append(key).append(1, '\0').append(text).append(1, '\0');
    }
}

std::string_view TextPairs::keyAt(std::size_t i) const
{
    return {buffer_.data() + starts_[i]};
}

std::optional<std::string_view> TextPairs::find(std::string_view key) const
{
    // A key with a NUL inside is none of those kept.
    if (key.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::size_t low = 0;
    std::size_t high = starts_.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::string_view found = keyAt(middle);
        if (found < key) {
            low = middle + 1;
        } else if (key < found) {
            high = middle;
        } else {
            return std::string_view(found.data() + found.size() + 1);
        }
    }
    return std::nullopt;
}

} // namespace kodrevina::dictionary
