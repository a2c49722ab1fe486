#pragma once

// The shape of a dictionary file, shared by the code that writes it and the code that reads it.

#include <cstdint>
#include <string>
#include <string_view>

namespace kodrevina::schema {

// A word a game can draw, as SQL: text of 1 to 12 letters A-Z in either case and no NUL
// inside (length() and GLOB read text only as far as a NUL). The writer's draw index is made
// with it.
inline constexpr char drawableCondition[] =
    "typeof(Reci) = 'text' AND length(Reci) BETWEEN 1 AND 12 AND Reci NOT GLOB '*[^A-Za-z]*'"
    " AND instr(Reci, char(0)) = 0";

// The same condition for the bytes of a text value read into memory: 1 to 12 of them, each a
// letter A-Z in either case (which leaves no room for a NUL or any other character).
inline bool isDrawableText(std::string_view text)
{
    if (text.empty() || text.size() > 12)
        return false;
    // Setting bit 5 makes a capital small; then only a-z lie within 26 of 'a'.
    bool letters = true;
    for (const char ch : text)
        letters &= static_cast<unsigned char>((static_cast<unsigned char>(ch) | 0x20u) - 'a') < 26u;
    return letters;
}

// Tables are named by the word length. Their names only ever come from a length the
// program computed, never from text.
inline std::string quotedTable(int length) { return '"' + std::to_string(length) + '"'; }

// The application id the old writer puts in its files' header; nothing reads it.
inline constexpr std::uint32_t writerApplicationId = 0x4b6f6472; // "Kodr"

// The tables a dictionary may have, and those a game draws from.
inline constexpr int firstLength = 2;
inline constexpr int lastLength = 12;
inline constexpr int firstDrawLength = 8;

// Beside Reci in tables 8 to 12, optionally: an integer, non-zero for a word the game may
// draw, 0 for one that is only an answer. A table without it draws from every word.
inline constexpr char drawColumn[] = "Izvlaci";

} // namespace kodrevina::schema
