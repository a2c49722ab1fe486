#include "best_words_command.h"

#include "messages.h"
#include "slots.h"
#include "solver.h"
#include "word_source.h"

#include <QTextStream>

namespace kodrevina {

int printBestWords(const QString &letters, const std::function<std::shared_ptr<const Solver>()> &makeSolver,
                   QTextStream &out, QTextStream &err)
{
    const QString upper = letters.toUpper();
    const bool twelveLetters = upper.size() == slotCount
                               && std::all_of(upper.begin(), upper.end(), [](QChar ch) { return ch >= u'A' && ch <= u'Z'; });
    if (!twelveLetters) {
        err << QStringLiteral("--best trazi tacno %1 slova od A do Z, a dobio je \"%2\".\n").arg(slotCount).arg(letters);
        return 2;
    }
    std::shared_ptr<const Solver> solver;
    try {
        solver = makeSolver();
    } catch (const WordSourceError &error) {
        err << dictionaryMessage(error) << '\n';
        if (!error.detail().empty())
            err << QString::fromStdString(error.detail()) << '\n';
        return 1;
    }
    for (const std::string_view word : solver->solve(upper.toStdString()))
        out << QLatin1String(word.data(), static_cast<qsizetype>(word.size())) << '\n';
    return 0;
}

} // namespace kodrevina
