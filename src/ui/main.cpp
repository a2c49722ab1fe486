#include "accessible_label.h"
#include "form1.h"
#include "startup.h"

#include <QApplication>
#include <QMessageBox>

#include <iostream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kodrevina"));
    QApplication::setApplicationVersion(QStringLiteral(KODREVINA_VERSION));
    // Ties the window to its desktop entry, for the icon and the name the desktop shows.
    QApplication::setDesktopFileName(QStringLiteral(KODREVINA_APP_ID));
    kodrevina::installAccessibility();

    // The dictionary is checked before the window exists: a file that cannot be played
    // with is reported, and the program ends.
    QString problem;
    auto conn = kodrevina::openDictionary(QCoreApplication::applicationDirPath(), &problem);
    if (!conn) {
        std::cerr << problem.toStdString() << '\n';
        QMessageBox::critical(nullptr, QStringLiteral("Kodrevina - Demo"), problem);
        return 1;
    }

    Form1 form(std::move(conn), std::make_unique<kodrevina::ClockRandom>());
    form.startUp();
    return app.exec();
}
