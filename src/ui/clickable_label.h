#pragma once

#include <QLabel>

// A label that serves as a button: a click on it emits clicked(). A disabled label gets
// no mouse events from Qt, so it never emits.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool pressed_ = false;
};
