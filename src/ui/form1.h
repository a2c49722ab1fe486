#pragma once

#include "game.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class ClickableLabel;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;

// The game's only window. It builds the controls, turns widget events into game calls and
// shows the game's state; the rules live in kodrevina::Game.
class Form1 : public QWidget, private kodrevina::GameObserver {
    Q_OBJECT
public:
    Form1(std::unique_ptr<kodrevina::WordSource> conn, std::unique_ptr<kodrevina::RandomSource> random,
          QWidget *parent = nullptr);
    ~Form1() override;

    // Seeds the generator, shows the window and draws the first game.
    void startUp();

    const kodrevina::Game &game() const { return *game_; }

    // Tells the player why the dictionary cannot serve: a message box and the same text on
    // stderr, the database's own words in the log.
    static void reportFailure(const kodrevina::WordSourceError &error, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();

    void lblNova_Click();
    void lblStartStop_Click();
    void lblIzlaz_Click();
    void Form1_KeyUp(const QKeyEvent &event);
    bool txtInput_KeyPress(const QKeyEvent &event);
    void txtInput_Change(const QString &text);
    void Timor_Timer();
    void Vreme_Timer();
    void infoTimer_Timer();

    template <typename Action> void play(Action action);
    void showGame();
    void showInput();

    void timerSwitched(kodrevina::GameTimer timer, bool on) override;
    void focusRequested(kodrevina::FocusTarget target) override;

    std::unique_ptr<kodrevina::WordSource> conn;
    std::unique_ptr<kodrevina::RandomSource> random;

    QFrame *picSlova = nullptr;
    std::array<QLabel *, kodrevina::slotCount> lblSlovo{};
    QLineEdit *txtInput = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtNajduza = nullptr;
    ClickableLabel *lblStartStop = nullptr;
    QLabel *lblInfo = nullptr;
    ClickableLabel *lblNova = nullptr;
    ClickableLabel *lblIzlaz = nullptr;
    QWidget *picBack1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblPoeni = nullptr;
    QFrame *picVreme = nullptr;
    QWidget *picProgres = nullptr;
    QTimer Timor;
    QTimer Vreme;
    QTimer infoTimer;

    std::unique_ptr<kodrevina::Game> game_;
    bool showingInput_ = false;
};
