#pragma once

#include <QAbstractButton>

// The window's buttons look like its labels: the caption centred on the control colour, no
// frame, nothing drawn for hover or press. A button underneath, they click, are presented
// to assistive technology as push buttons, and take no focus, so Space stays the game's.
class ButtonLabel : public QAbstractButton {
    Q_OBJECT
public:
    explicit ButtonLabel(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
