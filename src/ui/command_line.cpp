#include "command_line.h"

#include <QDate>

namespace kodrevina::commandLine {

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
        return {std::nullopt, QStringLiteral("Nema takvog datuma: \"%1\" (treba GGGG-MM-DD).").arg(text)};
    return {date, {}};
}

QString mistakeInOptions(const QCommandLineParser &parser, const Options &options)
{
    const QStringList dictionaries = parser.values(options.dictionary);
    if (dictionaries.size() > 1)
        return QStringLiteral("--dictionary je zadat vise puta.");
    if (dictionaries.size() == 1 && dictionaries.first().isEmpty())
        return QStringLiteral("--dictionary trazi ime datoteke.");
    return roundOfTheDay(parser, options).mistake;
}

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

} // namespace kodrevina::commandLine
