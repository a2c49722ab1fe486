#include "best_words_command.h"

#include "word_source.h"

#include <QList>

namespace kodrevina {

namespace {

constexpr int letterCount = 12;

const QString usage = QStringLiteral("Upotreba: kodrevina --best SLOVA (na primer: kodrevina --best kodrevinasla)");

// "1 znak", "2 znaka", "5 znakova", "21 znak", "12 znakova".
QString characters(qsizetype n)
{
    const qsizetype lastTwo = n % 100;
    const qsizetype last = n % 10;
    if (last == 1 && lastTwo != 11)
        return QStringLiteral("%1 znak").arg(n);
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return QStringLiteral("%1 znaka").arg(n);
    return QStringLiteral("%1 znakova").arg(n);
}

bool isLetter(char32_t ch)
{
    return (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z');
}

} // namespace

std::optional<QString> bestLettersProblem(const QString &letters)
{
    // Counted in characters as the player sees them, not in UTF-16 units.
    const QList<uint> characterCodes = letters.toUcs4();
    for (qsizetype i = 0; i < characterCodes.size(); ++i) {
        const auto ch = static_cast<char32_t>(characterCodes[i]);
        if (!isLetter(ch))
            return QStringLiteral("Za --best su dozvoljena samo slova od A do Z, a \"%1\" (znak broj %2) nije slovo.\n%3")
                .arg(QString::fromUcs4(&ch, 1))
                .arg(i + 1)
                .arg(usage);
    }
    if (characterCodes.size() != letterCount)
        return QStringLiteral("Za --best treba tacno %1 slova, a \"%2\" ima %3.\n%4")
            .arg(letterCount)
            .arg(letters, characters(characterCodes.size()), usage);
    return std::nullopt;
}

BestCommandResult runBestCommand(const QString &letters, const std::function<Solver()> &makeSolver)
{
    BestCommandResult result;
    if (const auto problem = bestLettersProblem(letters)) {
        result.exitCode = BestCommandResult::badArgument;
        result.error = *problem + QLatin1Char('\n');
        return result;
    }
    try {
        const Solver solver = makeSolver();
        for (const std::string_view word : solver.solve(letters.toStdString()))
            result.output += QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())) + QLatin1Char('\n');
    } catch (const WordSourceError &error) {
        result.exitCode = BestCommandResult::cannotRead;
        result.error = QString::fromUtf8(error.what()) + QLatin1Char('\n');
    }
    return result;
}

int printBestCommand(const BestCommandResult &result, std::FILE *out, std::FILE *err)
{
    const QByteArray output = result.output.toUtf8();
    const QByteArray error = result.error.toUtf8();
    std::fwrite(output.constData(), 1, static_cast<std::size_t>(output.size()), out);
    std::fwrite(error.constData(), 1, static_cast<std::size_t>(error.size()), err);
    std::fflush(out);
    std::fflush(err);
    return result.exitCode;
}

} // namespace kodrevina
