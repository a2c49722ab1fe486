#include "wordlist.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace kodrevina::wordlist {

namespace {

constexpr int minLength = DictionaryWriter::minLength;
constexpr int maxLength = DictionaryWriter::maxLength;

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

WordList parse(const QByteArray &data)
{
    WordList list;
    QByteArrayView rest(data);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);

    QHash<QString, qsizetype> firstLine;
    auto leaveOut = [&list](qsizetype lineNumber, Reason reason, const QString &text, qsizetype first = 0) {
        list.leftOut.push_back({lineNumber, reason, text, first});
        ++list.leftOutCounts[index(reason)];
    };

    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView raw = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        const qsizetype lineNumber = ++list.lines;
        // The trimming below also takes the CR of a CRLF line end.
        if (raw.trimmed().startsWith('#')) {
            ++list.ignored;
            continue;
        }

        // A fresh decoder for every line, so that an error is this line's and a
        // sequence cut short at the line's end counts as one. Only the file's own
        // byte order mark (taken off above) is skipped; one inside is a character.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = QString(decoder(raw)).trimmed();
        if (decoder.hasError()) {
            leaveOut(lineNumber, Reason::InvalidUtf8, text);
            continue;
        }
        if (text.isEmpty()) {
            ++list.ignored;
            continue;
        }

        const QString word = fold(text);
        if (!std::all_of(word.begin(), word.end(), isAlphabetLetter))
            leaveOut(lineNumber, Reason::OutsideAlphabet, text);
        else if (word.size() < minLength)
            leaveOut(lineNumber, Reason::TooShort, text);
        else if (word.size() > maxLength)
            leaveOut(lineNumber, Reason::TooLong, text);
        else if (const auto seen = firstLine.constFind(word); seen != firstLine.cend())
            leaveOut(lineNumber, Reason::Duplicate, text, *seen);
        else {
            firstLine.insert(word, lineNumber);
            list.words.append(word);
        }
    }
    return list;
}

std::optional<QString> readFile(const QString &path, WordList *list)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    *list = parse(data);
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
        case Reason::TooShort:
        case Reason::TooLong: {
            const qsizetype letters = fold(line.text).size();
            detail = letters == 1 ? QStringLiteral(" (1 letter)") : QStringLiteral(" (%1 letters)").arg(letters);
            break;
        }
        }
        QString message = QStringLiteral("%1:%2: %3").arg(source, QString::number(line.lineNumber), reasonText(line.reason));
        if (line.reason == Reason::Duplicate)
            message += QStringLiteral(" of line %1").arg(line.firstLine);
        messages.append(message + QStringLiteral(": ") + line.text + detail);
    }
    for (std::size_t r = 0; r < reasonCount; ++r) {
        if (listed[r] > perReasonLimit)
            messages.append(QStringLiteral("%1: %2 more lines left out (%3)")
                                .arg(source, QString::number(listed[r] - perReasonLimit), reasonText(static_cast<Reason>(r))));
    }
    return messages;
}

} // namespace kodrevina::wordlist
