#pragma once

#include "solver.h"

#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

class QLabel;
class QTreeWidget;

// The companion window that lists the longest words a round's twelve letters allowed: each
// word with its length and the points it would have scored, the computer's word and the
// player's accepted word marked. A tool window of its own beside the game window, worked
// from the keyboard: the list takes the focus when shown, the arrows move in it, Escape
// closes the window. Screen readers read the list by its name, each word by its cells.
class BestWordsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *title = "Najduze reci";
    static constexpr const char *heading = "Najduze reci od ovih slova:";
    static constexpr const char *computerMark = "racunar";
    static constexpr const char *playerMark = "vasa rec";
    static constexpr const char *noWords = "Od ovih slova nema nijedne reci.";

    // parent: the game window, which the companion stays in front of; it may be null.
    explicit BestWordsWindow(QWidget *parent = nullptr);

    // Shows these words (as kodrevina::selectBestWords gives them) for a round of these
    // letters; the letters are shown under the heading.
    void setWords(const std::vector<kodrevina::BestWord> &words, const QString &letters);

    // Moves the window beside the game window (see placement), shows it, brings it to the
    // front and gives the list the keyboard, on its first line.
    void showBeside(const QWidget *gameWindow);
    void placeBeside(const QWidget *gameWindow);

    // Where a window frame of frameSize goes beside the game window's frame: to its right,
    // tops level, when that fits in the available part of the screen; else to its left; else
    // against the right edge of the screen. Never outside the available area when it fits.
    static QRect placement(const QRect &gameFrame, const QSize &frameSize, const QRect &available);

    QTreeWidget *list() const { return list_; }
    QLabel *letters() const { return letters_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *heading_ = nullptr;
    QLabel *letters_ = nullptr;
    QTreeWidget *list_ = nullptr;
};
