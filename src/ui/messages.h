#pragma once

// Every text the player reads about a dictionary that cannot serve, in one place: the
// dictionary says what is wrong, these say it to the player.

#include "word_source.h"

#include <QString>

namespace kodrevina {

// The whole message for the player, naming the file.
QString dictionaryMessage(const WordSourceError &error);

// The part after "cannot be used:" for a reason about a file (and a table), for tools that
// quote what the game would say.
QString dictionaryReason(WordSourceError::Reason reason, int table = 0, const QString &other = {});

// A name or an argument as a terminal may show it: control and other invisible characters
// written as \x1b, \u200e or \U000e0001, so that none of them acts on the terminal.
QString escaped(const QString &text);

// A count and its noun as Serbian agrees them: 1, 21, 31... take the first form (but 11
// the third), 2 to 4, 22 to 24... the second, every other number the third. "3 mesta".
QString counted(qint64 count, const char *one, const char *few, const char *many);

} // namespace kodrevina
