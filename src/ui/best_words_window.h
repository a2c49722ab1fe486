#pragma once

#include "best_words.h"

#include <QWidget>

#include <vector>

class Announcer;
class QLabel;
class QPushButton;
class QTableWidget;

// The companion window of the game's: the longest words the round's twelve letters allowed,
// each with its length, its points and its marks. The keyboard moves in the list, Tab leaves
// it for the button that copies the round of the day's result (Alt+K), Escape closes it.
class BestWordsWindow : public QWidget {
    Q_OBJECT
public:
    explicit BestWordsWindow(QWidget *gameWindow);

    // The words, under a heading that first says why the round's last answer was refused,
    // when refusal says it.
    void showWords(const std::vector<kodrevina::BestWord> &words, const QString &refusal = {});

    // The result of the round of the day under the list, with a button that copies it to
    // the clipboard (and to the selection, where the system has one); an empty line hides both.
    void showShareLine(const QString &line);

    // Opens it beside the game's window, the list focused.
    void openBeside();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *heading_;
    QTableWidget *list_;
    QLabel *shareLine_;
    QPushButton *copyShareLine_;
    // "Rezultat je kopiran." for a moment after a copy, also told to assistive technology.
    QLabel *copied_;
    Announcer *announcer_;
    int computerRow_ = 0;
    void fitWidth();
};
