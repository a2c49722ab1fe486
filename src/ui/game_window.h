#pragma once

#include "answer_validator.h"
#include "game_window_controls.h"
#include "game.h"
#include "round_of_the_day.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class Announcer;
class BestWordsWindow;
class RulesWindow;

// The game's only window. It lays out the controls, turns their events into the game's
// actions and shows what the game says changed; the rules live in kodrevina::Game. The
// controls' object names (lblSlovo0, txtInput, Timor...) are what tests and assistive
// technology find them by.
class GameWindow : public QWidget, private GameWindowControls, private kodrevina::GameObserver {
    Q_OBJECT
public:
    GameWindow(std::unique_ptr<kodrevina::WordSource> words, std::unique_ptr<kodrevina::RandomSource> random,
          QWidget *parent = nullptr);

    // Draws the first game, now that the words are in, and runs a Start pressed before it.
    // Until then there is no game: the slots are empty, a Start waits for the first game and
    // Nova does nothing. Words that cannot serve fail here, at the first draw, and nowhere
    // later: the failure is reported (reportFailure) and the window closes.
    void startUp();
    // Calls startUp from the event loop once wordsIn has finished: at its next pass when it
    // already has.
    void startUpWhen(const QFuture<void> &wordsIn);

    const kodrevina::Game &game() const { return *game_; }

    // Makes the first game the round of the date, named in the title; Nova then draws
    // ordinary games again. Called before startUp.
    void playRoundOfTheDay(const kodrevina::RoundDate &date) { roundOfTheDay_ = date; }
    // The date of the round on the board when it is the round of the day.
    const std::optional<kodrevina::RoundDate> &roundOfTheDay() const { return roundOfTheDay_; }

    // Tells the player why the dictionary cannot serve: a message box and the same text on
    // stderr, the database's own words in the log. Returns at once; closing the box ends the
    // event loop with 1.
    static void reportFailure(const kodrevina::WordSourceError &error);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onNewGame();
    void onStartStop();
    void onAnswerEdited(const QString &text);

    // The best words of the round, once it is over: opened, or brought up to date. Opening
    // them closes the round: nothing typed after them changes its points.
    void showBestWords();
    // F1: the rules.
    void showRules();


    void gameChanged(kodrevina::Change changes) override;
    // One for each kind of change gameChanged is told of.
    void showPhase();
    void showLetters();
    void showPoints();
    void showMessage();
    void showBar();

    std::unique_ptr<kodrevina::WordSource> words_;
    std::unique_ptr<kodrevina::RandomSource> random_;
    std::unique_ptr<kodrevina::Game> game_;
    // The answer box's letter rule, which asks the game. Declared after the game it goes
    // before it; the box holds it by a guarded pointer, so that, as the window closes and the
    // box loses the focus, nothing asks a game that is gone. The controls are the window's
    // children, deleted by Qt once every member is gone.
    AnswerValidator validator_;

    QTimer flickerTimer_;
    QTimer clockTimer_;
    QTimer messageTimer_;

    // Tells assistive technology each verdict and the time-out.
    Announcer *announcer_ = nullptr;
    BestWordsWindow *bestWordsWindow_ = nullptr;
    RulesWindow *rulesWindow_ = nullptr;

    // Until the words are in there is no game; a Start pressed meanwhile is remembered.
    enum class FirstGame { awaited, startPressed, drawn };
    FirstGame firstGame_ = FirstGame::awaited;
    QFutureWatcher<void> wordsIn_;

    std::optional<kodrevina::RoundDate> roundOfTheDay_;
};
