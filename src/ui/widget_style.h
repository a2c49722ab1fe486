#pragma once

// The look of the game's window: its measures, colours, font and borders.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QFrame;
class QWidget;

namespace kodrevina::style {

// Positions and sizes are laid out in twips, 15 to the pixel at 96 dpi; Qt scales the
// pixels on other displays.
constexpr int px(int twips) { return twips / 15; }
inline QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

// Colours are written 0x00BBGGRR.
inline QColor bgr(unsigned value) { return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)); }

inline const QColor windowBack = bgr(0x00FF8080);
inline const QColor controlBack = bgr(0x00FFC0C0);
// Disabled text: 6:1 against controlBack, where the disabled controls stand.
inline const QColor disabledText = bgr(0x00404040);

// "Comic Sans MS" where it is installed, else "Comic Neue".
QString fontFamily();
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
