#include "wordlist.h"

#include "length_words.h"
#include "messages.h"
#include "slots.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <set>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace kodrevina::wordlist {

namespace {

constexpr int minLength = DictionaryWriter::minLength;
constexpr int maxLength = DictionaryWriter::maxLength;
constexpr char byteOrderMark[] = "\xEF\xBB\xBF";

bool isAlphabetLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

std::size_t index(Reason reason)
{
    return static_cast<std::size_t>(reason);
}

// The first character of a folded word that is not in the alphabet, as "U+00DF ß".
QString firstForeign(const QString &folded)
{
    for (char32_t c : QStringView(folded).toUcs4()) {
        if (c < 0x80 && isAlphabetLetter(QChar(c)))
            continue;
        QString shown = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
        if (QChar::isPrint(c) && !QChar::isSpace(c))
            shown += QLatin1Char(' ') + QString::fromUcs4(&c, 1);
        return shown;
    }
    return {};
}

} // namespace

QString fold(const QString &text)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString folded;
    folded.reserve(composed.size() + 2);
    for (QChar c : composed) {
        switch (c.unicode()) {
        case u'č': case u'ć': folded += u'c'; break;
        case u'Č': case u'Ć': folded += u'C'; break;
        case u'š': folded += u's'; break;
        case u'Š': folded += u'S'; break;
        case u'ž': folded += u'z'; break;
        case u'Ž': folded += u'Z'; break;
        case u'đ': folded += u"dj"; break;
        case u'Đ': folded += u"Dj"; break;
        default: folded += c; break;
        }
    }
    return folded;
}

QString reasonText(Reason reason)
{
    switch (reason) {
    case Reason::InvalidUtf8: return QStringLiteral("nije ispravan UTF-8");
    case Reason::OutsideAlphabet: return QStringLiteral("znakovi van abecede");
    case Reason::TooShort: return QStringLiteral("prekratka rec");
    case Reason::TooLong: return QStringLiteral("predugacka rec");
    case Reason::Duplicate: return QStringLiteral("ponovljena rec");
    }
    return {};
}

// Called for a line whose word an earlier line already gave: its line, the first line of
// the word, the word, and the line as read when it differs from the word.
using DuplicateFound = std::function<void(quint32 line, quint32 first, QByteArrayView word, const QString *text)>;

struct PendingWords {
    virtual ~PendingWords() = default;
    // A word of this length from a line; text: the line as read, when it is not the word.
    virtual void add(QByteArrayView word, quint32 line, const QString *text) = 0;
    // Whether enough has been added since the last collapse that it is time for one.
    virtual bool due() const = 0;
    // Sorts the words added since the last collapse in with the others, each word once.
    virtual void collapse(const DuplicateFound &duplicate) = 0;
    // The words, collapsed, n bytes each back to back; what was held is freed. lines, when
    // given, gets the first line of each word.
    virtual std::string take(std::vector<quint32> *lines) = 0;
};

namespace {

// The words of one length N as the list gives them: each word upper-cased, then its line
// number in big-endian order, then the word as it is, so that comparing the bytes orders by
// word whatever its letter case, then by line. The words added since the last collapse
// stand after the sorted, distinct ones; a collapse comes once they are as many, so that
// repeats never take more than the distinct words do.
template <int N>
class PendingOf final : public PendingWords {
public:
    void add(QByteArrayView word, quint32 line, const QString *text) override
    {
        Record record;
        for (int i = 0; i < N; ++i) {
            const auto letter = static_cast<unsigned char>(word[i]);
            record[i] = letter >= 'a' && letter <= 'z' ? static_cast<unsigned char>(letter - 'a' + 'A') : letter;
            record[N + 4 + i] = letter;
        }
        for (int i = 0; i < 4; ++i)
            record[N + i] = static_cast<unsigned char>(line >> (8 * (3 - i)));
        records_.push_back(record);
        if (text)
            texts_.emplace_back(line, *text);
    }

    bool due() const override
    {
        const std::size_t added = records_.size() - sorted_;
        return added >= std::max<std::size_t>(sorted_, minimumBatch);
    }

    void collapse(const DuplicateFound &duplicate) override
    {
        const auto middle = records_.begin() + static_cast<std::ptrdiff_t>(sorted_);
        std::sort(middle, records_.end());
        std::inplace_merge(records_.begin(), middle, records_.end());
        // Of each word the first line stays, as it spells it; every later one is a duplicate.
        auto kept = records_.begin();
        for (auto it = records_.begin(); it != records_.end();) {
            auto next = it + 1;
            for (; next != records_.end() && std::memcmp(next->data(), it->data(), N) == 0; ++next) {
                const quint32 line = lineOf(*next);
                duplicate(line, lineOf(*it), wordOf(*next), textOf(line));
            }
            *kept++ = *it;
            it = next;
        }
        records_.erase(kept, records_.end());
        sorted_ = records_.size();
        texts_.clear();
    }

    std::string take(std::vector<quint32> *lines) override
    {
        // In byte order of the words as they are, which a list in one letter case has already.
        const auto bytes = [](const Record &a, const Record &b) { return std::memcmp(a.data() + N + 4, b.data() + N + 4, N) < 0; };
        if (!std::is_sorted(records_.begin(), records_.end(), bytes))
            std::sort(records_.begin(), records_.end(), bytes);
        std::string words;
        words.reserve(records_.size() * N);
        if (lines)
            lines->reserve(records_.size());
        for (const Record &record : records_) {
            words.append(wordOf(record).data(), N);
            if (lines)
                lines->push_back(lineOf(record));
        }
        records_ = {};
        sorted_ = 0;
        return words;
    }

private:
    using Record = std::array<unsigned char, N + 4 + N>;
    static constexpr std::size_t minimumBatch = std::size_t(1) << 16;

    static quint32 lineOf(const Record &record)
    {
        quint32 line = 0;
        for (int i = 0; i < 4; ++i)
            line = (line << 8) | record[N + i];
        return line;
    }

    static QByteArrayView wordOf(const Record &record)
    {
        return QByteArrayView(reinterpret_cast<const char *>(record.data() + N + 4), N);
    }

    // The line as read, of a line added since the last collapse.
    const QString *textOf(quint32 line) const
    {
        const auto found = std::lower_bound(texts_.begin(), texts_.end(), line,
                                            [](const auto &entry, quint32 wanted) { return entry.first < wanted; });
        return found != texts_.end() && found->first == line ? &found->second : nullptr;
    }

    std::vector<Record> records_;
    std::size_t sorted_ = 0;
    std::vector<std::pair<quint32, QString>> texts_; // in line order
};

template <int... N>
std::vector<std::unique_ptr<PendingWords>> pendingPerLength(std::integer_sequence<int, N...>)
{
    std::vector<std::unique_ptr<PendingWords>> pending(maxLength + 1);
    ((pending[N] = std::make_unique<PendingOf<N>>()), ...);
    return pending;
}

bool isAsciiLetters(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return ((static_cast<unsigned char>(c) | 0x20u) - 'a') < 26u; });
}

} // namespace

qsizetype WordList::wordCount() const
{
    qsizetype count = 0;
    for (int n = minLength; n <= maxLength; ++n)
        count += qsizetype(tables[std::size_t(n)].size()) / n;
    return count;
}

Parser::Parser(Lengths lengths, LineNumbers lineNumbers)
    : lengths_(lengths),
      lineNumbers_(lineNumbers),
      pending_(pendingPerLength(std::integer_sequence<int, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12>{}))
{
    static_assert(minLength == 2 && maxLength == 12, "one pending table per length");
    // Line numbers are kept in 32 bits: a list the reader takes has fewer lines.
    static_assert(maxInputBytes < (qint64(1) << 32));
}

Parser::~Parser() = default;

void Parser::feed(QByteArrayView data)
{
    while (!data.isEmpty()) {
        const qsizetype end = data.indexOf('\n');
        const QByteArrayView piece = end < 0 ? data : data.first(end);
        data = end < 0 ? QByteArrayView() : data.sliced(end + 1);
        if (end >= 0 && lineBytes_ == 0 && piece.size() <= maxLineBytes) {
            // The whole line is in this piece: no copy.
            handleLine(piece);
            continue;
        }
        // Keep only the start of the line; of the rest, only its length is counted.
        line_.append(piece.first(std::min(piece.size(), maxLineBytes - line_.size())));
        lineBytes_ += piece.size();
        if (end >= 0)
            endLine();
    }
}

WordList Parser::finish()
{
    if (lineBytes_ > 0)
        endLine();
    for (int n = minLength; n <= maxLength; ++n) {
        collapse(n);
        list_.tables[std::size_t(n)]
            = pending_[std::size_t(n)]->take(lineNumbers_ == LineNumbers::kept ? &list_.firstLines[std::size_t(n)] : nullptr);
    }
    list_.leftOut.insert(list_.leftOut.end(), duplicates_.begin(), duplicates_.end());
    duplicates_.clear();
    std::stable_sort(list_.leftOut.begin(), list_.leftOut.end(),
                     [](const LeftOutLine &a, const LeftOutLine &b) { return a.lineNumber < b.lineNumber; });
    return std::move(list_);
}

void Parser::endLine()
{
    if (lineBytes_ <= maxLineBytes) {
        handleLine(line_);
    } else {
        ++list_.lines;
        QByteArrayView start(line_);
        if (list_.lines == 1 && start.startsWith(byteOrderMark))
            start = start.sliced(3);
        if (start.trimmed().startsWith('#')) {
            // A comment is ignored whatever its length.
            ++list_.ignored;
        } else {
            // The start is kept for the report only; a sequence cut at its end decodes as U+FFFD.
            leaveOut(Reason::TooLong, QString::fromUtf8(start).trimmed(), 0, lineBytes_);
        }
    }
    line_.clear();
    lineBytes_ = 0;
}

void Parser::leaveOut(Reason reason, const QString &text, qsizetype first, qint64 overLongBytes)
{
    if (std::size_t(list_.leftOutCounts[index(reason)]++) < keptPerReason)
        list_.leftOut.push_back({list_.lines, reason, text, first, overLongBytes});
}

void Parser::duplicate(quint32 line, quint32 first, QByteArrayView word, const QString *text)
{
    ++list_.leftOutCounts[index(Reason::Duplicate)];
    // The earliest lines are the ones reported, wherever the collapses find them.
    if (duplicates_.size() == keptPerReason && qsizetype(line) > latestDuplicate_)
        return;
    LeftOutLine found{qsizetype(line), Reason::Duplicate, text ? *text : QString::fromLatin1(word), qsizetype(first), 0};
    if (duplicates_.size() < keptPerReason) {
        duplicates_.push_back(std::move(found));
    } else {
        *std::max_element(duplicates_.begin(), duplicates_.end(),
                          [](const LeftOutLine &a, const LeftOutLine &b) { return a.lineNumber < b.lineNumber; })
            = std::move(found);
    }
    if (duplicates_.size() == keptPerReason) {
        latestDuplicate_ = std::max_element(duplicates_.begin(), duplicates_.end(), [](const LeftOutLine &a, const LeftOutLine &b) {
                               return a.lineNumber < b.lineNumber;
                           })->lineNumber;
    }
}

void Parser::collapse(int length)
{
    pending_[std::size_t(length)]->collapse(
        [this](quint32 line, quint32 first, QByteArrayView word, const QString *text) { duplicate(line, first, word, text); });
}

void Parser::keep(QByteArrayView word, const QString *text)
{
    const qsizetype n = word.size();
    if (n < minLength || n > maxLength) {
        list_.otherLengths.emplace_back(word.data(), std::size_t(n)); // only with Lengths::any
        return;
    }
    PendingWords &pending = *pending_[std::size_t(n)];
    pending.add(word, quint32(list_.lines), text);
    if (pending.due())
        collapse(int(n));
}

void Parser::handleLine(QByteArrayView raw)
{
    const qsizetype lineNumber = ++list_.lines;
    // Only the file's own byte order mark is skipped; one inside is a character.
    if (lineNumber == 1 && raw.startsWith(byteOrderMark))
        raw = raw.sliced(3);
    // The trimming also takes the CR of a CRLF line end.
    const QByteArrayView trimmed = raw.trimmed();
    if (trimmed.startsWith('#') || trimmed.isEmpty()) {
        ++list_.ignored;
        return;
    }
    // Most lines are a word in a-z already: nothing to decode or fold.
    if (isAsciiLetters(trimmed)) {
        if (lengths_ == Lengths::game && trimmed.size() < minLength)
            leaveOut(Reason::TooShort, QString::fromLatin1(trimmed));
        else if (lengths_ == Lengths::game && trimmed.size() > maxLength)
            leaveOut(Reason::TooLong, QString::fromLatin1(trimmed));
        else
            keep(trimmed, nullptr);
        return;
    }

    // A fresh decoder for every line, so that an error is this line's and a
    // sequence cut short at the line's end counts as one.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = QString(decoder(raw)).trimmed();
    if (decoder.hasError()) {
        leaveOut(Reason::InvalidUtf8, text);
        return;
    }
    if (text.isEmpty()) {
        ++list_.ignored;
        return;
    }

    const QString word = fold(text);
    if (!std::all_of(word.begin(), word.end(), isAlphabetLetter))
        leaveOut(Reason::OutsideAlphabet, text);
    else if (lengths_ == Lengths::game && word.size() < minLength)
        leaveOut(Reason::TooShort, text);
    else if (lengths_ == Lengths::game && word.size() > maxLength)
        leaveOut(Reason::TooLong, text);
    else
        keep(word.toLatin1(), word == text ? nullptr : &text);
}

WordList parse(const QByteArray &data)
{
    Parser parser;
    parser.feed(data);
    return parser.finish();
}

namespace {

// Reads the open file to its end, piece by piece, each handed to take; the error text, or
// nullopt. More than maxInputBytes is refused.
std::optional<QString> readPieces(int fd, const QString &path, const std::function<void(QByteArrayView)> &take)
{
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = ::read(fd, buffer.data(), std::size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return QStringLiteral("%1 ne moze da se cita: %2").arg(path, systemReason(errno));
        if (got == 0)
            return std::nullopt;
        total += got;
        if (total > maxInputBytes)
            return QStringLiteral("%1 ne moze da se cita: ima vise od %2 MiB, mnogo vise nego ijedan spisak reci")
                .arg(path)
                .arg(maxInputBytes >> 20);
        take(QByteArrayView(buffer.constData(), got));
    }
}

// The file at path read through readPieces.
std::optional<QString> readPath(const QByteArray &path, const std::function<void(QByteArrayView)> &take)
{
    const QString name = QFile::decodeName(path);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("%1 ne moze da se cita: %2").arg(name, systemReason(errno));
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    return readPieces(fd, name, take);
}

// Calls take(number, text, valid) for each line of data that is no blank line nor # comment:
// the line decoded from UTF-8 and trimmed, and whether it is UTF-8. A leading byte order
// mark is skipped. Returns the lines in data and, in *ignored, the blank and comment ones.
qsizetype forEachLine(const QByteArray &data, qsizetype *ignored, const std::function<void(qsizetype, const QString &, bool)> &take)
{
    qsizetype number = 0;
    for (QByteArrayView rest(data); !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView raw = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (++number == 1 && raw.startsWith(byteOrderMark))
            raw = raw.sliced(3);
        // Trimmed as the parser trims a line: Unicode's spaces too.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = QString(decoder(raw)).trimmed();
        if (text.isEmpty() || text.startsWith(u'#')) {
            ++*ignored;
            continue;
        }
        take(number, text, !decoder.hasError());
    }
    return number;
}

// Whether the text, folded, is a word the tables may hold: 2 to 12 letters a-z or A-Z.
bool isWord(const QString &folded)
{
    return folded.size() >= minLength && folded.size() <= maxLength && std::all_of(folded.begin(), folded.end(), isAlphabetLetter);
}

} // namespace

std::optional<QString> readFile(const QByteArray &path, WordList *list, Lengths lengths, LineNumbers lineNumbers)
{
    const QString name = QFile::decodeName(path);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("%1 ne moze da se cita: %2").arg(name, systemReason(errno));
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    return readOpen(fd, name, list, lengths, lineNumbers);
}

std::optional<QString> readOpen(int fd, const QString &path, WordList *list, Lengths lengths, LineNumbers lineNumbers)
{
    // Straight from the file to the parser, piece by piece.
    Parser parser(lengths, lineNumbers);
    if (auto error = readPieces(fd, path, [&parser](QByteArrayView piece) { parser.feed(piece); }))
        return error;
    *list = parser.finish();
    return std::nullopt;
}

std::optional<QString> readShown(const QByteArray &path, ShownList *shown)
{
    QByteArray data;
    if (auto error = readPath(path, [&data](QByteArrayView piece) { data.append(piece); }))
        return error;
    Parser parser(Lengths::game, LineNumbers::kept);
    parser.feed(data);
    shown->list = parser.finish();
    // The parser keeps the first line of a word; so does this.
    shown->spellings.clear();
    qsizetype ignored = 0;
    forEachLine(data, &ignored, [shown](qsizetype, const QString &text, bool valid) {
        if (const QString word = fold(text); valid && isWord(word))
            shown->spellings.try_emplace(word.toStdString(), text.normalized(QString::NormalizationForm_C).toLower().toStdString());
    });
    return std::nullopt;
}

std::optional<QString> readForms(const QByteArray &path, const DictionaryWriter::Tables &tables, FormsList *forms)
{
    QByteArray data;
    if (auto error = readPath(path, [&data](QByteArrayView piece) { data.append(piece); }))
        return error;
    // The words of the list as a form and a base are compared: in small letters.
    std::set<std::string, std::less<>> words;
    for (int n = minLength; n <= maxLength; ++n) {
        for (const std::string_view word : dictionary::recordsOf(tables[std::size_t(n)], std::size_t(n)))
            words.insert(QString::fromLatin1(word).toLower().toStdString());
    }
    *forms = FormsList{};
    constexpr int perReasonLimit = 5;
    const QString shownSource = escaped(QFile::decodeName(path));
    const auto leaveOut = [&](qsizetype line, const QString &reason, const QString &text) {
        if (forms->leftOutCounts[reason]++ < perReasonLimit)
            forms->leftOut.append(QStringLiteral("%1:%2: %3: %4").arg(shownSource, QString::number(line), reason, shown(text)));
    };
    forms->lines = forEachLine(data, &forms->ignored, [&](qsizetype line, const QString &text, bool valid) {
        if (!valid)
            return leaveOut(line, reasonText(Reason::InvalidUtf8), text);
        const QStringList fields = text.split(u'\t');
        if (fields.size() != 2 || fields[0].trimmed().isEmpty() || fields[1].trimmed().isEmpty())
            return leaveOut(line, QStringLiteral("nije oblik, tabulator i osnova"), text);
        const QString form = fold(fields[0].trimmed()).toLower();
        const QString base = fields[1].trimmed() == u'-' ? QString() : fold(fields[1].trimmed()).toLower();
        if (!isWord(form))
            return leaveOut(line, QStringLiteral("oblik nije rec od 2 do 12 slova"), text);
        if (!base.isNull() && !words.contains(base.toStdString()))
            return leaveOut(line, QStringLiteral("osnova nije u spisku reci"), text);
        if (words.contains(form.toStdString())) {
            ++forms->words;
            return;
        }
        if (!forms->forms.try_emplace(form.toStdString(), base.toStdString()).second) {
            ++forms->repeated;
            return;
        }
        forms->names += base.isNull();
    });
    for (const auto &[reason, count] : forms->leftOutCounts) {
        if (count > perReasonLimit)
            forms->leftOut.append(QStringLiteral("%1: jos izostavljenih redova (%2): %3").arg(shownSource, reason).arg(count - perReasonLimit));
    }
    return std::nullopt;
}

QString summary(const WordList &list, const DictionaryWriter::Counts &counts, const DictionaryWriter::Counts &drawable,
                const WordList *drawList)
{
    QString text = QStringLiteral("Procitano redova: %1 (praznih ili komentara: %2).\nReci po tabelama:\n").arg(list.lines).arg(list.ignored);
    qsizetype total = 0;
    qsizetype drawn = 0;
    for (int n = minLength; n <= maxLength; ++n) {
        const int count = counts[static_cast<std::size_t>(n)];
        total += count;
        text += QStringLiteral("  %1 slova: %2").arg(n, 2).arg(count, 8);
        if (n >= DictionaryWriter::firstDrawLength) {
            drawn += drawable[static_cast<std::size_t>(n)];
            text += QStringLiteral(", za izvlacenje: %1").arg(drawable[static_cast<std::size_t>(n)], 8);
        }
        text += QLatin1Char('\n');
    }
    text += QStringLiteral("  ukupno:   %1, za izvlacenje: %2\n").arg(total, 8).arg(drawn, 8);

    // Of the draw list, only the reasons it gave.
    auto leftOutCounts = [&](const WordList &from, const QString &indent) {
        qsizetype leftOut = 0;
        for (qsizetype count : from.leftOutCounts)
            leftOut += count;
        text += indent + QStringLiteral("Izostavljeni redovi: %1\n").arg(leftOut);
        for (std::size_t r = 0; r < reasonCount; ++r) {
            if (&from != &list && from.leftOutCounts[r] == 0)
                continue;
            const auto reason = static_cast<Reason>(r);
            QString why = reasonText(reason);
            if (reason == Reason::TooShort)
                why += QStringLiteral(" (manje od %1 slova)").arg(minLength);
            else if (reason == Reason::TooLong)
                why += QStringLiteral(" (vise od %1 slova)").arg(maxLength);
            text += indent + QStringLiteral("  %1: %2\n").arg(why, QString::number(from.leftOutCounts[r]));
        }
    };
    leftOutCounts(list, {});
    if (drawList) {
        qsizetype shorter = 0;
        for (int n = minLength; n < DictionaryWriter::firstDrawLength; ++n)
            shorter += qsizetype(drawList->tables[std::size_t(n)].size()) / n;
        text += QStringLiteral("Spisak za izvlacenje: procitano redova: %1 (praznih ili komentara: %2).\n")
                    .arg(drawList->lines)
                    .arg(drawList->ignored);
        text += QStringLiteral("  Reci krace od %1 slova, koje se ne izvlace: %2\n").arg(DictionaryWriter::firstDrawLength).arg(shorter);
        leftOutCounts(*drawList, QStringLiteral("  "));
    }
    return text;
}

std::optional<MissingWord> firstMissing(const WordList &drawList, const DictionaryWriter::Tables &tables, int fromLength)
{
    std::optional<MissingWord> first;
    for (int n = std::max(fromLength, minLength); n <= maxLength; ++n) {
        const std::size_t size = std::size_t(n);
        const std::string_view drawn = drawList.tables[size];
        const std::string_view words = tables[size];
        const std::vector<quint32> &lines = drawList.firstLines[size];
        const std::vector<std::string> upperCased = dictionary::upperCasedRecords(words, size);
        for (std::size_t i = 0; i * size < drawn.size(); ++i) {
            const std::string_view word = drawn.substr(i * size, size);
            if (std::ranges::binary_search(upperCased, kodrevina::upperCased(word)))
                continue;
            const qsizetype line = i < lines.size() ? qsizetype(lines[i]) : 0;
            if (!first || line < first->line)
                first = MissingWord{QString::fromLatin1(word.data(), qsizetype(size)), line};
        }
    }
    return first;
}

QString shown(const QString &text)
{
    const QList<uint> characters = QStringView(text).toUcs4();
    if (characters.size() <= shownCharacters)
        return escaped(text);
    return escaped(QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), shownCharacters))
           + QStringLiteral("...");
}

QStringList leftOutMessages(const WordList &list, const QString &source, int perReasonLimit)
{
    perReasonLimit = std::min(perReasonLimit, int(keptPerReason));
    QStringList messages;
    const QString shownSource = escaped(source);
    std::array<qsizetype, reasonCount> listed{};
    for (const LeftOutLine &line : list.leftOut) {
        if (listed[index(line.reason)]++ >= perReasonLimit)
            continue;
        QString detail;
        switch (line.reason) {
        case Reason::InvalidUtf8:
        case Reason::Duplicate:
            break;
        case Reason::OutsideAlphabet:
            detail = QStringLiteral(" (%1)").arg(firstForeign(fold(line.text)));
            break;
        case Reason::TooLong:
            if (line.overLongBytes > 0) {
                detail = QStringLiteral(" (%1)").arg(counted(line.overLongBytes, "bajt", "bajta", "bajtova"));
                break;
            }
            [[fallthrough]];
        case Reason::TooShort: {
            const qsizetype letters = fold(line.text).size();
            detail = QStringLiteral(" (%1)").arg(counted(letters, "slovo", "slova", "slova"));
            break;
        }
        }
        QString message = QStringLiteral("%1:%2: %3").arg(shownSource, QString::number(line.lineNumber), reasonText(line.reason));
        if (line.reason == Reason::Duplicate)
            message += QStringLiteral(" iz reda %1").arg(line.firstLine);
        messages.append(message + QStringLiteral(": ") + shown(line.text) + detail);
    }
    // Only the first few of each reason are kept; the counts hold them all.
    for (std::size_t r = 0; r < reasonCount; ++r) {
        if (list.leftOutCounts[r] > perReasonLimit)
            messages.append(QStringLiteral("%1: jos izostavljenih redova (%2): %3")
                                .arg(shownSource, reasonText(static_cast<Reason>(r)),
                                     QString::number(list.leftOutCounts[r] - perReasonLimit)));
    }
    return messages;
}

} // namespace kodrevina::wordlist
