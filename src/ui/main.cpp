#include "best_words_command.h"
#include "check_command.h"
#include "command_line.h"
#include "dictionary_location.h"
#include "game_window.h"
#include "messages.h"
#include "serbian.h"
#include "window_icon.h"

#include <QApplication>
#include <QPromise>
#include <QTimer>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace kodrevina::commandLine;

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt ends the program (qFatal) when the window system it is told of does not answer: the
// player is told so in Serbian instead, and the program ends as on any failure to start.
void windowSystemFailed(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        if (qtHandler)
            qtHandler(type, context, text);
        return;
    }
    std::fputs("Kodrevina ne moze da otvori prozor: graficko okruzenje iz promenljive DISPLAY ili WAYLAND_DISPLAY "
               "se ne odaziva.\n",
               stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// The application the command line needs, chosen from argv as QApplication's documentation
// shows: the window's for a game, a plain one for what needs no display; none for a game
// with no window system to play it in.
std::unique_ptr<QCoreApplication> createApplication(int &argc, char *argv[])
{
    switch (whereAnswered(argc, argv)) {
    case Answer::terminal:
        return std::make_unique<QCoreApplication>(argc, argv);
    case Answer::noWindowSystem:
        std::fputs("Kodrevina se igra u prozoru i trazi graficko okruzenje: nije postavljena ni promenljiva DISPLAY "
                   "ni WAYLAND_DISPLAY.\n",
                   stderr);
        return nullptr;
    case Answer::window:
        break;
    }
    qtHandler = qInstallMessageHandler(windowSystemFailed);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(qtHandler);
    return app;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("kodrevina"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KODREVINA_VERSION));
    // The application takes Qt's options out of argc and argv: what is left is the program's.
    const std::unique_ptr<QCoreApplication> app = createApplication(argc, argv);
    if (!app)
        return 1;
    kodrevina::installSerbian(*app);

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
        const int status = kodrevina::printBestWords(
            parser.value(options.best),
            [&] { return kodrevina::openDictionary(kodrevina::programFolder(), chosenDictionary); }, out, err);
        if (status == 2)
            std::fprintf(stderr, "\n%s", qPrintable(parser.helpText()));
        return status;
    }

    if (parser.isSet(options.check)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        const int status = kodrevina::printCheck(
            parser.value(options.check),
            [&] { return kodrevina::openDictionary(kodrevina::programFolder(), chosenDictionary); }, out, err);
        if (status == 2)
            std::fprintf(stderr, "\n%s", qPrintable(parser.helpText()));
        return status;
    }

    // Ties the window to its desktop entry, for the icon and the name the desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral(KODREVINA_APP_ID));

    // The words are read on a thread of their own once the window shows; it draws its first
    // game once they are in. The promise outlives the dictionary.
    QPromise<void> reading;
    std::unique_ptr<kodrevina::Dictionary> words;
    try {
        words = kodrevina::Dictionary::named(
            kodrevina::findDictionary(kodrevina::programFolder(), chosenDictionary).toStdString());
    } catch (const kodrevina::WordSourceError &error) {
        GameWindow::reportFailure(error);
        return QApplication::exec();
    }
    kodrevina::Dictionary &dictionary = *words;
    GameWindow window(std::move(words), std::make_unique<kodrevina::ClockRandom>(kodrevina::ClockRandom::seededFromClock()));
    if (const auto round = roundOfTheDay(parser, options).date)
        window.playRoundOfTheDay(*round);
    window.startUpWhen(reading.future());
    kodrevina::setWindowIconAfterFirstFrame(&window);
    window.show();
    // The reading starts as the event loop does, once the window has gone to the window
    // system: beside the window's making it held the window's map back by a third.
    QTimer::singleShot(0, &window, [&dictionary, &reading] { dictionary.read([&reading] { reading.finish(); }); });
    return QApplication::exec();
}
