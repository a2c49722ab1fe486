#include "best_words_command.h"
#include "check_command.h"
#include "command_line.h"
#include "dictionary_location.h"
#include "game_window.h"
#include "messages.h"
#include "serbian.h"
#include "window_icon.h"

#include <QApplication>
#include <QStringList>
#include <QPromise>
#include <QTimer>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace kodrevina::commandLine;

namespace {

QtMessageHandler qtHandler = nullptr;
QtMessageHandler defaultHandler = nullptr;

// Every log line on the terminal escaped, as every text from outside is: what Qt says on
// its own (a style or a plugin it cannot load, a path it was given), in its English, is
// marked as Qt's; the program's own lines keep their category.
void logged(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        if (defaultHandler)
            defaultHandler(type, context, text);
        std::abort();
    }
    const QLatin1String category(context.category ? context.category : "");
    const QString lead = category.startsWith(QLatin1String("kodrevina")) ? category + QLatin1String(": ") : QStringLiteral("Qt: ");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = kodrevina::escaped(line.replace(QLatin1Char('\t'), QLatin1String("    ")));
    std::fprintf(stderr, "%s\n", qPrintable(lead + lines.join(QLatin1Char('\n'))));
}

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

// Prints text on standard output; a text not all written (a full disk, a closed pipe) is
// the program's failure.
int printed(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) == static_cast<std::size_t>(bytes.size())
        && std::fflush(stdout) == 0)
        return 0;
    const int error = errno;
    std::fprintf(stderr, "Tekst nije ispisan: izlaz ne prima vise (%s).\n", qPrintable(kodrevina::systemReason(error)));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    defaultHandler = qInstallMessageHandler(logged);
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
        return printed(parser.helpText());
    if (parser.isSet(QStringLiteral("help-all"))) {
        QCommandLineParser withQt;
        describe(withQt, options, true);
        return printed(withQt.helpText());
    }
    if (parser.isSet(QStringLiteral("version")))
        return printed(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                       + QLatin1Char('\n'));
    if (const QString mistake = mistakeInOptions(parser, options); !mistake.isEmpty())
        return usageError(mistake);
    const QByteArray chosenDictionary =
        parser.isSet(options.dictionary) ? bytesOf(options.dictionary, parser.value(options.dictionary), argc, argv)
                                         : QByteArray();

    // A command answered on the terminal from the dictionary; the help text follows a wrong
    // argument.
    const auto answered = [&](auto command, const QCommandLineOption &option) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        const int status = command(
            parser.value(option), [&] { return kodrevina::openDictionary(kodrevina::programFolder(), chosenDictionary); }, out, err);
        if (status == 2)
            std::fprintf(stderr, "\n%s", qPrintable(parser.helpText()));
        return status;
    };
    if (parser.isSet(options.best))
        return answered(kodrevina::printBestWords, options.best);
    if (parser.isSet(options.check))
        return answered(kodrevina::printCheck, options.check);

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
