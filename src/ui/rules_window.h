#pragma once

#include <QWidget>

// The rules of the game, opened with F1: the round in a few lines, what the dictionary
// holds, the keys. A companion window like the best words', a text the keyboard and a
// screen reader move through; Escape closes it.
class RulesWindow : public QWidget {
    Q_OBJECT
public:
    explicit RulesWindow(QWidget *gameWindow);

    // Opens it beside the game's window, the text focused.
    void openBeside();

private:
    QWidget *text_;
};
