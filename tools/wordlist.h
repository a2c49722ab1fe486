#pragma once

#include "dictionary_writer.h"
#include "messages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kodrevina::wordlist {

// Words are short: a line of more bytes than this is left out as too long without being
// decoded, and no more than this much of it is ever kept in memory.
inline constexpr qsizetype maxLineBytes = 256;

// A word list is small text; more input than this is refused as not being one (an endless
// device such as /dev/zero, a disk image named by mistake).
inline constexpr qint64 maxInputBytes = qint64(256) << 20;

// In the report, a left-out line is shown with no more than this many characters.
inline constexpr qsizetype shownCharacters = 40;

// Folds the Serbian Latin letters with diacritics to the game's alphabet:
// č ć → c, š → s, ž → z, đ → dj, and the capitals likewise (Đ → Dj). The text is
// put in composed form first, so a c followed by a combining caron folds too.
// tools/make-wordlist.py folds the same way.
QString fold(const QString &text);

// Which words a parser keeps: those of the game's lengths (DictionaryWriter::minLength to
// maxLength), or words of any length (the builder's --fold, for other tools).
enum class Lengths { game, any };

// Whether a parser keeps the line each word came from (WordList::firstLines), which a draw
// list needs for its report and a word list of millions of words does without.
enum class LineNumbers { dropped, kept };

// Why a line of a word list did not become a word.
enum class Reason {
    InvalidUtf8,
    OutsideAlphabet, // after folding, something other than a-z and A-Z
    TooShort,        // after folding, under DictionaryWriter::minLength letters
    TooLong,         // after folding, over DictionaryWriter::maxLength letters, or over maxLineBytes bytes
    Duplicate,       // the same word, in any letter case, came earlier
};
inline constexpr std::size_t reasonCount = 5;

// How a reason reads in the report, e.g. "too long".
QString reasonText(Reason reason);

struct LeftOutLine {
    qsizetype lineNumber = 0; // 1-based
    Reason reason = Reason::InvalidUtf8;
    QString text;             // the line as read (trimmed, not folded); of an over-long line, its start
    qsizetype firstLine = 0;  // for a duplicate: the line the word was first kept from
    qint64 overLongBytes = 0; // for a line over maxLineBytes: its length in bytes, else 0
};

struct WordList {
    // The words kept, per length: folded, each once whatever its letter case (as the first
    // line spells it), sorted in byte order, n letters each back to back (see
    // DictionaryWriter::Tables).
    DictionaryWriter::Tables tables;
    // Only with LineNumbers::kept: for each word of tables, the first line it came from.
    std::array<std::vector<quint32>, DictionaryWriter::maxLength + 1> firstLines;
    // Only with Lengths::any: the words of other lengths than the tables', in the order of
    // the file, repeats included.
    std::vector<std::string> otherLengths;
    // The first keptPerReason lines left out for each reason, in line order; leftOutCounts
    // counts them all.
    std::vector<LeftOutLine> leftOut;
    std::array<qsizetype, reasonCount> leftOutCounts{};
    qsizetype lines = 0;   // lines in the file
    qsizetype ignored = 0; // blank lines and # comments

    qsizetype wordCount() const;
};

// Of each reason, no more lines than this are kept to be shown; the rest are only counted,
// so that a list of millions of refused lines takes no more memory than one of a few.
inline constexpr std::size_t keptPerReason = 100;

struct PendingWords; // the words of one length so far, with the line each came from

// Reads a word list in pieces of any size: UTF-8 (a leading byte order mark is skipped),
// one word a line, LF or CRLF line ends. Blank lines and lines starting with # are
// ignored; surrounding whitespace is trimmed. Every other line either becomes a word or
// is left out with its reason; nothing else is fatal. The memory it needs grows with the
// distinct words kept, never with the length of a line nor with the lines left out.
class Parser {
public:
    explicit Parser(Lengths lengths = Lengths::game, LineNumbers lineNumbers = LineNumbers::dropped);
    ~Parser();
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    void feed(QByteArrayView data);
    // Ends the last line when the data did not end with a line end.
    WordList finish();

private:
    void endLine();
    void handleLine(QByteArrayView raw);
    void keep(QByteArrayView word, const QString *text);
    void leaveOut(Reason reason, const QString &text, qsizetype first = 0, qint64 overLongBytes = 0);
    void collapse(int length);
    void duplicate(quint32 line, quint32 first, QByteArrayView word, const QString *text);

    Lengths lengths_;
    LineNumbers lineNumbers_;
    WordList list_;
    std::vector<std::unique_ptr<PendingWords>> pending_; // by length
    QByteArray line_;      // the line being read, at most maxLineBytes of it
    qint64 lineBytes_ = 0; // its length so far
    std::vector<LeftOutLine> duplicates_; // the earliest keptPerReason duplicates found so far
    qsizetype latestDuplicate_ = 0;       // the latest line among them, once there are that many
};

// Parses a whole word list held in memory.
WordList parse(const QByteArray &data);

// Reads and parses the file at path (bytes, as the file system spells them; also a pipe or
// a device); on failure returns the error text: the file cannot be read, or it holds more
// than maxInputBytes.
std::optional<QString> readFile(const QByteArray &path, WordList *list, Lengths lengths = Lengths::game,
                                LineNumbers lineNumbers = LineNumbers::dropped);
// The same for a file descriptor open for reading (standard input); name is for the messages.
std::optional<QString> readOpen(int fd, const QString &name, WordList *list, Lengths lengths = Lengths::game,
                                LineNumbers lineNumbers = LineNumbers::dropped);

// The summary for standard output: the words per table (lengths minLength to maxLength),
// of tables firstDrawLength to maxLength also those that may be drawn (drawable), and
// their totals, then the lines left out per reason; with a draw list, what it held
// beside the words that may be drawn.
QString summary(const WordList &list, const DictionaryWriter::Counts &counts, const DictionaryWriter::Counts &drawable,
                const WordList *drawList = nullptr);

// A word of a draw list that the word list lacks, and the line of the draw list it is on.
struct MissingWord {
    QString word;
    qsizetype line = 0;
};

// Of the words of drawList of fromLength letters or more (by default those that may be
// drawn), the one on the earliest line that tables lack in any letter case; nullopt when
// tables hold them all.
// drawList is read with LineNumbers::kept (else the line is 0).
std::optional<MissingWord> firstMissing(const WordList &drawList, const DictionaryWriter::Tables &tables,
                                        int fromLength = DictionaryWriter::firstDrawLength);

// The list of the words that may be shown to the player, as they are spelt (the builder's
// --shown): read as a word list is, with the lines it gave each word (LineNumbers::kept),
// and of each word the spelling of its first line, in small letters.
struct ShownList {
    WordList list;
    DictionaryWriter::Spellings spellings;
};
// Reads and parses the file at path as readFile does; the error text, or nullopt.
std::optional<QString> readShown(const QByteArray &path, ShownList *shown);

// The list of forms (the builder's --forms): one a line, a form, a TAB and the word of the
// word list it is a form of, or "-" for a name; both folded as the words are, and put in
// small letters. A form that is itself a word of the list, or that folds alike with an
// earlier one, is left out and counted; a line that is no such pair is left out with its
// reason, as a word list's are.
struct FormsList {
    DictionaryWriter::Forms forms;
    qsizetype lines = 0;
    qsizetype ignored = 0;     // blank lines and # comments
    qsizetype names = 0;       // of forms, those of a name
    qsizetype words = 0;       // forms left out as words of the list
    qsizetype repeated = 0;    // forms left out as folding alike with an earlier one
    QStringList leftOut;       // "<source>:<line>: <reason>: <text>", the first few of each reason
    std::map<QString, qsizetype> leftOutCounts; // by reason
};
// Reads the file at path, the forms checked against the words of tables; the error text, or nullopt.
std::optional<QString> readForms(const QByteArray &path, const DictionaryWriter::Tables &tables, FormsList *forms);

// A line of the list as the report shows it: its first shownCharacters characters
// (then "..."), with control and other invisible characters written as \x1b or \u200e,
// so that the report can neither flood the terminal nor send it escape sequences.
QString shown(const QString &text);

// The whole text escaped as shown() escapes it, for a name or an argument the program prints.
using kodrevina::escaped;

// One message per left-out line, "<source>:<line>: <reason>: <text>", in line
// order, the source escaped; of each reason only the first perReasonLimit (at most
// keptPerReason) are listed, and one closing line per reason counts the rest.
QStringList leftOutMessages(const WordList &list, const QString &source, int perReasonLimit = 5);

} // namespace kodrevina::wordlist
