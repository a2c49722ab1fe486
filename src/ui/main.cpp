#include "best_words_command.h"
#include "command_line.h"
#include "dictionary_location.h"
#include "form1.h"
#include "run_game.h"
#include "startup_probe.h"
#include "window_icon.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace kodrevina::commandLine;

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("kodrevina"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KODREVINA_VERSION));
    // The arguments the program reads: argv, or what is left of it once Qt took its options.
    int count = argc;
    char **arguments = argv;
    std::vector<char *> left;
    Answer answer = whereAnswered(textOf(argc, argv));
    if (answer == Answer::askQt) {
        // Qt's window application takes its options out of the arguments it is given: one on
        // the offscreen platform, which needs no display, is given a copy and ended again.
        // Then the rest is the program's alone.
        static char platformOption[] = "-platform";
        static char offscreen[] = "offscreen";
        left.assign(argv, argv + argc);
        left.insert(left.end(), {platformOption, offscreen, nullptr});
        count = argc + 2;
        arguments = left.data();
        {
            const QApplication qt(count, arguments);
        }
        answer = whereAnswered(textOf(count, arguments)) == Answer::window ? Answer::window : Answer::terminal;
        if (answer == Answer::window) {
            // The window's own application takes Qt's options again.
            count = argc;
            arguments = argv;
        }
    }
    const bool terminal = answer == Answer::terminal;
    // The help with Qt's options lists those of the window's application, which needs a
    // window system: the offscreen one, so that no display is needed.
    const bool helpAll = terminal && [&] {
        QCommandLineParser parser;
        Options options;
        describe(parser, options);
        parser.parse(textOf(count, arguments));
        return parser.isSet(QStringLiteral("help-all"));
    }();
    if (helpAll)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app = terminal && !helpAll
                                                      ? std::make_unique<QCoreApplication>(count, arguments)
                                                      : std::make_unique<QApplication>(count, arguments);
    kodrevina::startupProbe::mark("application");

    QCommandLineParser parser;
    Options options;
    describe(parser, options);
    const auto usageError = [&parser](const QString &message) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
        return 2;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("help-all")))
        parser.process(*app); // shows the help with Qt's options and exits
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Visak argumenata: %1").arg(parser.positionalArguments().join(QLatin1Char(' '))));
    if (const QString mistake = mistakeInOptions(parser, options); !mistake.isEmpty())
        return usageError(mistake);
    // The application took its own options out of argv, which now matches its arguments.
    const QByteArray chosenDictionary = rawValue(count, arguments, options.dictionary, options);

    if (parser.isSet(options.best)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        const int status = kodrevina::printBestWords(parser.value(options.best), [&] {
            const auto dictionary = kodrevina::openDictionary(kodrevina::programFolder(), chosenDictionary);
            return dictionary->makeSolver();
        }, out, err);
        if (status == 2)
            std::fprintf(stderr, "\n%s", qPrintable(parser.helpText()));
        return status;
    }

    // Ties the window to its desktop entry, for the icon and the name the desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral(KODREVINA_APP_ID));
    QGuiApplication::setWindowIcon(kodrevina::windowIcon());

    return kodrevina::runGame(chosenDictionary, roundOfTheDay(parser, options).date);
}
