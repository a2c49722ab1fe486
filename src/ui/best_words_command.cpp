#include "best_words_command.h"

#include "slots.h"
#include "solver.h"
#include "word_source.h"

#include <QTextStream>

namespace kodrevina {

int printBestWords(const QString &letters, const std::function<std::vector<std::string>()> &readWords,
                   QTextStream &out, QTextStream &err)
{
    const QString upper = letters.toUpper();
    const bool twelveLetters = upper.size() == slotCount
                               && std::all_of(upper.begin(), upper.end(), [](QChar ch) { return ch >= u'A' && ch <= u'Z'; });
    if (!twelveLetters) {
        err << QStringLiteral("--best trazi tacno %1 slova od A do Z, a dobio je \"%2\".\n").arg(slotCount).arg(letters);
        return 2;
    }
    std::vector<std::string> words;
    try {
        words = readWords();
    } catch (const WordSourceError &error) {
        err << QString::fromStdString(error.what()) << '\n';
        if (!error.detail().empty())
            err << QString::fromStdString(error.detail()) << '\n';
        return 1;
    }
    const Solver solver(words);
    for (const std::string_view word : solver.solve(upper.toStdString()))
        out << QLatin1String(word.data(), static_cast<qsizetype>(word.size())) << '\n';
    return 0;
}

} // namespace kodrevina
