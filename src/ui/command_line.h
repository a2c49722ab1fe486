#pragma once

// The program's command line: its options, Qt's that it lets through, and its mistakes.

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
    QCommandLineOption check{QStringLiteral("check"),
                             QStringLiteral("Ispisuje da li je REC rec iz recnika, a ako nije, sta recnik zna o njoj "
                                            "(oblik koje reci, ime), i izlazi: 0 jeste rec, 1 nije, 3 recnik ne moze "
                                            "da se procita."),
                             QStringLiteral("REC")};
    QCommandLineOption daily{QStringLiteral("daily"),
                             QStringLiteral("Igra dana: prva igra ima ista slova za svakog igraca s istim recnikom "
                                            "na danasnji dan.")};
    QCommandLineOption date{QStringLiteral("date"), QStringLiteral("Uz --daily: igra dana ovog datuma."),
                            QStringLiteral("GGGG-MM-DD")};
};

// The program's options, the help and the version, and Qt's own options of the window
// application and of its X11 platform, let through and shown only withQtOptions (--help-all).
void describe(QCommandLineParser &parser, const Options &options, bool withQtOptions = false);

// Where the command line is answered, read before any application exists: help, the
// version, the best words, a word checked and a wrong command line on the terminal; a game in a window, if a
// window system is named (-platform, -display, QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY).
enum class Answer { terminal, window, noWindowSystem };
Answer whereAnswered(int argc, char *argv[]);

// The round of the day the command line asks for: today's local date with --daily, the date
// named with --date. A --date without --daily, or naming no real day, is a mistake.
struct RoundChoice {
    std::optional<RoundDate> date;
    QString mistake;
};
RoundChoice roundOfTheDay(const QCommandLineParser &parser, const Options &options);

// What parsing lets through: an argument too many, an empty --dictionary, a value given
// twice, --best with --check, a round of the day that cannot be. Empty when nothing is; values come escaped.
QString mistakeInOptions(const QCommandLineParser &parser, const Options &options);

// The bytes of argv (as Qt left it) that the option's text value came from: text loses the
// bytes of a file name that are no UTF-8.
QByteArray bytesOf(const QCommandLineOption &option, const QString &value, int argc, char *argv[]);

} // namespace kodrevina::commandLine
