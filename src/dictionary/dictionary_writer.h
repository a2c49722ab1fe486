#pragma once

#include "dictionary_error.h"
#include "schema.h"

#include <QString>

#include <array>
#include <optional>
#include <string>

namespace kodrevina {

// Writes a dictionary file: one table per word length 2 to 12, named by the length, with a
// text column Reci of distinct words; tables 8 to 12 also have a column Izvlaci, 1 for a
// word the game may draw and 0 for a word it only accepts as an answer.
//
// The file is written as a hidden temporary file beside the target, flushed to disk, and
// renamed over the target only when complete (then the folder is flushed too), so that a
// failed write or a power loss never leaves a half-written file where the old one stood.
// The signals named at removeTemporaryOnSignals remove the temporary file. A file it
// replaces keeps its mode, and its owner and group as far as the writer may give them.
class DictionaryWriter {
public:
    static constexpr int minLength = schema::firstLength;
    static constexpr int maxLength = schema::lastLength;
    // The tables the game draws from, which carry the column Izvlaci.
    static constexpr int firstDrawLength = schema::firstDrawLength;

    // Words per table, indexed by length (entries below minLength stay 0).
    using Counts = std::array<int, maxLength + 1>;

    // The words of each table, indexed by length n: n letters a-z or A-Z each, back to
    // back, sorted in byte order, each once. Compact, for lists of millions of words.
    using Tables = std::array<std::string, maxLength + 1>;

    // The words of each table of tables.
    static Counts counts(const Tables &tables);

    // Writes the words of tables to path. drawable: tables firstDrawLength to maxLength of
    // the words that may be drawn, each a part of the same table of tables (the others are
    // passed over); nullptr: all. Returns why it failed; the file at path is then as it was.
    // Refuses a path that names anything but a regular file (see targetProblem). When the new
    // file is in place but its folder could not be flushed to disk, returns no error and says
    // so in *warning (folderNotFlushed).
    static std::optional<WriteError> writeTables(const QString &path, const Tables &tables, const Tables *drawable = nullptr,
                                                 std::optional<WriteError> *warning = nullptr);

    // Why path may not be written over: it names a symbolic link, a folder, a FIFO, a
    // device or a socket, which a rename would replace by a file. nullopt when path names
    // a regular file or nothing.
    static std::optional<WriteError> targetProblem(const QString &path);

    // Why the regular file at path (targetProblem found none) is not a dictionary of the
    // game's shape: an SQLite database with at least one table named by a word length
    // (2 to 12) that has a column Reci, or a view named so. nullopt when it is one. The
    // file is only read.
    static std::optional<WriteError> shapeProblem(const QString &path);

    // From now on, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE and SIGXFSZ (each unless
    // ignored) first remove the temporary file of a write in progress, then end the
    // program as the signal would have. For a program, not a library: it installs
    // process-wide handlers.
    static void removeTemporaryOnSignals();
};

} // namespace kodrevina
