#pragma once

#include <QAbstractButton>

// The window's buttons look like its labels: the caption centred on the control colour, no
// frame, nothing drawn for hover or press. A button underneath, they click and are presented
// to assistive technology as push buttons. They take no focus unless given it; Space, even
// on one that has it, is the game's (the window's key release), never a click of its own.
class ButtonLabel : public QAbstractButton {
    Q_OBJECT
public:
    explicit ButtonLabel(const QString &caption, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
