#pragma once

#include <QWidget>

// Says a short text to assistive technology once, as it happens: the verdict and the time-out.
// It draws nothing and takes no input; each announce() shows it anew as a notification named
// by the text (what Orca speaks over AT-SPI) and sends an alert, which other bridges speak.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent = nullptr);

    void announce(const QString &text);
};
