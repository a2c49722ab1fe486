#pragma once

#include <QIcon>

namespace kodrevina {

// The program's icon: the one the desktop's icon theme holds under the application's id
// (the installed icon), or else the one built into the program. Rendering either, an SVG,
// takes Qt's SVG plugins; without them the icon is null.
QIcon windowIcon();

} // namespace kodrevina
