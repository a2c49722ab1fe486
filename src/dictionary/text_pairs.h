#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kodrevina::dictionary {

// Texts looked up by a key, held compactly: the pairs back to back in one buffer, in the
// order of the keys' bytes, and where each pair starts.
class TextPairs {
public:
    // Pairs in any order, though they come cheapest in the keys' order; of equal keys the
    // first added stays. Neither key nor text holds a NUL.
    void add(std::string_view key, std::string_view text);
    // Puts the pairs in order, once all are added.
    void finish();

    // The text of key, if it is one.
    std::optional<std::string_view> find(std::string_view key) const;
    std::size_t size() const { return starts_.size(); }

private:
    std::string_view keyAt(std::size_t i) const { return {buffer_.data() + starts_[i]}; }

    std::string buffer_; // each pair as key, NUL, text, NUL
    std::vector<std::uint32_t> starts_;
    bool ordered_ = true; // each key added after the one before
};

} // namespace kodrevina::dictionary
