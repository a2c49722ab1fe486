#pragma once

// What a dictionary file's schema holds, for the game that reads it and the builder that
// checks a file before writing over it: which tables named by a word length there are,
// whether each is a stored table with a column Reci, and whether it holds a word to draw.

#include "schema.h"
#include "sqlite.h"

#include <array>
#include <string>

namespace kodrevina::dictionary {

enum class TableKind {
    none,         // no table or view of that name
    table,        // a table whose rows are stored in the file
    view,         // a view: its rows are a query's, which need never end
    virtualTable, // a virtual table: its rows are a module's
};

struct LengthTable {
    TableKind kind = TableKind::none;
    // A column Reci (in any letter case), generated columns included; only known for a
    // stored table.
    bool hasReci = false;
};

// Indexed by the length, 2 to 12 (the entries below stay none).
using LengthTables = std::array<LengthTable, schema::lastLength + 1>;

// Reads the schema; throws sqlite::Error when SQLite cannot (a file that is no database).
LengthTables lengthTables(sqlite::Connection &db);

// Whether the table of this length holds a row a game can draw; throws sqlite::Error.
bool holdsDrawableWord(sqlite::Connection &db, int length);

// The game's checks: every table named by a length is a stored table with a column Reci,
// and the tables 8 to 12 are there and each holds a word to draw. Throws WordSourceError
// naming path; returns what it read of the schema.
LengthTables checkForGame(sqlite::Connection &db, const std::string &path);

} // namespace kodrevina::dictionary
