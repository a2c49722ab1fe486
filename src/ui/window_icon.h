#pragma once

#include <QIcon>

class QWidget;

namespace kodrevina {

// The program's icon: the one the desktop's icon theme holds under the application's id
// (the installed icon), or else the one built into the program. Rendering either, an SVG,
// takes Qt's SVG plugins; without them the icon is null.
QIcon windowIcon();

// Gives the program's windows that icon once window has painted its first frame: finding the
// theme and rendering the SVG for the window system take longer than building the window.
void setWindowIconAfterFirstFrame(QWidget *window);

} // namespace kodrevina
