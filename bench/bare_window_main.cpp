// A bare Qt program showing a window with the game's controls: no dictionary, no game.
// The start-up benchmark (kodrevina-bench-startup) sets the game's whole process beside it.

#include "bare_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::unique_ptr<QWidget> window = kodrevina::bench::bareWindow();
    window->show();
    return app.exec();
}
