// libFuzzer target: every input is a word list for the builder's parser (tools/wordlist),
// its first byte choosing the size of the pieces it is fed in and how it is read. The
// words and the report must come out the same whatever the pieces, and as the list's
// rules say; a broken rule aborts, naming it.
//
// Built with KODREVINA_WORDLIST_REPLAY it is a program instead, which feeds the files it
// is given to the same entry point: the seeds and saved inputs in the normal build.

#include "wordlist.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace wordlist = kodrevina::wordlist;

namespace {

[[noreturn]] void broken(const char *rule)
{
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

void check(bool holds, const char *rule)
{
    if (!holds)
        broken(rule);
}

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The rules of a parsed list: each table n letters a-z or A-Z a word, in byte order, each
// word once whatever its letter case; the lines left out kept in order and counted.
void checkList(const wordlist::WordList &list, wordlist::Lengths lengths, wordlist::LineNumbers lineNumbers)
{
    using kodrevina::DictionaryWriter;
    for (int n = DictionaryWriter::minLength; n <= DictionaryWriter::maxLength; ++n) {
        const std::string &table = list.tables[std::size_t(n)];
        check(table.size() % std::size_t(n) == 0, "a table holds whole words");
        std::vector<std::string> capitals;
        std::string_view previous;
        for (std::size_t at = 0; at < table.size(); at += std::size_t(n)) {
            const std::string_view word = std::string_view(table).substr(at, std::size_t(n));
            for (const char c : word)
                check((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'), "a word is letters a-z or A-Z");
            check(previous.empty() || previous < word, "a table is in byte order");
            previous = word;
            std::string capital(word);
            for (char &c : capital)
                c = upper(c);
            capitals.push_back(std::move(capital));
        }
        std::sort(capitals.begin(), capitals.end());
        check(std::adjacent_find(capitals.begin(), capitals.end()) == capitals.end(), "a word is kept once whatever its case");
        if (lineNumbers == wordlist::LineNumbers::kept)
            check(list.firstLines[std::size_t(n)].size() == table.size() / std::size_t(n), "a line for every word");
    }
    if (lengths == wordlist::Lengths::game)
        check(list.otherLengths.empty(), "only the game's lengths");
    qsizetype counted = 0;
    for (std::size_t r = 0; r < wordlist::reasonCount; ++r) {
        counted += list.leftOutCounts[r];
        check(std::size_t(std::count_if(list.leftOut.begin(), list.leftOut.end(),
                                        [r](const wordlist::LeftOutLine &line) { return std::size_t(line.reason) == r; }))
                  == std::min(std::size_t(list.leftOutCounts[r]), wordlist::keptPerReason),
              "the first lines of each reason are kept");
    }
    check(list.wordCount() + list.ignored + counted <= list.lines, "no more words and left-out lines than lines");
    for (std::size_t i = 0; i < list.leftOut.size(); ++i) {
        const wordlist::LeftOutLine &line = list.leftOut[i];
        check(line.lineNumber >= 1 && line.lineNumber <= list.lines, "a left-out line is a line of the list");
        check(i == 0 || list.leftOut[i - 1].lineNumber < line.lineNumber, "left-out lines in line order, each once");
        check(line.reason != wordlist::Reason::Duplicate || (line.firstLine >= 1 && line.firstLine < line.lineNumber),
              "a duplicate names an earlier line");
    }
    // The report sends the terminal nothing but text and line ends.
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x09\\x0b-\\x1f\\x7f-\\x9f]"));
    for (const QString &message : wordlist::leftOutMessages(list, QStringLiteral("f.txt"), int(wordlist::keptPerReason)))
        check(!message.contains(control), "the report is escaped");
}

bool sameWords(const wordlist::WordList &a, const wordlist::WordList &b)
{
    return a.tables == b.tables && a.otherLengths == b.otherLengths && a.leftOutCounts == b.leftOutCounts && a.lines == b.lines
        && a.ignored == b.ignored && a.firstLines == b.firstLines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Bits 0-5: the piece size less one; bit 6: words of any length (--fold); bit 7: line numbers kept (a draw list).
    const std::size_t piece = (data[0] & 0x3f) + 1;
    const auto lengths = data[0] & 0x40 ? wordlist::Lengths::any : wordlist::Lengths::game;
    const auto lineNumbers = data[0] & 0x80 ? wordlist::LineNumbers::kept : wordlist::LineNumbers::dropped;
    const QByteArrayView text(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    wordlist::Parser whole(lengths, lineNumbers);
    whole.feed(text);
    const wordlist::WordList once = whole.finish();
    checkList(once, lengths, lineNumbers);

    wordlist::Parser pieces(lengths, lineNumbers);
    for (qsizetype at = 0; at < text.size(); at += qsizetype(piece))
        pieces.feed(text.sliced(at, std::min(qsizetype(piece), text.size() - at)));
    check(sameWords(pieces.finish(), once), "the same list whatever the pieces");
    return 0;
}

#ifdef KODREVINA_WORDLIST_REPLAY
int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        QFile file(QFile::decodeName(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s cannot be read\n", argv[i]);
            return 1;
        }
        const QByteArray input = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
        std::printf("%s: passed\n", argv[i]);
    }
    return 0;
}
#endif
