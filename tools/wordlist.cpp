#include "wordlist.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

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
    case Reason::InvalidUtf8: return QStringLiteral("not valid UTF-8");
    case Reason::OutsideAlphabet: return QStringLiteral("characters outside the alphabet");
    case Reason::TooShort: return QStringLiteral("too short");
    case Reason::TooLong: return QStringLiteral("too long");
    case Reason::Duplicate: return QStringLiteral("duplicate");
    }
    return {};
}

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
    firstLine_.clear();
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
    list_.leftOut.push_back({list_.lines, reason, text, first, overLongBytes});
    ++list_.leftOutCounts[index(reason)];
}

void Parser::handleLine(QByteArrayView raw)
{
    const qsizetype lineNumber = ++list_.lines;
    // Only the file's own byte order mark is skipped; one inside is a character.
    if (lineNumber == 1 && raw.startsWith(byteOrderMark))
        raw = raw.sliced(3);
    // The trimming below also takes the CR of a CRLF line end.
    if (raw.trimmed().startsWith('#')) {
        ++list_.ignored;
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
    else if (const auto seen = firstLine_.constFind(word); seen != firstLine_.cend())
        leaveOut(Reason::Duplicate, text, *seen);
    else {
        firstLine_.insert(word, lineNumber);
        list_.words.append(word);
    }
}

WordList parse(const QByteArray &data)
{
    Parser parser;
    parser.feed(data);
    return parser.finish();
}

std::optional<QString> readFile(const QString &path, WordList *list, Lengths lengths)
{
    QFile file(path);
    // Unbuffered: the pieces go straight from the file to the parser.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return readOpen(file, path, list, lengths);
}

std::optional<QString> readOpen(QFile &file, const QString &path, WordList *list, Lengths lengths)
{
    Parser parser(lengths);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        if (got == 0)
            break;
        total += got;
        if (total > maxInputBytes)
            return QStringLiteral("cannot read %1: it holds more than %2 MiB, far more than a word list")
                .arg(path)
                .arg(maxInputBytes >> 20);
        parser.feed(QByteArrayView(buffer.constData(), got));
    }
    *list = parser.finish();
    return std::nullopt;
}

QString summary(const WordList &list, const DictionaryWriter::Counts &counts)
{
    QString text = QStringLiteral("Read %1 lines (%2 blank or comment).\nWords per table:\n").arg(list.lines).arg(list.ignored);
    qsizetype total = 0;
    for (int n = minLength; n <= maxLength; ++n) {
        const int count = counts[static_cast<std::size_t>(n)];
        total += count;
        text += QStringLiteral("  %1 letters: %2\n").arg(n, 2).arg(count, 7);
    }
    text += QStringLiteral("  total:      %1\n").arg(total, 7);

    qsizetype leftOut = 0;
    for (qsizetype count : list.leftOutCounts)
        leftOut += count;
    text += QStringLiteral("Lines left out: %1\n").arg(leftOut);
    for (std::size_t r = 0; r < reasonCount; ++r) {
        const auto reason = static_cast<Reason>(r);
        QString why = reasonText(reason);
        if (reason == Reason::TooShort)
            why += QStringLiteral(" (under %1 letters)").arg(minLength);
        else if (reason == Reason::TooLong)
            why += QStringLiteral(" (over %1 letters)").arg(maxLength);
        text += QStringLiteral("  %1: %2\n").arg(why, QString::number(list.leftOutCounts[r]));
    }
    return text;
}

QString shown(const QString &text)
{
    const QList<uint> characters = QStringView(text).toUcs4();
    QString result;
    for (qsizetype i = 0; i < std::min(characters.size(), shownCharacters); ++i) {
        const char32_t c = characters[i];
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            if (c < 0x100)
                result += QStringLiteral("\\x%1").arg(static_cast<uint>(c), 2, 16, QLatin1Char('0'));
            else if (c < 0x10000)
                result += QStringLiteral("\\u%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
            else
                result += QStringLiteral("\\U%1").arg(static_cast<uint>(c), 8, 16, QLatin1Char('0'));
            break;
        default:
            result += QString::fromUcs4(&c, 1);
            break;
        }
    }
    if (characters.size() > shownCharacters)
        result += QStringLiteral("...");
    return result;
}

QStringList leftOutMessages(const WordList &list, const QString &source, int perReasonLimit)
{
    QStringList messages;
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
                detail = QStringLiteral(" (%1 bytes)").arg(line.overLongBytes);
                break;
            }
            [[fallthrough]];
        case Reason::TooShort: {
            const qsizetype letters = fold(line.text).size();
            detail = letters == 1 ? QStringLiteral(" (1 letter)") : QStringLiteral(" (%1 letters)").arg(letters);
            break;
        }
        }
        QString message = QStringLiteral("%1:%2: %3").arg(source, QString::number(line.lineNumber), reasonText(line.reason));
        if (line.reason == Reason::Duplicate)
            message += QStringLiteral(" of line %1").arg(line.firstLine);
        messages.append(message + QStringLiteral(": ") + shown(line.text) + detail);
    }
    for (std::size_t r = 0; r < reasonCount; ++r) {
        if (listed[r] > perReasonLimit)
            messages.append(QStringLiteral("%1: %2 more lines left out (%3)")
                                .arg(source, QString::number(listed[r] - perReasonLimit), reasonText(static_cast<Reason>(r))));
    }
    return messages;
}

} // namespace kodrevina::wordlist
