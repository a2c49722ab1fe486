#pragma once

#include <QString>

#include <functional>

class Announcer;
class QMenu;
class QWidget;

// Opens a text box's context menu named for a reader, its first action it can take current,
// so that a reader says the menu and where in it the keys are the moment it opens (a bare
// menu opens without a word), announcer saying the name. menu makes the box's standard menu.
void nameContextMenu(QWidget *box, const QString &name, std::function<QMenu *()> menu, Announcer *announcer);
