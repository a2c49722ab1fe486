#include "best_words_command.h"

#include "best_words.h"
#include "messages.h"
#include "slots.h"
#include "word_source.h"

#include <QTextStream>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kodrevina {

int printBestWords(const QString &letters, const std::function<std::unique_ptr<WordSource>()> &openWords,
                   QTextStream &out, QTextStream &err)
{
    // Checked before upper-casing, which makes A-Z of letters that are none of them (i, ss, ff).
    const bool twelveLetters = letters.size() == slotCount && std::all_of(letters.begin(), letters.end(), [](QChar ch) {
                                   return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
                               });
    if (!twelveLetters) {
        err << QStringLiteral("--best trazi tacno %1 slova od A do Z, a dobio je \"%2\".\n")
                   .arg(slotCount)
                   .arg(escaped(letters));
        err.flush();
        return 2;
    }
    std::vector<std::string> made;
    try {
        made = wordsMadeOf(letters.toStdString(), *openWords());
    } catch (const WordSourceError &error) {
        err << dictionaryMessage(error) << '\n';
        if (const QString detail = dictionaryDetail(error); !detail.isEmpty())
            err << detail << '\n';
        err.flush();
        return 1;
    }
    for (const std::string &word : made)
        out << QLatin1String(word.data(), static_cast<qsizetype>(word.size())) << '\n';
    // A list cut short is no list: a full disk or a closed pipe is a failure.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        err << QStringLiteral("Reci nisu ispisane: izlaz ne prima vise.\n");
        err.flush();
        return 1;
    }
    return 0;
}

} // namespace kodrevina
