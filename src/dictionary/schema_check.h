#pragma once

// What a dictionary file's schema holds, for the game that reads it and the builder that
// checks a file before writing over it: which tables named by a word length there are,
// whether each is a stored table with a column Reci, and whether it says which words to draw.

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

// The column schema::drawColumn of a stored table.
enum class DrawColumn {
    none,    // no such column: every word is drawn
    integer, // declared with INTEGER affinity
    other,   // declared with another affinity, which may hold anything
};

struct LengthTable {
    TableKind kind = TableKind::none;
    // A column Reci (in any letter case), generated columns included; only known for a
    // stored table.
    bool hasReci = false;
    DrawColumn draw = DrawColumn::none;
};

// Indexed by the length, 2 to 12 (the entries below stay none).
using LengthTables = std::array<LengthTable, schema::lastLength + 1>;

// Reads the schema; throws sqlite::Error when SQLite cannot (a file that is no database).
LengthTables lengthTables(sqlite::Connection &db);

// The game's checks of the schema: some table is named by a length, every one is a stored
// table with a column Reci, the tables 8 to 12 are there, and a draw column among them is
// declared an integer. Throws WordSourceError naming path (sqlite::Error when SQLite cannot
// read the schema); returns what it read.
LengthTables checkForGame(sqlite::Connection &db, const std::string &path);

} // namespace kodrevina::dictionary
