#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kodrevina::dictionary {

// Texts looked up by a key, held compactly: the pairs back to back in one buffer, in the
// order of the keys' bytes, and where each pair starts.
class TextPairs {
public:
    TextPairs() = default;
    // The pairs in any order; of equal keys the first given stays.
    explicit TextPairs(std::vector<std::pair<std::string, std::string>> pairs);

    // The text of key, if it is one.
    std::optional<std::string_view> find(std::string_view key) const;
    std::size_t size() const { return starts_.size(); }

private:
    std::string_view keyAt(std::size_t i) const;

    std::string buffer_; // each pair as key, NUL, text, NUL
    std::vector<std::uint32_t> starts_;
};

} // namespace kodrevina::dictionary
