#include "length_words.h"

#include "schema.h"
#include "slots.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace kodrevina::dictionary {

namespace {

// Whether a comes before b, their bytes upper-cased (a-z only).
bool beforeUpperCased(std::string_view a, std::string_view b)
{
    const auto upper = [](char ch) { return static_cast<unsigned char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch); };
    return std::ranges::lexicographical_compare(a, b, std::less<>(), upper, upper);
}

// Sorts the records of width bytes in buffer by their bytes (as memcmp does, which is
// SQLite's BINARY order) and keeps each once. A buffer already so is only checked.
void sortDistinct(std::string &buffer, std::size_t width)
{
    std::vector<std::string_view> records = recordsOf(buffer, width);
    if (std::adjacent_find(records.begin(), records.end(), std::greater_equal<>()) == records.end())
        return;
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    std::string sorted;
    sorted.reserve(records.size() * width);
    for (const std::string_view record : records)
        sorted += record;
    buffer = std::move(sorted);
}

// Sorts the records of width bytes in buffer by their upper-cased bytes and keeps one of
// those that upper-case alike, the last in byte order, which has the most small letters
// ("prelistavati" of it and "PRELISTAVATI"). A buffer already so is only checked: a table in one letter case, sorted.
void sortDistinctUpperCased(std::string &buffer, std::size_t width)
{
    std::vector<std::string_view> records = recordsOf(buffer, width);
    const auto notBefore = [](std::string_view a, std::string_view b) { return !beforeUpperCased(a, b); };
    if (std::adjacent_find(records.begin(), records.end(), notBefore) == records.end())
        return;
    std::sort(records.begin(), records.end(),
              [](std::string_view a, std::string_view b) { return beforeUpperCased(a, b) || (!beforeUpperCased(b, a) && a > b); });
    records.erase(std::unique(records.begin(), records.end(), notBefore), records.end());
    std::string sorted;
    sorted.reserve(records.size() * width);
    for (const std::string_view record : records)
        sorted += record;
    buffer = std::move(sorted);
}

// Binary search over the records of the candidate's width, compared upper-cased or as they are.
bool holds(const std::string &buffer, std::string_view candidate, bool upperCase)
{
    const std::size_t width = candidate.size();
    const auto before = [upperCase](std::string_view a, std::string_view b) {
        return upperCase ? beforeUpperCased(a, b) : a < b;
    };
    std::size_t low = 0;
    std::size_t high = buffer.size() / width;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::string_view record = std::string_view(buffer).substr(middle * width, width);
        if (before(record, candidate))
            low = middle + 1;
        else if (before(candidate, record))
            high = middle;
        else
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string_view> recordsOf(std::string_view buffer, std::size_t width)
{
    std::vector<std::string_view> records;
    records.reserve(buffer.size() / width);
    for (std::size_t at = 0; at + width <= buffer.size(); at += width)
        records.push_back(buffer.substr(at, width));
    return records;
}

std::vector<std::string> upperCasedRecords(std::string_view buffer, std::size_t width)
{
    std::vector<std::string> records;
    records.reserve(buffer.size() / width);
    for (const std::string_view record : recordsOf(buffer, width))
        records.push_back(upperCased(record));
    std::sort(records.begin(), records.end());
    return records;
}

void LengthWords::Builder::add(std::string_view value, bool isText, bool marked, bool shown)
{
    // Only rows as long as the table's words can equal a candidate of this length, and one
    // with a NUL inside is never read as a word.
    if (value.size() != static_cast<std::size_t>(length_) || value.find('\0') != std::string_view::npos)
        return;
    if (!shown) {
        hidden_ += upperCased(value);
        return;
    }
    if (marked && isText && schema::isDrawableText(value)) {
        draw_.append(value);
        return;
    }
    upper_ += upperCased(value);
}

LengthWords LengthWords::Builder::finish() &&
{
    LengthWords words;
    words.length_ = length_;
    const auto width = static_cast<std::size_t>(length_);
    sortDistinctUpperCased(draw_, width);
    sortDistinct(upper_, width);
    sortDistinct(hidden_, width);
    upper_.shrink_to_fit();
    draw_.shrink_to_fit();
    hidden_.shrink_to_fit();
    words.draw_ = std::move(draw_);
    words.upper_ = std::move(upper_);
    words.hidden_ = std::move(hidden_);
    return words;
}

bool LengthWords::contains(std::string_view candidate) const
{
    return mayShow(candidate) || (lookedUp(candidate) && holds(hidden_, candidate, false));
}

bool LengthWords::mayShow(std::string_view candidate) const
{
    return lookedUp(candidate) && (holds(draw_, candidate, true) || holds(upper_, candidate, false));
}

bool LengthWords::lookedUp(std::string_view candidate) const
{
    if (length_ == 0 || candidate.size() != static_cast<std::size_t>(length_))
        return false;
    // Nothing upper-cases to a small letter, and no row with a NUL inside was kept.
    return std::ranges::none_of(candidate, [](char ch) { return (ch >= 'a' && ch <= 'z') || ch == '\0'; });
}

} // namespace kodrevina::dictionary
