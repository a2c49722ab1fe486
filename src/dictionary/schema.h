#pragma once

// The shape of a dictionary file, shared by the code that writes it and the code that reads it.

#include <cstdint>
#include <string>
#include <string_view>

namespace kodrevina::schema {

// A word a game can draw: text of 1 to 12 letters A-Z in either case. The writer builds a
// partial index with exactly this condition, and the opening check that a table holds such a
// word asks with it, so that it walks that index; on a file without it the answer is the
// same, only slower.
// length() and GLOB read text only as far as a NUL, while the program is handed all of it,
// so text with a NUL inside is passed over by name. (An index made before that term was
// added still serves: the condition holds all of its terms.)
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

// The writer's seal. A file the writer made carries this application id in SQLite's header,
// and, as its user version, the change counter the header had when the writer finished.
// SQLite raises that counter with every change it writes to the file (turning on a
// write-ahead log included), so the two agree only while the file is as the writer left it.
// In such a file each table holds the distinct words of its length, every one drawable, as
// rows numbered 1 to N in byte order: the k-th word to draw is the row k + 1, and N is the
// table's largest row number.
inline constexpr std::uint32_t writerApplicationId = 0x4b6f6472; // "Kodr"

// The tables a dictionary may have, and those a game draws from.
inline constexpr int firstLength = 2;
inline constexpr int lastLength = 12;
inline constexpr int firstDrawLength = 8;

} // namespace kodrevina::schema
