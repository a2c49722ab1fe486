#pragma once

#include <QFrame>

// The track of the answer clock's bar. It draws as a plain frame (the bar itself is a child
// the window sizes); to assistive technology it is a progress bar whose value is the ticks
// the bar has counted, of the round's sixty. Its changes are not told: a reader would say
// them as percentages; the window says the seconds left itself.
class TimeBar : public QFrame {
    Q_OBJECT
public:
    explicit TimeBar(QWidget *parent = nullptr);

    int ticks() const { return ticks_; }
    void setTicks(int ticks);

private:
    int ticks_ = 0;
};
