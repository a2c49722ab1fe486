#pragma once

#include <QString>

#include <string>
#include <vector>

namespace kodrevina {

// Every row of the word tables 2 to 12 of the dictionary file at path, as stored, that a
// lookup of a word of its table's length could match: rows of another length, NULLs and rows
// holding a line break are left out. Tables that are missing, or have no column Reci, hold
// no words. The words still need checking and upper-casing (the Solver does both); repeats
// are kept.
//
// Opens a read-only connection of its own and closes it before returning, so it may run on
// any thread, also beside a SqlDictionary open on the same file. Throws WordSourceError when
// the file cannot be opened or a table cannot be read to its end.
std::vector<std::string> readDictionaryWords(const QString &path);

} // namespace kodrevina
