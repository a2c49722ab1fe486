/*
 * Registers the options with a QCommandLineParser, decides from argv and the environment whether
 * the command line is answered on the terminal or in a window, and catches mistakes the parser
 * accepts. The parser goes through describe() and a parse before mistakeInOptions() or
 * roundOfTheDay() reads it. mistakeInOptions() ends by asking roundOfTheDay(), so the rules for
 * dates stand in one place. bytesOf() goes back to argv for the raw bytes behind a value already
 * parsed as text.
 */
#include "command_line.h"

#include "messages.h"

#include <QDate>
#include <QFile>

namespace kodrevina::commandLine {

namespace {

// Qt's options, as QGuiApplication, QApplication and the X11 platform read them, with the
// value they take (none for a flag): the window's application takes them out of the command
// line. Qt's own help for them is partly in English, so --help-all describes them here.
// Not -visual: the X11 platform crashes on an id the display lacks, so the option is
// left to the parser to refuse as unknown, before any platform sees it.
struct QtOption {
    const char *name;
    // Null for a flag. describe() turns that into an empty value name, by which the parser knows
    // that no value follows.
    const char *value;
    const char *description;
};
const QtOption qtOptions[] = {
    {"platform", "PRIKLJUCAK[:OPCIJE]",
     "Prikljucak platforme (QPA), na primer xcb ili wayland; opcije svakog prikljucka opisuje dokumentacija "
     "klase QGuiApplication."},
    {"platformpluginpath", "PUTANJA", "Putanja do prikljucaka platforme."},
    {"platformtheme", "TEMA", "Tema platforme."},
    {"plugin", "PRIKLJUCAK", "Dodatni prikljucci koje treba ucitati; moze se zadati vise puta."},
    {"qwindowgeometry", "GEOMETRIJA", "Polozaj i velicina glavnog prozora, zapisani kao u X11, na primer 100x100+50+50."},
    {"geometry", "GEOMETRIJA", "Isto sto i --qwindowgeometry."},
    {"qwindowicon", "IKONA", "Podrazumevana ikona prozora."},
    {"icon", "IKONA", "Isto sto i --qwindowicon."},
    {"qwindowtitle", "NASLOV", "Naslov prvog prozora."},
    {"title", "NASLOV", "Isto sto i --qwindowtitle."},
    {"session", "SESIJA", "Vraca program iz ranije sesije."},
    {"style", "STIL", "Stil elemenata prozora, na primer Fusion."},
    {"stylesheet", "DATOTEKA", "Izgled elemenata prozora iz ove datoteke (Qt style sheet)."},
    {"qmljsdebugger", "VREDNOST", "Ukljucuje debager za QML i JavaScript na zadatom portu (port:1234[,block])."},
    {"display", "EKRAN", "Ime ekrana; ima prednost nad $DISPLAY."},
    {"name", "IME", "Ime primerka prema ICCCM 4.1.2.5."},
    {"reverse", nullptr, "Postavlja smer rasporeda zdesna nalevo, Qt::RightToLeft (za otklanjanje gresaka)."},
    {"nograb", nullptr, "Iskljucuje hvatanje misa (korisno u debageru)."},
    {"dograb", nullptr, "Uvek hvata mis (i kad radi u debageru)."},
    {"widgetcount", nullptr, "Na kraju ispisuje koliko je elemenata prozora napravljeno, a koliko ih je ostalo."},
    {"testability", nullptr, "Ucitava prikljucak za automatsko testiranje."},
    {"sync", nullptr, "Radi s X serverom sinhrono (za otklanjanje gresaka)."},
};

} // namespace

void describe(QCommandLineParser &parser, const Options &options, bool withQtOptions)
{
    // -style and -platform are Qt's long options with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Kodrevina: slozite najduzu rec od dvanaest slova."));
    parser.addHelpOption();
    parser.addVersionOption();
    // --help lists the options in the order they are added. The list holds pointers, so the
    // options are not copied on the way to addOption().
    for (const QCommandLineOption *option : {&options.dictionary, &options.best, &options.check, &options.daily, &options.date})
        parser.addOption(*option);
    for (const QtOption &qt : qtOptions) {
        // The value name decides how the next argument is read: in "-platform xcb", xcb is the
        // value of platform. Declared as a flag, platform would leave xcb as a positional
        // argument, which mistakeInOptions() refuses.
        QCommandLineOption option(QString::fromLatin1(qt.name), QString::fromLatin1(qt.description),
                                  qt.value ? QString::fromLatin1(qt.value) : QString());
        // A hidden option is still parsed; it is just left out of the help text.
        if (!withQtOptions)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

Answer whereAnswered(int argc, char *argv[])
{
    QStringList arguments;
    // Starts at 0 because parse() takes the first entry for the program's name and skips it.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    // parse() reports an error by returning false, where process() would print it and exit, and
    // would need an application object.
    if (!parser.parse(arguments))
        return Answer::terminal;
    const bool terminal = parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
                          || parser.isSet(QStringLiteral("version"))
                          || parser.isSet(options.best) || parser.isSet(options.check)
                          || !mistakeInOptions(parser, options).isEmpty();
    if (terminal)
        return Answer::terminal;
    // A variable set to an empty string counts as not set: DISPLAY= alone names no window system.
    const auto set = [](const char *variable) { return !qEnvironmentVariableIsEmpty(variable); };
    const bool named = parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display"))
                       || set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
    return named ? Answer::window : Answer::noWindowSystem;
}

RoundChoice roundOfTheDay(const QCommandLineParser &parser, const Options &options)
{
    // Comes before the test for --daily alone, which would otherwise return an empty choice and
    // silently ignore the date.
    if (parser.isSet(options.date) && !parser.isSet(options.daily))
        return {std::nullopt, QStringLiteral("--date ide samo uz --daily.")};
    // Neither a date nor a mistake: an ordinary game.
    if (!parser.isSet(options.daily))
        return {};
    if (!parser.isSet(options.date)) {
        const QDate today = QDate::currentDate();
        return {RoundDate{today.year(), today.month(), today.day()}, {}};
    }
    const QString text = parser.value(options.date);
    const auto date = parseRoundDate(text.toStdString());
    if (!date)
        return {std::nullopt, QStringLiteral("Nema takvog datuma: \"%1\" (treba GGGG-MM-DD).").arg(escaped(text))};
    return {date, {}};
}

QString mistakeInOptions(const QCommandLineParser &parser, const Options &options)
{
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("Visak argumenata: %1").arg(escaped(parser.positionalArguments().join(QLatin1Char(' '))));
    // --daily is not in the list: as a flag it has no values to count, and repeating it changes
    // nothing.
    for (const QCommandLineOption *option : {&options.dictionary, &options.best, &options.check, &options.date}) {
        if (parser.values(*option).size() > 1)
            return QStringLiteral("--%1 je zadat vise puta.").arg(option->names().first());
    }
    if (parser.isSet(options.best) && parser.isSet(options.check))
        return QStringLiteral("--best i --check ne idu zajedno.");
    // "--dictionary=" parses with an empty value. findDictionary() takes an empty name for no
    // choice, so it would search the usual places instead of reporting the mistake.
    if (parser.isSet(options.dictionary) && parser.value(options.dictionary).isEmpty())
        return QStringLiteral("--dictionary trazi ime datoteke.");
    return roundOfTheDay(parser, options).mistake;
}

// Compares decoded arguments with the value, since bytes lost in decoding cannot be recovered from
// the text.
QByteArray bytesOf(const QCommandLineOption &option, const QString &value, int argc, char *argv[])
{
    const auto names = [&option](const char *dashes, const char *tail) {
        QList<QByteArray> result;
        for (const QString &name : option.names())
            result << dashes + name.toLatin1() + tail;
        return result;
    };
    // One dash and two are both matched, as describe() makes the parser read both as long options.
    const QList<QByteArray> alone = names("-", "") + names("--", "");
    const QList<QByteArray> joined = names("-", "=") + names("--", "=");
    // Runs from the end, since the parser's value() gives the last value of a repeated option.
    // Stops before argv[0], the program's name.
    for (int i = argc - 1; i > 0; --i) {
        const QByteArray argument(argv[i]);
        if (alone.contains(QByteArray(argv[i - 1])) && QFile::decodeName(argument) == value)
            return argument;
        for (const QByteArray &prefix : joined) {
            // For "--dictionary=a.mdb" the prefix "--dictionary=" is 13 bytes long, so mid(13)
            // leaves "a.mdb".
            if (argument.startsWith(prefix) && QFile::decodeName(argument.mid(prefix.size())) == value)
                return argument.mid(prefix.size());
        }
    }
    // No argument matched, so the text is encoded again; bytes that decoding lost stay lost here.
    return QFile::encodeName(value);
}

} // namespace kodrevina::commandLine
