#pragma once

#include "dictionary_writer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace kodrevina::wordlist {

// Folds the Serbian Latin letters with diacritics to the game's alphabet:
// č ć → c, š → s, ž → z, đ → dj, and the capitals likewise (Đ → Dj). The text is
// put in composed form first, so a c followed by a combining caron folds too.
// tools/make-wordlist.py folds the same way.
QString fold(const QString &text);

// Why a line of a word list did not become a word.
enum class Reason {
    InvalidUtf8,
    OutsideAlphabet, // after folding, something other than a-z and A-Z
    TooShort,        // after folding, under DictionaryWriter::minLength letters
    TooLong,         // after folding, over DictionaryWriter::maxLength letters
    Duplicate,       // the same word (letter case included) came earlier
};
inline constexpr std::size_t reasonCount = 5;

// How a reason reads in the report, e.g. "too long".
QString reasonText(Reason reason);

struct LeftOutLine {
    qsizetype lineNumber = 0; // 1-based
    Reason reason = Reason::InvalidUtf8;
    QString text;             // the line as read (trimmed, not folded); empty for invalid UTF-8
    qsizetype firstLine = 0;  // for a duplicate: the line the word was first kept from
};

struct WordList {
    QStringList words; // folded, in the order of the file, each once
    std::vector<LeftOutLine> leftOut;
    std::array<qsizetype, reasonCount> leftOutCounts{};
    qsizetype lines = 0;   // lines in the file
    qsizetype ignored = 0; // blank lines and # comments
};

// Reads a word list: UTF-8 (a leading byte order mark is skipped), one word a line,
// LF or CRLF line ends. Blank lines and lines starting with # are ignored; surrounding
// whitespace is trimmed. Every other line either becomes a word or is left out with
// its reason; nothing else is fatal.
WordList parse(const QByteArray &data);

// Reads and parses the file at path; on failure returns the error text.
std::optional<QString> readFile(const QString &path, WordList *list);

// The summary for standard output: the words per table (lengths minLength to
// maxLength) and their total, then the lines left out per reason.
QString summary(const WordList &list, const DictionaryWriter::Counts &counts);

// One message per left-out line, "<source>:<line>: <reason>: <text>", in line
// order; of each reason only the first perReasonLimit are listed, and one closing
// line per reason counts the rest.
QStringList leftOutMessages(const WordList &list, const QString &source, int perReasonLimit = 5);

} // namespace kodrevina::wordlist
