#pragma once

// The shape of a dictionary file, shared by the code that writes it and the code that reads it.

#include <string>
#include <string_view>

namespace kodrevina::schema {

// A word a game can draw, as a text value's bytes: 1 to 12 of them, each a letter A-Z in
// either case (which leaves no room for a NUL or any other character).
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

// The tables a dictionary may have, and those a game draws from.
inline constexpr int firstLength = 2;
inline constexpr int lastLength = 12;
inline constexpr int firstDrawLength = 8;

// Beside Reci in tables 8 to 12, optionally: an integer, non-zero for a word the game may
// draw, 0 for one that is only an answer. A table without it draws from every word.
inline constexpr char drawColumn[] = "Izvlaci";

// Beside Reci in any table, optionally: the word as the language spells it, with its
// diacritics (UTF-8, small letters), for a word that may be shown to the player (listed
// among the best words, drawn); NULL for one that may not. A table without it shows every
// word and knows no spelling.
inline constexpr char spellingColumn[] = "Prikaz";

// Optionally, a table of the forms of words that are no answer: Oblik, a form in small
// letters a-z, and Osnova, the word it is a form of, or NULL for the name of a place or a
// person. A file without it knows nothing of a refused word.
inline constexpr char formsTable[] = "Oblici";

} // namespace kodrevina::schema
