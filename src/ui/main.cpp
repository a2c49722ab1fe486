#include "best_words_command.h"
#include "command_line.h"
#include "dictionary_location.h"
#include "dictionary.h"
#include "form1.h"
#include "game.h"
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
// help, the version, the best words and a wrong command line need no display. The help with
// Qt's options lists the window application's, made on the offscreen platform.
std::unique_ptr<QCoreApplication> createApplication(int &argc, char *argv[])
{
    switch (whereAnswered(argc, argv)) {
    case Answer::terminal: return std::make_unique<QCoreApplication>(argc, argv);
    case Answer::helpWithQtOptions: qputenv("QT_QPA_PLATFORM", "offscreen"); break;
    case Answer::window: break;
    }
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
    if (parser.isSet(QStringLiteral("help-all")))
        parser.process(*app); // shows the help with Qt's options and exits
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

    // The dictionary is read and checked on a thread of its own while the window is built,
    // and before the window shows: a file that cannot be played with is reported, and the
    // program ends. The thread reads the first game's words first (their length is the
    // generator's first draw, taken from a copy of it), unless the file bears the writer's
    // seal, whose rows give the draw its word; the others once the player starts the round,
    // or when a lookup needs them.
    auto random = std::make_unique<kodrevina::ClockRandom>(kodrevina::ClockRandom::seededFromClock());
    std::unique_ptr<kodrevina::Dictionary> words;
    try {
        words = kodrevina::Dictionary::open(kodrevina::findDictionary(kodrevina::programFolder(), chosenDictionary).toStdString());
    } catch (const kodrevina::WordSourceError &error) {
        Form1::reportFailure(error);
        return 1;
    }
    const std::optional<kodrevina::RoundDate> round = roundOfTheDay(parser, options).date;
    if (round) {
        kodrevina::SplitMix64 ahead(kodrevina::roundSeed(*round));
        words->readFirst(kodrevina::Game::lengthOfNextGame(ahead));
    } else {
        kodrevina::ClockRandom ahead = *random;
        words->readFirst(kodrevina::Game::lengthOfNextGame(ahead));
    }
    kodrevina::Dictionary &opening = *words;
    return kodrevina::runGame(
        std::move(words), std::move(random),
        [&opening] { return opening.makeSolver(); },
        [&opening] {
            opening.waitOpened();
            kodrevina::startupProbe::mark("dictionary opened");
        },
        round, [&opening] { opening.readRest(); });
}
