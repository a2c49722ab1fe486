#pragma once

#include "game.h"
#include "slots.h"

#include <QWidget>

#include <array>

class ButtonLabel;
class QLabel;
class QLineEdit;
class TimeBar;

// The controls of the game's window, laid out and styled with nothing behind them, as a Qt
// Designer form: GameWindow inherits them; the start-up benchmarks' bare window builds them alone.
struct GameWindowControls {
    // The window's own flags: a title bar with a close button, no resizing.
    static constexpr Qt::WindowFlags gameWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    // Gives window its title, size and colours and builds the controls in it.
    void setupUi(QWidget *window);

    // What assistive technology calls a slot ("Slovo 3", "Slovo 3: K" once its letter is
    // fixed).
    static QString slotName(int slot, char letter);
    // The window's title: of an ordinary game, or naming the round of the day.
    static QString title(const QString &round = {});
    // The info line's text for a message of the game.
    static QString infoText(kodrevina::Message message);

    std::array<QLabel *, kodrevina::slotCount> slotLabels_{};
    QLineEdit *answerBox_ = nullptr;
    QLabel *computerWordCaption_ = nullptr;
    QLineEdit *computerWordBox_ = nullptr;
    ButtonLabel *startStopButton_ = nullptr;
    QLabel *messageLabel_ = nullptr;
    ButtonLabel *newGameButton_ = nullptr;
    ButtonLabel *quitButton_ = nullptr;
    QLabel *pointsLabel_ = nullptr;
    TimeBar *timeBar_ = nullptr;
    QWidget *timeFill_ = nullptr;
};
