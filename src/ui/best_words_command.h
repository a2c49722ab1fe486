#pragma once

#include <QString>

#include <functional>
#include <memory>

class QTextStream;

namespace kodrevina {

class Solver;

// `kodrevina --best LETTERS`: checks the letters (twelve of A-Z, in either case), then writes
// every word they make, longest first, then alphabetical, one a line. Returns the exit status:
// 0, 2 for letters that are not twelve of A-Z (said on err, the letters escaped), 1 when the
// words cannot be read or the output does not take them all.
// words cannot be read or the output does not take them all. makeSolver reads them.
int printBestWords(const QString &letters, const std::function<std::shared_ptr<const Solver>()> &makeSolver,
                   QTextStream &out, QTextStream &err);

} // namespace kodrevina
