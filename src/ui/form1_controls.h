#pragma once

#include "game.h"
#include "slots.h"

#include <QWidget>

#include <array>

class ButtonLabel;
class QFrame;
class QLabel;
class QLineEdit;
class TimeBar;

// The controls of the game's window where the window table puts them, with their fonts,
// colours, borders and focus settings, and nothing behind them, in the way of a form made
// with Qt Designer: Form1 inherits them and connects them to the game; the start-up
// benchmarks' bare window builds them alone.
struct Form1Controls {
    // The window's own flags: a title bar with a close button, no resizing.
    static constexpr Qt::WindowFlags gameWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    // Gives window (made with gameWindowFlags) its title, size and colours and builds the
    // controls in it, the text boxes disabled.
    void setupUi(QWidget *window);

    // What assistive technology calls a slot ("Slovo 3", "Slovo 3: K" once its letter is
    // fixed) and the points label ("Poeni: 90").
    static QString slotName(int slot, char letter);
    static QString pointsName(int points);
    // The info line's text for a message of the game.
    static QString infoText(kodrevina::Message message);

    QFrame *picSlova = nullptr;
    std::array<QLabel *, kodrevina::slotCount> lblSlovo{};
    QLineEdit *txtInput = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtNajduza = nullptr;
    ButtonLabel *lblStartStop = nullptr;
    QLabel *lblInfo = nullptr;
    ButtonLabel *lblNova = nullptr;
    ButtonLabel *lblIzlaz = nullptr;
    QWidget *picBack1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblPoeni = nullptr;
    TimeBar *picVreme = nullptr;
    QWidget *picProgres = nullptr;
};
