#include "best_words_command.h"
#include "dictionary_location.h"
#include "form1.h"
#include "opening_dictionary.h"
#include "run_game.h"
#include "startup_probe.h"
#include "word_reader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

struct Options {
    QCommandLineOption dictionary{QStringLiteral("dictionary"),
                                  QStringLiteral("Igra s ovim recnikom umesto onog koji sama nadje."),
                                  QStringLiteral("DATOTEKA")};
    QCommandLineOption best{QStringLiteral("best"),
                            QStringLiteral("Ispisuje reci koje se mogu sloziti od ovih dvanaest slova, od najduze, "
                                           "jednu u redu, i izlazi."),
                            QStringLiteral("SLOVA")};
    QCommandLineOption daily{QStringLiteral("daily"),
                             QStringLiteral("Igra dana: prva igra ima ista slova za svakog igraca s istim recnikom "
                                            "na danasnji dan.")};
    QCommandLineOption date{QStringLiteral("date"), QStringLiteral("Uz --daily: igra dana ovog datuma."),
                            QStringLiteral("GGGG-MM-DD")};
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
    parser.addOption(options.daily);
    parser.addOption(options.date);
}

// The round of the day the command line asks for: today's local date with --daily, the date
// named with --date. A --date without --daily, or naming no real day, is a mistake.
struct RoundChoice {
    std::optional<kodrevina::RoundDate> date;
    QString mistake;
};

RoundChoice roundOfTheDay(const QCommandLineParser &parser, const Options &options)
{
    if (parser.isSet(options.date) && !parser.isSet(options.daily))
        return {std::nullopt, QStringLiteral("--date ide samo uz --daily.")};
    if (!parser.isSet(options.daily))
        return {};
    if (!parser.isSet(options.date)) {
        const QDate today = QDate::currentDate();
        return {kodrevina::RoundDate{today.year(), today.month(), today.day()}, {}};
    }
    const QString text = parser.value(options.date);
    const auto date = kodrevina::parseRoundDate(text.toStdString());
    if (!date)
        return {std::nullopt, QStringLiteral("Nema takvog datuma: \"%1\" (treba GGGG-MM-DD).").arg(text)};
    return {date, {}};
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
           || !parser.positionalArguments().isEmpty() || !roundOfTheDay(parser, options).mistake.isEmpty();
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
    const RoundChoice round = roundOfTheDay(parser, options);
    if (!round.mistake.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(round.mistake), qPrintable(parser.helpText()));
        return 2;
    }

    if (parser.isSet(options.best)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return kodrevina::printBestWords(parser.value(options.best), [&] {
            const auto dictionary = kodrevina::openDictionary(kodrevina::programFolder(), parser.value(options.dictionary));
            return kodrevina::readDictionaryWords(dictionary->path());
        }, out, err);
    }

    // Ties the window to its desktop entry, for the icon and the name the desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral(KODREVINA_APP_ID));

    // The dictionary is opened and checked on another thread while the window is built, and
    // before the window shows: a file that cannot be played with is reported, and the
    // program ends.
    QByteArray file;
    try {
        file = kodrevina::findDictionary(kodrevina::programFolder(), parser.value(options.dictionary));
    } catch (const kodrevina::WordSourceError &error) {
        Form1::reportFailure(error);
        return 1;
    }
    auto words = std::make_unique<kodrevina::OpeningDictionary>(file);
    kodrevina::OpeningDictionary &opening = *words;
    const QString path = QFile::decodeName(file);
    return kodrevina::runGame(
        std::move(words), std::make_unique<kodrevina::ClockRandom>(kodrevina::ClockRandom::seededFromClock()),
        [path] { return kodrevina::readDictionaryWords(path); },
        [&opening] {
            opening.wait();
            kodrevina::startupProbe::mark("dictionary opened");
        },
        round.date);
}
