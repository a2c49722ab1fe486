#pragma once

#include <QString>

class QWidget;

// A companion window of the game's: a tool window with a title and a close button.
inline constexpr Qt::WindowFlags companionFlags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Gives a companion window its name, title and background. Closing it hides it, to be shown
// again; Escape, wherever the focus is in it, closes it; once closed, the window it was
// opened from is active again.
void setUpCompanion(QWidget *companion, const QString &objectName, const QString &title);

// Shows a companion window of the game's beside it (to its right, else to its left), inside
// the screen, and makes it the active window.
void openBeside(QWidget *companion, const QWidget *gameWindow);

