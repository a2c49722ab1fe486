#pragma once

#include <QWidget>

// Says a short text to assistive technology once, as it happens: a fixed letter, the
// verdict, the time left. It draws nothing and takes no input. To a reader it is a status
// bar holding a notification: each announce() shows the notification anew, named by the
// text (what Orca speaks over AT-SPI, without calling it a notification, as it is in a
// status bar), and sends an alert, which other bridges speak.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent = nullptr);

    void announce(const QString &text);

    // The notification itself: the object a reader hears the text from.
    QWidget *notice() const { return notice_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *notice_;
};
