#include "dictionary_location.h"
#include "form1.h"
#include "run_game.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kodrevina"));
    QApplication::setApplicationVersion(QStringLiteral(KODREVINA_VERSION));
    // Ties the window to its desktop entry, for the icon and the name the desktop shows.
    QApplication::setDesktopFileName(QStringLiteral(KODREVINA_APP_ID));

    // The dictionary is checked before the window exists: a file that cannot be played
    // with is reported, and the program ends.
    std::unique_ptr<kodrevina::SqlDictionary> conn;
    try {
        conn = kodrevina::openDictionary(QCoreApplication::applicationDirPath());
    } catch (const kodrevina::WordSourceError &error) {
        Form1::reportFailure(error);
        return 1;
    }
    return kodrevina::runGame(std::move(conn),
                              std::make_unique<kodrevina::ClockRandom>(kodrevina::ClockRandom::seededFromClock()));
}
