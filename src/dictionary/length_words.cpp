#include "length_words.h"

#include "schema.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kodrevina::dictionary {

namespace {

char upperCased(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

// A record of up to 12 bytes as two numbers that compare as its bytes do (memcmp, which is
// SQLite's BINARY order), the shorter ones padded with zeros.
struct Key {
    std::uint64_t high = 0;
    std::uint32_t low = 0;
    auto operator<=>(const Key &) const = default;
};

Key keyOf(const char *record, std::size_t width)
{
    Key key;
    for (std::size_t i = 0; i < 8; ++i)
        key.high = key.high << 8 | (i < width ? static_cast<unsigned char>(record[i]) : 0u);
    for (std::size_t i = 8; i < 12; ++i)
        key.low = key.low << 8 | (i < width ? static_cast<unsigned char>(record[i]) : 0u);
    return key;
}

// Sorts the records of width bytes (1 to 12) in buffer by their bytes and keeps each once.
// A buffer already in order is only checked.
void sortDistinct(std::string &buffer, std::size_t width)
{
    const std::size_t records = buffer.size() / width;
    const auto at = [&](std::size_t i) { return buffer.data() + i * width; };
    bool ordered = true;
    bool distinct = true;
    for (std::size_t i = 1; i < records && ordered; ++i) {
        const int order = std::memcmp(at(i - 1), at(i), width);
        ordered = order <= 0;
        distinct = distinct && order != 0;
    }
    if (ordered && distinct)
        return;
    std::vector<Key> keys(records);
    for (std::size_t i = 0; i < records; ++i)
        keys[i] = keyOf(at(i), width);
    if (!ordered)
        std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::string sorted(keys.size() * width, '\0');
    for (std::size_t i = 0; i < keys.size(); ++i) {
        char *record = sorted.data() + i * width;
        for (std::size_t j = 0; j < width; ++j)
            record[j] = static_cast<char>(j < 8 ? keys[i].high >> (56 - 8 * j) : keys[i].low >> (24 - 8 * (j - 8)));
    }
    buffer = std::move(sorted);
}

int compareUpperCased(const char *record, std::string_view candidate)
{
    for (std::size_t i = 0; i < candidate.size(); ++i) {
        const auto a = static_cast<unsigned char>(upperCased(record[i]));
        const auto b = static_cast<unsigned char>(candidate[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

// Binary search over the records of the candidate's width, compared upper-cased or as they are.
bool holds(const std::string &buffer, std::string_view candidate, bool upperCase)
{
    const std::size_t width = candidate.size();
    std::size_t low = 0;
    std::size_t high = buffer.size() / width;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const char *record = buffer.data() + middle * width;
        const int order = upperCase ? compareUpperCased(record, candidate) : std::memcmp(record, candidate.data(), width);
        if (order == 0)
            return true;
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return false;
}

} // namespace

void LengthWords::Builder::add(std::string_view value, bool isText, bool marked)
{
    // Only rows as long as the table's words can equal a candidate of this length, and one
    // with a NUL inside is never read as a word.
    if (value.size() != static_cast<std::size_t>(length_) || value.find('\0') != std::string_view::npos)
        return;
    if (marked && isText && schema::isDrawableText(value)) {
        draw_.append(value);
        return;
    }
    for (const char ch : value)
        upper_ += upperCased(ch);
}

LengthWords LengthWords::Builder::finish() &&
{
    LengthWords words;
    words.length_ = length_;
    const auto width = static_cast<std::size_t>(length_);
    sortDistinct(draw_, width);
    bool searchable = true;
    for (std::size_t i = width; i < draw_.size() && searchable; i += width) {
        for (std::size_t j = 0; j < width; ++j) {
            const auto a = static_cast<unsigned char>(upperCased(draw_[i - width + j]));
            const auto b = static_cast<unsigned char>(upperCased(draw_[i + j]));
            if (a != b) {
                searchable = a < b;
                break;
            }
        }
    }
    if (!searchable) {
        upper_.reserve(upper_.size() + draw_.size());
        for (const char ch : draw_)
            upper_ += upperCased(ch);
    }
    sortDistinct(upper_, width);
    upper_.shrink_to_fit();
    draw_.shrink_to_fit();
    words.draw_ = std::move(draw_);
    words.drawSearchable_ = searchable;
    words.upper_ = std::move(upper_);
    return words;
}

bool LengthWords::contains(std::string_view candidate) const
{
    if (length_ == 0 || candidate.size() != static_cast<std::size_t>(length_))
        return false;
    // Nothing upper-cases to a small letter, and no row with a NUL inside was kept.
    for (const char ch : candidate) {
        if ((ch >= 'a' && ch <= 'z') || ch == '\0')
            return false;
    }
    return (drawSearchable_ && holds(draw_, candidate, true)) || holds(upper_, candidate, false);
}

} // namespace kodrevina::dictionary
