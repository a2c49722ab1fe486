#pragma once

#include "word_source.h"

#include <QString>

#include <functional>
#include <memory>
#include <string_view>

class QTextStream;

namespace kodrevina {

// What the words know of a word they refused (upper-case), for the player: "KNJIGE je oblik
// reci KNJIGA.", "BEOGRAD je ime.", "Recnik ne zna rec XYZQ."; empty where they keep nothing
// that could tell (WordNote::Kind::NoKnowledge).
QString refusalNote(std::string_view word, const WordNote &note);

// `kodrevina --check WORD`: checks the word as the answer box would take it (2 to 12 of A-Z,
// in either case), then writes the verdict on it, upper-cased, and why a word is refused:
// "KNJIGA je rec.", refusalNote's text, or, from words that keep no notes, "XYZQ nije u
// recniku.". Returns the exit status: 0 accepted, 1 refused, 2 for a word the box would not
// take (said on err, escaped), 3 when the words cannot be read or the output does not take
// the verdict. openWords gives the words.
int printCheck(const QString &word, const std::function<std::unique_ptr<WordSource>()> &openWords, QTextStream &out,
               QTextStream &err);

} // namespace kodrevina
