#include "companion_window.h"

#include "widget_style.h"

#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

void openBeside(QWidget *companion, const QWidget *gameWindow)
{
    const QRect game = gameWindow->frameGeometry();
    const QScreen *screen = gameWindow->screen();
    const QSize size = companion->size();
    const QRect room = screen ? screen->availableGeometry() : QRect(game.topLeft(), size * 4);
    // Pixels between the game's window and the one beside it.
    constexpr int gap = 10;
    QPoint at(game.right() + gap, game.top());
    if (at.x() + size.width() > room.right())
        at.setX(game.left() - gap - size.width());
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
    companion->move(at);
    companion->show();
    companion->raise();
    companion->activateWindow();
}

void setUpCompanion(QWidget *companion, const QString &objectName, const QString &title)
{
    companion->setObjectName(objectName);
    companion->setWindowTitle(title);
    companion->setAttribute(Qt::WA_DeleteOnClose, false);
    kodrevina::style::fillBackground(companion, kodrevina::style::windowBack);
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), companion);
    close->setContext(Qt::WindowShortcut);
    QObject::connect(close, &QShortcut::activated, companion, &QWidget::close);
}
