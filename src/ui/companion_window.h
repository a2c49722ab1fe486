#pragma once

class QWidget;

// Shows a companion window of the game's beside it (to its right, else to its left), inside
// the screen, and makes it the active window.
void openBeside(QWidget *companion, const QWidget *gameWindow);

// Escape, wherever the focus is in the companion window, closes it.
void closeOnEscape(QWidget *companion);
