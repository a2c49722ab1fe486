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

void ButtonLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)
        event->ignore();
    else
        QAbstractButton::keyPressEvent(event);
}

void ButtonLabel::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)
        event->ignore();
    else
        QAbstractButton::keyReleaseEvent(event);
}
