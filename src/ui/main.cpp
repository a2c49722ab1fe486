#include "best_words_command.h"
#include "dictionary_location.h"
#include "dictionary.h"
#include "form1.h"
#include "game.h"
#include "random_source.h"
#include "run_game.h"
#include "slots.h"
#include "startup_probe.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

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

    // Every option above: describe() adds them, rawValue() reads the command line by them.
    std::vector<const QCommandLineOption *> all() const { return {&dictionary, &best, &daily, &date}; }
};

void describe(QCommandLineParser &parser, const Options &options)
{
    // -style and -platform are Qt's long options with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Kodrevina: slozite najduzu rec od dvanaest slova."));
    parser.addHelpOption();
    parser.addVersionOption();
    for (const QCommandLineOption *option : options.all())
        parser.addOption(*option);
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

// What is wrong with the program's own options that parsing them lets through: an empty
// --dictionary, or two of them, and a round of the day that cannot be. Empty when nothing is.
QString mistakeInOptions(const QCommandLineParser &parser, const Options &options)
{
    const QStringList dictionaries = parser.values(options.dictionary);
    if (dictionaries.size() > 1)
        return QStringLiteral("--dictionary je zadat vise puta.");
    if (dictionaries.size() == 1 && dictionaries.first().isEmpty())
        return QStringLiteral("--dictionary trazi ime datoteke.");
    return roundOfTheDay(parser, options).mistake;
}

// Where the command line is answered. On the terminal: help, the version, the best words
// and every mistake in it; those need no display, so the program then starts without the
// window system. In the window: a game. An option the program does not know may be one of
// Qt's (-style, -platform...): Qt is asked which, since only Qt knows its options.
enum class Answer { terminal, window, askQt };

Answer whereAnswered(const QStringList &arguments)
{
    QCommandLineParser parser;
    Options options;
    describe(parser, options);
    if (!parser.parse(arguments))
        return parser.unknownOptionNames().isEmpty() ? Answer::terminal : Answer::askQt;
    const bool terminal = parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
                          || parser.isSet(QStringLiteral("version")) || parser.isSet(options.best)
                          || !parser.positionalArguments().isEmpty() || !mistakeInOptions(parser, options).isEmpty();
    return terminal ? Answer::terminal : Answer::window;
}

QStringList textOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The value of option as the command line spells it, in bytes: QCoreApplication::arguments()
// has made text of them, and text loses the bytes of a file name that are not UTF-8. Read as
// the parser reads the arguments (one dash or two, "=" or the next argument, nothing after
// "--"); the last value counts.
QByteArray rawValue(int argc, char *argv[], const QCommandLineOption &option, const Options &options)
{
    QStringList taking;
    for (const QCommandLineOption *known : options.all()) {
        if (!known->valueName().isEmpty())
            taking << known->names();
    }
    QByteArray value;
    for (int i = 1; i < argc; ++i) {
        QByteArray name = argv[i];
        if (name == "--")
            break;
        if (!name.startsWith('-') || name == "-")
            continue;
        name.remove(0, name.startsWith("--") ? 2 : 1);
        const qsizetype equals = name.indexOf('=');
        std::optional<QByteArray> given;
        if (equals >= 0) {
            given = name.mid(equals + 1);
            name.truncate(equals);
        }
        if (!taking.contains(QString::fromLatin1(name)))
            continue;
        if (!given && i + 1 < argc)
            given = QByteArray(argv[++i]);
        if (option.names().contains(QString::fromLatin1(name)))
            value = given.value_or(QByteArray());
    }
    return value;
}

} // namespace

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

    // The dictionary is read and checked on a thread of its own while the window is built,
    // and before the window shows: a file that cannot be played with is reported, and the
    // program ends. The thread reads the first game's words first (their length is the
    // generator's first draw, taken from a copy of it); the others once the player starts
    // the round, or when a lookup needs them.
    auto random = std::make_unique<kodrevina::ClockRandom>(kodrevina::ClockRandom::seededFromClock());
    std::unique_ptr<kodrevina::Dictionary> words;
    try {
        words = kodrevina::Dictionary::open(kodrevina::findDictionary(kodrevina::programFolder(), chosenDictionary).toStdString());
    } catch (const kodrevina::WordSourceError &error) {
        Form1::reportFailure(error);
        return 1;
    }
    if (!roundOfTheDay(parser, options).date) {
        kodrevina::ClockRandom ahead = *random;
        words->readFirst(kodrevina::getRandom(ahead, kodrevina::Game::minWordLength, kodrevina::slotCount));
    }
    kodrevina::Dictionary &opening = *words;
    return kodrevina::runGame(
        std::move(words), std::move(random),
        [&opening] { return opening.makeSolver(); },
        [&opening] {
            opening.waitOpened();
            kodrevina::startupProbe::mark("dictionary opened");
        },
        roundOfTheDay(parser, options).date, [&opening] { opening.readRest(); });
}
