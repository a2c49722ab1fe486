/*
 * Judges one word against the dictionary, giving a line of text and an exit status. printCheck()
 * validates the word, upper-cases it and looks it up; only for a refused word does it fetch the
 * note that refusalNote() puts into words. The verdict goes to out, failures to err.
 */
#include "check_command.h"

#include "messages.h"
#include "slots.h"

#include <QTextStream>

#include <algorithm>
#include <string>

namespace kodrevina {

namespace {

// The size is passed along because a string_view need not end in a null.
QString latin(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

QString refusalNote(std::string_view word, const WordNote &note)
{
    switch (note.kind) {
    case WordNote::Kind::NoKnowledge:
        break;
    case WordNote::Kind::Unknown:
        return QStringLiteral("Recnik ne zna rec %1.").arg(latin(word));
    case WordNote::Kind::FormOf:
        return QStringLiteral("%1 je oblik reci %2.").arg(latin(word), latin(note.base));
    case WordNote::Kind::Name:
        return QStringLiteral("%1 je ime.").arg(latin(word));
    }
    return {};
}

int printCheck(const QString &word, const std::function<std::unique_ptr<WordSource>()> &openWords, QTextStream &out,
               QTextStream &err)
{
    // Checked before upper-casing, which makes A-Z of letters that are none of them (i, ss, ff).
    const bool letters = word.size() >= 2 && word.size() <= slotCount && std::all_of(word.begin(), word.end(), [](QChar ch) {
                             return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
                         });
    if (!letters) {
        err << QStringLiteral("--check trazi rec od 2 do %1 slova od A do Z, a dobio je \"%2\".\n").arg(slotCount).arg(escaped(word));
        err.flush();
        return 2;
    }
    const std::string upper = upperCased(word.toStdString());
    QString verdict;
    int status = 0;
    try {
        // Opened inside the try, so a WordSourceError from opening and one from a lookup both end
        // in status 3. The words are released with this block, while verdict and status outlive it
        // for the output below.
        const std::unique_ptr<WordSource> words = openWords();
        if (words->contains(upper)) {
            verdict = QStringLiteral("%1 je rec.").arg(latin(upper));
        } else {
            status = 1;
            verdict = refusalNote(upper, words->noteOn(upper));
            if (verdict.isEmpty())
                verdict = QStringLiteral("%1 nije u recniku.").arg(latin(upper));
        }
    } catch (const WordSourceError &error) {
        err << dictionaryMessage(error) << '\n';
        if (const QString detail = dictionaryDetail(error); !detail.isEmpty())
            err << detail << '\n';
        err.flush();
        return 3;
    }
    out << verdict << '\n';
    // The stream buffers, so a failed write may show in status() only after the flush; without it
    // a full disk could pass as 0 or 1.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        err << QStringLiteral("Sud nije ispisan: izlaz ne prima vise.\n");
        err.flush();
        return 3;
    }
    return status;
}

} // namespace kodrevina
