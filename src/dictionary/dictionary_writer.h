#pragma once

#include "dictionary_error.h"
#include "schema.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <string>

namespace kodrevina {

// Writes a dictionary file: one table per word length 2 to 12, named by the length, with a
// text column Reci of distinct words; tables 8 to 12 also have a column Izvlaci, 1 for a
// word the game may draw and 0 for a word it only accepts as an answer. Optionally every
// table has a column Prikaz, and the file a table Oblici (schema.h).
//
// The file is written as a hidden temporary file beside the target, flushed to disk and
// renamed over the target only when complete, so that a failed write or a power loss never
// leaves a half-written file. A file it replaces keeps its mode, owner and group as far as
// the writer may give them. A writer holds its temporary file locked (flock) until it is
// renamed; the temporary files of a writer that was killed, which no one holds, are
// removed by the next write to the same target. Paths are bytes as the file system spells
// them (a name need not be valid text), used as given: made absolute, no "." or ".." taken
// out.
class DictionaryWriter {
public:
    static constexpr int minLength = schema::firstLength;
    static constexpr int maxLength = schema::lastLength;
    // The tables the game draws from, which carry the column Izvlaci.
    static constexpr int firstDrawLength = schema::firstDrawLength;

    // Words per table, indexed by length (entries below minLength stay 0).
    using Counts = std::array<int, maxLength + 1>;

    // The words of each table, indexed by length n: n letters a-z or A-Z each, back to
    // back, sorted in byte order, each once.
    using Tables = std::array<std::string, maxLength + 1>;

    static Counts counts(const Tables &tables);

    // Of the words of tables, those that may be shown to the player, each with its spelling
    // (UTF-8, small letters): the column Prikaz.
    using Spellings = std::map<std::string, std::string, std::less<>>;
    // Forms that are no word of tables (small letters a-z), each with the word of tables it
    // is a form of, or an empty one for a name: the table Oblici.
    using Forms = std::map<std::string, std::string>;
    // What the file knows beyond the words; nullptr (as {} leaves them) leaves the column or
    // the table out.
    struct Knowledge {
        const Spellings *shown;
        const Forms *forms;
    };

    // Writes the words of tables to path. drawable: of tables firstDrawLength to maxLength,
    // the words that may be drawn, each in the same table of tables; nullptr: all. Returns why
    // it failed (the file at path is then as it was), refusing what targetProblem and
    // settleSideFiles refuse.
    // When the new file is in place but its folder was not flushed, says so in *warning.
    static std::optional<WriteError> writeTables(const QByteArray &path, const Tables &tables, const Tables *drawable = nullptr,
                                                 std::optional<WriteError> *warning = nullptr, const Knowledge &knowledge = {});

    // Why path may not be written over: it names other than a regular file or nothing (a
    // symbolic link, a folder...), which a rename would replace by a file, or it is too
    // long for SQLite to write the temporary file beside it.
    static std::optional<WriteError> targetProblem(const QByteArray &path);

    // Makes sure that no SQLite journal or WAL of the file at path (path-journal, path-wal)
    // is left for a reader to apply to a new file put in its place. A program that had
    // the file open and stopped left them to be played into it: that is done, as any
    // program writing the file would, and what SQLite then leaves (with path-shm) is
    // removed. Returns why it cannot be, with nothing removed: another program has the file
    // open, the file is not a database SQLite can play them into, or they cannot be removed.
    static std::optional<WriteError> settleSideFiles(const QByteArray &path);

    // Why the regular file at path is not a dictionary of the game's shape: an SQLite
    // database with a table named by a word length (2 to 12) with a column Reci, or a view
    // named so. The file is only read.
    static std::optional<WriteError> shapeProblem(const QByteArray &path);

    // From now on, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE and SIGXFSZ (each unless
    // ignored) first remove the temporary file of a write in progress, then end the
    // program as the signal would have. Installs process-wide handlers.
    static void removeTemporaryOnSignals();
};

} // namespace kodrevina
