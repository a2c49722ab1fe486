#pragma once

// The program's command line: its options, Qt's that it lets through, and the mistakes that
// parsing them lets through.

#include "round_of_the_day.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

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
};

// The program's options, the help and the version, and Qt's own options of the window
// application and of its X11 platform, shown only withQtOptions (for --help-all): the
// window's application takes Qt's out of the command line, and one the platform does not
// take (-display on Wayland) is let through rather than refused.
void describe(QCommandLineParser &parser, const Options &options, bool withQtOptions = false);

// What the command line asks for, read before any application exists, so that the program
// makes the one it needs: the window's only for a game. Help, the version, the best words
// and a wrong command line are answered on the terminal, with no window system. A game
// with no window system named (no -platform or -display, and none of QT_QPA_PLATFORM,
// DISPLAY and WAYLAND_DISPLAY) has none to be played in.
enum class Answer { terminal, window, noWindowSystem };
Answer whereAnswered(int argc, char *argv[]);

// The round of the day the command line asks for: today's local date with --daily, the date
// named with --date. A --date without --daily, or naming no real day, is a mistake.
struct RoundChoice {
    std::optional<RoundDate> date;
    QString mistake;
};
RoundChoice roundOfTheDay(const QCommandLineParser &parser, const Options &options);

// What is wrong with the program's own options that parsing them lets through: an argument
// too many, an empty --dictionary, a value given twice, and a round of the day that cannot
// be. Empty when nothing is; names and values come escaped, as a terminal may show them.
QString mistakeInOptions(const QCommandLineParser &parser, const Options &options);

// The bytes of argv that the command line's text value came from: arguments() made text of
// them, and text loses the bytes of a file name that are no UTF-8. argv is the one the
// application was made with, which holds what Qt left of it.
QByteArray bytesOf(const QCommandLineOption &option, const QString &value, int argc, char *argv[]);

} // namespace kodrevina::commandLine
