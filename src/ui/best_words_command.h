#pragma once

#include <QString>

#include <functional>
#include <memory>

class QTextStream;

namespace kodrevina {

class WordSource;

// `kodrevina --best LETTERS`: checks the letters (twelve of A-Z, in either case), then writes
// every word they make, longest first, then alphabetical, one a line. Returns the exit status:
// 0, 2 for letters that are not twelve of A-Z (said on err, the letters escaped), 1 when the
// words cannot be read or the output does not take them all. openWords gives the words.
int printBestWords(const QString &letters, const std::function<std::unique_ptr<WordSource>()> &openWords,
                   QTextStream &out, QTextStream &err);

} // namespace kodrevina
