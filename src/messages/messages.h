#pragma once

// Every text the player and the builder's user read about a dictionary that cannot serve or
// be written, and about what the system refused, in Serbian.

#include "dictionary_error.h"

#include <QString>

#include <string>

namespace kodrevina {

// The whole message for the player, naming the file: a DictionaryError's or a NoWordError's
// reason worded, any other WordSourceError's what() as it is.
QString dictionaryMessage(const WordSourceError &error);

// What the system or the database said beside it, for a log; empty when nothing.
QString dictionaryDetail(const WordSourceError &error);

// The part after "cannot be used:", for tools that quote what the game would say.
QString dictionaryReason(DictionaryError::Reason reason, int table = 0, const QString &other = {});

// The whole message about a file not written (or, for folderNotFlushed, a warning), naming it.
QString writeMessage(const WriteError &error);
// Its reason alone, the part after the file's name and a colon.
QString writeReason(const WriteError &error);

// What a system error number (errno) means, in Serbian whatever the locale; one it has no
// words for is named by its number and its symbol (EPROTO), never in the system's text.
QString systemReason(int error);

// What an SQLite result code (extended or primary) means, in Serbian; SQLite's own text,
// when given, follows escaped and marked as SQLite's: "baza je ostecena (SQLite: ...)".
QString sqliteReason(int code, const std::string &detail = {});

// A name or an argument as a terminal may show it: control and other invisible characters
// written as \x1b, \u200e or \U000e0001, so that none of them acts on the terminal.
QString escaped(const QString &text);

// A count and its noun as Serbian agrees them: 1, 21, 31... take the first form (but 11
// the third), 2 to 4, 22 to 24... the second, every other number the third. "3 mesta".
QString counted(qint64 count, const char *one, const char *few, const char *many);

} // namespace kodrevina
