#pragma once

#include "game.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class ButtonLabel;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;

// The game's only window. It lays out the controls, turns their events into the game's
// actions and shows what the game says changed; the rules live in kodrevina::Game.
//
// The controls and the handlers keep the names the game has always given them (lblSlovo,
// txtInput, Vreme, lblNova_Click...), so the window reads against the game's own
// description of it; the game core speaks in its own terms (phase, letters, ticks, points).
class Form1 : public QWidget, private kodrevina::GameObserver {
    Q_OBJECT
public:
    Form1(std::unique_ptr<kodrevina::WordSource> conn, std::unique_ptr<kodrevina::RandomSource> random,
          QWidget *parent = nullptr);
    ~Form1() override;

    // Shows the window, lets it draw, then draws the first game. User input waits until
    // then, so no click runs before the game exists. Throws WordSourceError when the first
    // draw fails.
    void startUp();

    const kodrevina::Game &game() const { return *game_; }

    // Tells the player why the dictionary cannot serve: a message box and the same text on
    // stderr, the database's own words in the log.
    static void reportFailure(const kodrevina::WordSourceError &error, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();

    void lblNova_Click();
    void lblStartStop_Click();
    void lblIzlaz_Click();
    void Form1_KeyUp(const QKeyEvent &event);
    void txtInput_KeyPress();
    void txtInput_Change(const QString &text);
    void Timor_Timer();
    void Vreme_Timer();
    void infoTimer_Timer();

    template <typename Action> void play(Action action);
    void gameChanged(kodrevina::Change changes) override;

    std::unique_ptr<kodrevina::WordSource> conn;
    std::unique_ptr<kodrevina::RandomSource> random;
    std::unique_ptr<kodrevina::Game> game_;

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
    QFrame *picVreme = nullptr;
    QWidget *picProgres = nullptr;
    QTimer Timor;
    QTimer Vreme;
    QTimer infoTimer;

    bool failed_ = false;
};
