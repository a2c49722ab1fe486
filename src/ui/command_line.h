#pragma once

// The program's command line: its options, the mistakes in them, and where it is answered
// (on the terminal, or in the window).

#include "round_of_the_day.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kodrevina::commandLine {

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

void describe(QCommandLineParser &parser, const Options &options);

// The round of the day the command line asks for: today's local date with --daily, the date
// named with --date. A --date without --daily, or naming no real day, is a mistake.
struct RoundChoice {
    std::optional<RoundDate> date;
    QString mistake;
};
RoundChoice roundOfTheDay(const QCommandLineParser &parser, const Options &options);

// What is wrong with the program's own options that parsing them lets through: an empty
// --dictionary, or two of them, and a round of the day that cannot be. Empty when nothing is.
QString mistakeInOptions(const QCommandLineParser &parser, const Options &options);

// Where the command line is answered. On the terminal: help, the version, the best words
// and every mistake in it; those need no display, so the program then starts without the
// window system. In the window: a game. An option the program does not know may be one of
// Qt's (-style, -platform...): Qt is asked which, since only Qt knows its options.
enum class Answer { terminal, window, askQt };
Answer whereAnswered(const QStringList &arguments);

QStringList textOf(int argc, char *argv[]);

// The value of option as the command line spells it, in bytes: QCoreApplication::arguments()
// has made text of them, and text loses the bytes of a file name that are not UTF-8. Read as
// the parser reads the arguments (one dash or two, "=" or the next argument, nothing after
// "--"); the last value counts.
QByteArray rawValue(int argc, char *argv[], const QCommandLineOption &option, const Options &options);

} // namespace kodrevina::commandLine
