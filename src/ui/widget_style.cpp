#include "widget_style.h"

#include <QFontDatabase>
#include <QFrame>
#include <QPalette>

namespace kodrevina::style {

QString fontFamily()
{
    static const QString family = QFontDatabase::families().contains(QStringLiteral("Comic Sans MS"))
                                      ? QStringLiteral("Comic Sans MS")
                                      : QStringLiteral("Comic Neue");
    return family;
}

QFont gameFont(qreal points, bool bold)
{
    QFont font(fontFamily());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void fillBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void singleBorder(QFrame *frame)
{
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
}

} // namespace kodrevina::style
