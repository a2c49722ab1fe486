#include "command_line.h"

#include "messages.h"

#include <QDate>
#include <QFile>

namespace kodrevina::commandLine {

namespace {

// Qt's options, as QGuiApplication, QApplication and the X11 platform read them: those
// that take a value, then those that do not.
const char *const qtOptionsWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                          "qwindowgeometry", "geometry", "qwindowicon", "icon",
                                          "qwindowtitle", "title", "session", "style", "stylesheet",
                                          "qmljsdebugger", "display", "name", "visual"};
const char *const qtFlags[] = {"reverse", "nograb", "dograb", "widgetcount", "testability", "sync"};

QCommandLineOption hidden(QCommandLineOption option)
{
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

QString givenTwice(const QCommandLineOption &option)
{
    return QStringLiteral("--%1 je zadat vise puta.").arg(option.names().first());
}

} // namespace

void describe(QCommandLineParser &parser, const Options &options)
{
    // -style and -platform are Qt's long options with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Kodrevina: slozite najduzu rec od dvanaest slova."));
    parser.addHelpOption();
    parser.addVersionOption();
    for (const QCommandLineOption *option : {&options.dictionary, &options.best, &options.daily, &options.date})
        parser.addOption(*option);
    for (const char *name : qtOptionsWithValue)
        parser.addOption(hidden(QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("value"))));
    for (const char *name : qtFlags)
        parser.addOption(hidden(QCommandLineOption(QString::fromLatin1(name), QStringLiteral("-"))));
}

Answer whereAnswered(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    if (!parser.parse(arguments))
        return Answer::terminal;
    if (parser.isSet(QStringLiteral("help-all")))
        return Answer::helpWithQtOptions;
    const bool terminal = parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"))
                          || parser.isSet(options.best) || !mistakeInOptions(parser, options).isEmpty();
    return terminal ? Answer::terminal : Answer::window;
}

RoundChoice roundOfTheDay(const QCommandLineParser &parser, const Options &options)
{
    if (parser.isSet(options.date) && !parser.isSet(options.daily))
        return {std::nullopt, QStringLiteral("--date ide samo uz --daily.")};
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
    for (const QCommandLineOption *option : {&options.dictionary, &options.best, &options.date}) {
        if (parser.values(*option).size() > 1)
            return givenTwice(*option);
    }
    if (parser.isSet(options.dictionary) && parser.value(options.dictionary).isEmpty())
        return QStringLiteral("--dictionary trazi ime datoteke.");
    return roundOfTheDay(parser, options).mistake;
}

QByteArray bytesOf(const QCommandLineOption &option, const QString &value, int argc, char *argv[])
{
    const auto names = [&option](const char *dashes, const char *tail) {
        QList<QByteArray> result;
        for (const QString &name : option.names())
            result << dashes + name.toLatin1() + tail;
        return result;
    };
    const QList<QByteArray> alone = names("-", "") + names("--", "");
    const QList<QByteArray> joined = names("-", "=") + names("--", "=");
    for (int i = argc - 1; i > 0; --i) {
        const QByteArray argument(argv[i]);
        if (alone.contains(QByteArray(argv[i - 1])) && QFile::decodeName(argument) == value)
            return argument;
        for (const QByteArray &prefix : joined) {
            if (argument.startsWith(prefix) && QFile::decodeName(argument.mid(prefix.size())) == value)
                return argument.mid(prefix.size());
        }
    }
    return QFile::encodeName(value);
}

} // namespace kodrevina::commandLine
