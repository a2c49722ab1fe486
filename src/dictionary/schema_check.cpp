/*
 * Finds out what each table named 2 to 12 is and turns the first fault a game cannot accept into a
 * WordSourceError. lengthTables() makes two passes over the schema: the first sets the kind behind
 * each name, the second asks for the columns of stored tables. checkForGame() runs it, then judges
 * the entries from the shortest length up, so a file with several faults reports the one at the
 * smallest length.
 */
#include "schema_check.h"

#include "word_source.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kodrevina::dictionary {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The length a table's name gives, or 0 when the name is not one of 2 to 12 as the program
// writes them.
int lengthNamed(std::string_view name)
{
    // Comparing with the number's own spelling, instead of parsing the name, turns away names such
    // as "08", which give 0.
    for (int n = schema::firstLength; n <= schema::lastLength; ++n) {
        if (name == std::to_string(n))
            return n;
    }
    return 0;
}

// SQLite's first rule of column affinity: a declared type naming INT.
bool hasIntegerAffinity(std::string_view declared)
{
    // Written as i + 3 <= size because size - 3 would wrap round for a type shorter than three
    // letters. "BIGINT" matches at i = 3.
    for (std::size_t i = 0; i + 3 <= declared.size(); ++i) {
        if (equalsIgnoringCase(declared.substr(i, 3), "INT"))
            return true;
    }
    return false;
}

} // namespace

LengthTables lengthTables(sqlite::Connection &db)
{
    LengthTables tables;
    sqlite::Statement entries = db.prepare("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view')");
    while (entries.step()) {
        const int n = lengthNamed(entries.text(1));
        if (n == 0)
            continue;
        LengthTable &table = tables[static_cast<std::size_t>(n)];
        const std::string_view sql = entries.text(2);
        constexpr std::string_view virtualPrefix = "CREATE VIRTUAL TABLE";
        if (entries.text(0) == "view")
            table.kind = TableKind::view;
        else if (equalsIgnoringCase(sql.substr(0, virtualPrefix.size()), virtualPrefix))
            table.kind = TableKind::virtualTable;
        else
            table.kind = TableKind::table;
    }
    for (int n = schema::firstLength; n <= schema::lastLength; ++n) {
        LengthTable &table = tables[static_cast<std::size_t>(n)];
        // checkForGame() refuses views and virtual tables by their kind alone, so their hasReci
        // and draw keep the defaults.
        if (table.kind != TableKind::table)
            continue;
        // table_xinfo, unlike table_info, lists generated columns too.
        sqlite::Statement columns = db.prepare("PRAGMA table_xinfo(" + schema::quotedTable(n) + ")");
        while (columns.step()) {
            table.hasReci = table.hasReci || equalsIgnoringCase(columns.text(1), "Reci");
            if (equalsIgnoringCase(columns.text(1), schema::drawColumn))
                table.draw = hasIntegerAffinity(columns.text(2)) ? DrawColumn::integer : DrawColumn::other;
        }
    }
    return tables;
}

LengthTables checkForGame(sqlite::Connection &db, const std::string &path)
{
    using Reason = WordSourceError::Reason;
    const LengthTables tables = lengthTables(db);
    // An empty file is an empty database to SQLite, and so is one whose schema holds no table
    // of the game's: neither is a dictionary.
    if (std::all_of(tables.begin(), tables.end(), [](const LengthTable &table) { return table.kind == TableKind::none; }))
        throw WordSourceError(Reason::notDictionary, path);
    for (int n = schema::firstLength; n <= schema::lastLength; ++n) {
        const LengthTable &table = tables[static_cast<std::size_t>(n)];
        switch (table.kind) {
        case TableKind::none:
            // Tables 2 to 7 may be missing. The continue goes on to the next length, while the
            // break below leaves only the switch and leads to the column checks.
            if (n >= schema::firstDrawLength)
                throw WordSourceError(Reason::noTable, path, n);
            continue;
        case TableKind::view:
            throw WordSourceError(Reason::notRealTable, path, n);
        case TableKind::virtualTable:
            throw WordSourceError(Reason::virtualTable, path, n);
        case TableKind::table:
            break;
        }
        if (!table.hasReci)
            throw WordSourceError(Reason::noReciColumn, path, n);
        // A draw column of another type in tables 2 to 7 passes.
        if (n >= schema::firstDrawLength && table.draw == DrawColumn::other)
            throw WordSourceError(Reason::drawColumnNotInteger, path, n);
    }
    return tables;
}

} // namespace kodrevina::dictionary
