/*
 * Finds the program's icon and delays setting it until a window has begun to paint. The watcher
 * filters the window's events, queues the work at the first paint and then deletes itself.
 */
#include "window_icon.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kodrevina {

QIcon windowIcon()
{
    return QIcon::fromTheme(QStringLiteral(KODREVINA_APP_ID),
                            QIcon(QStringLiteral(":/icons/" KODREVINA_APP_ID ".svg")));
}

namespace {

class AfterFirstFrame final : public QObject {
public:
    explicit AfterFirstFrame(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed at once, because deleteLater waits for the event loop and another paint
            // before then would queue the icon twice.
            watched->removeEventFilter(this);
            // Once this paint is done and on the screen.
            QTimer::singleShot(0, qApp, [] { QApplication::setWindowIcon(windowIcon()); });
            deleteLater();
        }
        return false;
    }
};

} // namespace

void setWindowIconAfterFirstFrame(QWidget *window) { new AfterFirstFrame(window); }

} // namespace kodrevina
