#include "button_label.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

ButtonLabel::ButtonLabel(const QString &caption, QWidget *parent) : QAbstractButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    // A label's colours, not a button's.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
}

void ButtonLabel::paintEvent(QPaintEvent *)
{
    // Drawn as a label draws plain text, so both look the same, enabled or not.
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), Qt::AlignCenter | Qt::TextHideMnemonic, palette(), isEnabled(),
                          text(), foregroundRole());
}

bool ButtonLabel::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Select) {
            event->ignore();
            return false;
        }

    }
    return QAbstractButton::event(event);
}
