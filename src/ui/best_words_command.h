#pragma once

#include "solver.h"

#include <QString>

#include <cstdio>
#include <functional>
#include <optional>

namespace kodrevina {

// What `kodrevina --best LETTERS` answers: the text for standard output, the message for
// standard error, and the exit status.
struct BestCommandResult {
    static constexpr int ok = 0;
    static constexpr int cannotRead = 1; // the dictionary could not be read
    static constexpr int badArgument = 2;

    int exitCode = ok;
    QString output;
    QString error;
};

// Why LETTERS cannot be solved, in the player's words, or nothing when it is exactly twelve
// letters A to Z in either case.
std::optional<QString> bestLettersProblem(const QString &letters);

// Checks LETTERS and, when they are good, lists every word the solver finds in them, one a
// line, longest first and then alphabetical (exit 0); a bad argument gives its message and
// exit 2. makeSolver is called only for good letters, so a bad argument is answered without
// reading the dictionary; a WordSourceError it throws gives its message and exit 1.
BestCommandResult runBestCommand(const QString &letters, const std::function<Solver()> &makeSolver);

// Writes the result's output and error to the given streams (UTF-8) and returns its exit code.
int printBestCommand(const BestCommandResult &result, std::FILE *out = stdout, std::FILE *err = stderr);

} // namespace kodrevina
