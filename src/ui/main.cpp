#include "best_words_command.h"
#include "dictionary_location.h"
#include "form1.h"
#include "run_game.h"
#include "startup_probe.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct Options {
    QCommandLineOption dictionary{QStringLiteral("dictionary"),
                                  QStringLiteral("Igra s ovim recnikom umesto onog koji sama nadje."),
                                  QStringLiteral("DATOTEKA")};
    QCommandLineOption best{QStringLiteral("best"),
                            QStringLiteral("Ispisuje reci koje se mogu sloziti od ovih dvanaest slova, od najduze, "
                                           "jednu u redu, i izlazi."),
                            QStringLiteral("SLOVA")};
};

void describe(QCommandLineParser &parser, const Options &options)
{
    // -style and -platform are Qt's long options with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Kodrevina: slozite najduzu rec od dvanaest slova."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(options.dictionary);
    parser.addOption(options.best);
}

// Whether the command line is answered on the terminal rather than in the window: help, the
// version, the best words and every mistake in it. Those need no display, so the program
// then starts without the window system. Options of Qt's own (-platform, -style...) are
// left for the window's application, which takes them out of the arguments.
bool answeredOnTerminal(int argc, char *argv[])
{
    static const QStringList qtOptions = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("reverse"), QStringLiteral("session"),
        QStringLiteral("display"), QStringLiteral("style"), QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"), QStringLiteral("geometry"), QStringLiteral("title"),
        QStringLiteral("name"), QStringLiteral("visual"), QStringLiteral("ncols"), QStringLiteral("cmap"),
        QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync")};
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    Options options;
    describe(parser, options);
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return unknown.isEmpty()
               || std::any_of(unknown.begin(), unknown.end(), [](const QString &name) { return !qtOptions.contains(name); });
    }
    return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")) || parser.isSet(options.best)
           || !parser.positionalArguments().isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("kodrevina"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KODREVINA_VERSION));
    const bool terminal = answeredOnTerminal(argc, argv);
    const std::unique_ptr<QCoreApplication> app =
        terminal ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    kodrevina::startupProbe::mark("application");

    QCommandLineParser parser;
    Options options;
    describe(parser, options);
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(parser.errorText()), qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(QStringLiteral("Visak argumenata: %1")
                                                        .arg(parser.positionalArguments().join(QLatin1Char(' ')))),
                     qPrintable(parser.helpText()));
        return 2;
    }

    if (parser.isSet(options.best)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return kodrevina::printBestWords(parser.value(options.best), [&] {
            const auto dictionary = kodrevina::openDictionary(kodrevina::programFolder(), parser.value(options.dictionary));
            return dictionary->makeSolver();
        }, out, err);
    }

    // Ties the window to its desktop entry, for the icon and the name the desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral(KODREVINA_APP_ID));

    // The dictionary is read and checked on a thread of its own while the window is built,
    // and before the window shows: a file that cannot be played with is reported, and the
    // program ends. The thread goes on to read the words, those of the first draw first.
    std::unique_ptr<kodrevina::Dictionary> words;
    try {
        words = kodrevina::Dictionary::open(
            kodrevina::findDictionary(kodrevina::programFolder(), parser.value(options.dictionary)).toStdString());
    } catch (const kodrevina::WordSourceError &error) {
        Form1::reportFailure(error);
        return 1;
    }
    kodrevina::Dictionary &opening = *words;
    return kodrevina::runGame(
        std::move(words), std::make_unique<kodrevina::ClockRandom>(kodrevina::ClockRandom::seededFromClock()),
        [&opening] { return opening.makeSolver(); },
        [&opening] {
            opening.waitOpened();
            kodrevina::startupProbe::mark("dictionary opened");
        });
}
