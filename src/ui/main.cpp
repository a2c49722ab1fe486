#include "best_words_command.h"
#include "command_line.h"
#include "dictionary_location.h"
#include "game_window.h"
#include "messages.h"
#include "run_game.h"
#include "serbian.h"
#include "startup_probe.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

using namespace kodrevina::commandLine;

namespace {

// The application the command line needs, chosen from argv as QApplication's documentation
// shows: the window's for a game, a plain one for what is answered on the terminal, so that
// help, the version, the best words and a wrong command line need no display.
std::unique_ptr<QCoreApplication> createApplication(int &argc, char *argv[])
{
    if (whereAnswered(argc, argv) == Answer::terminal)
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("kodrevina"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KODREVINA_VERSION));
    // The application takes Qt's options out of argc and argv: what is left is the program's.
    const std::unique_ptr<QCoreApplication> app = createApplication(argc, argv);
    kodrevina::installSerbian(*app);
    kodrevina::startupProbe::mark("application");

    QCommandLineParser parser;
    Options options;
    describe(parser, options);
    const auto usageError = [&parser](const QString &message) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
        return 2;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(kodrevina::escaped(parser.errorText()));
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("help-all"))) {
        QCommandLineParser withQt;
        describe(withQt, options, true);
        std::fputs(qPrintable(withQt.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (const QString mistake = mistakeInOptions(parser, options); !mistake.isEmpty())
        return usageError(mistake);
    const QByteArray chosenDictionary =
        parser.isSet(options.dictionary) ? bytesOf(options.dictionary, parser.value(options.dictionary), argc, argv)
                                         : QByteArray();

    if (parser.isSet(options.best)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        const auto openWords = [&]() -> std::unique_ptr<kodrevina::WordSource> {
            return kodrevina::openDictionary(kodrevina::programFolder(), chosenDictionary);
        };
        const int status = kodrevina::printBestWords(parser.value(options.best), openWords, out, err);
        if (status == 2)
            std::fprintf(stderr, "\n%s", qPrintable(parser.helpText()));
        return status;
    }

    // Ties the window to its desktop entry, for the icon and the name the desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral(KODREVINA_APP_ID));

    return kodrevina::runGame(chosenDictionary, roundOfTheDay(parser, options).date);
}
