/*
 * Helpers that set up fonts, backgrounds and borders on widgets the caller owns. fitFont measures
 * in the widget's current font, so the font, and the size when no room is given, must be set
 * before it is called; repeatedLetters supplies texts for it to measure.
 */
#include "widget_style.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QPalette>

namespace kodrevina::style {

QFont gameFont(qreal points, bool bold)
{
    // Looked up once and kept, as the list of families is long; the application object must exist
    // by the first call.
    static const QString family = QFontDatabase::families().contains(QStringLiteral("Comic Sans MS"))
                                      ? QStringLiteral("Comic Sans MS")
                                      : QStringLiteral("Comic Neue");
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void fitFont(QWidget *widget, const QStringList &texts, QRect room)
{
    if (room.isNull())
        room = widget->contentsRect();
    QFont font = widget->font();
    const auto fits = [&] {
        const QFontMetrics metrics(font);
        if (metrics.height() > room.height())
            return false;
        for (const QString &text : texts) {
            if (metrics.horizontalAdvance(text) > room.width())
                return false;
        }
        return true;
    };
    constexpr qreal smallest = 5;
    // Stops at 5 points even if a text is still too wide. A font sized in pixels reports -1
    // points, so it is left at its size.
    while (!fits() && font.pointSizeF() > smallest)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    widget->setFont(font);
}

QStringList repeatedLetters(int count)
{
    QStringList texts;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        texts << QString(count, QLatin1Char(letter));
    return texts;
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
