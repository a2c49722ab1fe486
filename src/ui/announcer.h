#pragma once

#include <QWidget>

// Says a short text to assistive technology once, as it happens: the verdict and the time-out,
// which the info line shows without the focus. It draws nothing and takes no input; to a
// screen reader it is a notification, and each announce() shows it anew with its text as the
// name, which AT-SPI passes on as a notification that starts showing (what Orca speaks). It
// also sends an alert, which other platforms' bridges speak (the AT-SPI one drops it).
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent = nullptr);

    void announce(const QString &text);
};
