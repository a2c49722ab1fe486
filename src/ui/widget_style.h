#pragma once

// The look of the game's window: its measures, colours, font and borders.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>

class QFrame;
class QWidget;

namespace kodrevina::style {

// Sizes and positions are in pixels at 96 dpi; Qt scales them on other displays.

inline const QColor windowBack(0x80, 0x80, 0xFF);
inline const QColor controlBack(0xC0, 0xC0, 0xFF);
// Disabled text: 6:1 against controlBack, where the disabled controls stand.
inline const QColor disabledText(0x40, 0x40, 0x40);

// "Comic Sans MS" where it is installed, else "Comic Neue".
QFont gameFont(qreal points, bool bold);

// Makes the widget's font smaller, a quarter point at a time, until each text fits in room
// (its contents rectangle when none is given), in width and height. Where neither comic font
// is installed, the fallback the system gives is wider and would cut the captions.
void fitFont(QWidget *widget, const QStringList &texts, QRect room = {});
// Each capital A-Z, count times: every widest text of count letters, whatever the font.
QStringList repeatedLetters(int count);

// An opaque background of this colour, also behind a text box's text.
void fillBackground(QWidget *widget, const QColor &colour);
// A one-pixel line all round, in the text colour.
void singleBorder(QFrame *frame);

} // namespace kodrevina::style
