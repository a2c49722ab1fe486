#include "companion_window.h"

#include "widget_style.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace {

// Gives the focus back, when a companion window closes, to the window it was opened from
// (the game's, or the best words' for the rules opened from them), where that window's
// focus stays; otherwise the focus would be nowhere until the player clicked.
class ReturnFocus final : public QObject {
public:
    ReturnFocus(QWidget *companion, const QWidget *gameWindow) : QObject(companion), gameWindow_(gameWindow)
    {
        setObjectName(QString::fromLatin1(name));
        companion->installEventFilter(this);
    }

    static constexpr const char *name = "returnFocus";

    void openedFrom(QWidget *window) { from_ = window; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == parent()) {
            QWidget *to = from_ && from_->isVisible() ? from_.data() : const_cast<QWidget *>(gameWindow_.data());
            if (to && to->isVisible()) {
                to->raise();
                to->activateWindow();
            }
        }
        return false;
    }

private:
    QPointer<const QWidget> gameWindow_;
    QPointer<QWidget> from_;
};

} // namespace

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
    if (auto *back = static_cast<ReturnFocus *>(
            companion->findChild<QObject *>(QString::fromLatin1(ReturnFocus::name), Qt::FindDirectChildrenOnly))) {
        QWidget *active = QApplication::activeWindow();
        if (active != companion)
            back->openedFrom(active);
    }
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
    new ReturnFocus(companion, companion->parentWidget());
}
