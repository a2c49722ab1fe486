#include "accessible_label.h"
#include "dictionary_location.h"
#include "form1.h"
#include "startup_probe.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kodrevina::startupProbe::mark("application");
    QApplication::setApplicationName(QStringLiteral("kodrevina"));
    QApplication::setApplicationVersion(QStringLiteral(KODREVINA_VERSION));
    // Ties the window to its desktop entry, for the icon and the name the desktop shows.
    QApplication::setDesktopFileName(QStringLiteral(KODREVINA_APP_ID));
    kodrevina::installAccessibility();

    // The dictionary is checked before the window exists: a file that cannot be played
    // with is reported, and the program ends.
    std::unique_ptr<kodrevina::SqlDictionary> conn;
    try {
        conn = kodrevina::openDictionary(QCoreApplication::applicationDirPath());
        kodrevina::startupProbe::mark("dictionary opened");
    } catch (const kodrevina::WordSourceError &error) {
        Form1::reportFailure(error);
        return 1;
    }

    Form1 form(std::move(conn), std::make_unique<kodrevina::ClockRandom>());
    kodrevina::startupProbe::mark("window built");
    form.startUp();
    kodrevina::startupProbe::mark("game drawn");
    // With kodrevina.startup on, logs when the frame showing the first game is painted.
    kodrevina::startupProbe::watch(&form);
    return app.exec();
}
