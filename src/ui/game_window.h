#pragma once

#include "answer_validator.h"
#include "game_window_controls.h"
#include "game.h"
#include "key_strokes.h"
#include "round_of_the_day.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class Announcer;
class BestWordsWindow;
class RulesWindow;

// The game's only window: turns the controls' events into the game's actions and shows what
// the game says changed; the rules live in kodrevina::Game.
class GameWindow : public QWidget, private GameWindowControls, private kodrevina::GameObserver {
    Q_OBJECT
public:
    GameWindow(std::unique_ptr<kodrevina::WordSource> words, std::unique_ptr<kodrevina::RandomSource> random,
          QWidget *parent = nullptr);

    // Draws the first game, now that the words are in, and runs a Start pressed before it
    // (until then a Start waits and Nova does nothing). Words that cannot serve fail here,
    // and nowhere later: the failure is reported and the window closes.
    void startUp();
    // Calls startUp from the event loop once wordsIn has finished.
    void startUpWhen(const QFuture<void> &wordsIn);

    const kodrevina::Game &game() const { return *game_; }

    // Makes the first game the round of the date (called before startUp); Nova then draws
    // ordinary games again.
    void playRoundOfTheDay(const kodrevina::RoundDate &date);
    const std::optional<kodrevina::RoundDate> &roundOfTheDay() const { return roundOfTheDay_; }

    // Tells the player why the dictionary cannot serve: a message box and the same text on
    // stderr. Returns at once; closing the box ends the event loop with 1.
    static void reportFailure(const kodrevina::WordSourceError &error);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onNewGame();
    void onStartStop();
    void spacePressed();
    void onAnswerEdited(const QString &text);
    // Space and Enter as the window sees them before the control with the focus; true when
    // the event goes no further.
    bool actOnKey(const QKeyEvent &key);

    // The best words of the round, once it is over: opened, or brought up to date. Opening
    // them closes the round: nothing typed after them changes its points.
    void showBestWords();
    void showRules();

    void gameChanged(kodrevina::Change changes) override;
    void showPhase();
    void showLetters();
    void showMessage();
    void showBar();
    void keepFocus();
    void addSpokenKeys();

    std::unique_ptr<kodrevina::WordSource> words_;
    std::unique_ptr<kodrevina::RandomSource> random_;
    std::unique_ptr<kodrevina::Game> game_;
    // The answer box's letter rule, which asks the game. Declared after the game, it goes
    // first; the box holds it by a guarded pointer, so nothing asks a game that is gone.
    AnswerValidator validator_;

    // Space and Enter act once a stroke, however long they are held.
    KeyStrokes keyStrokes_;

    QTimer flickerTimer_;
    QTimer clockTimer_;
    QTimer messageTimer_;

    Announcer *announcer_ = nullptr;
    // The slots whose letter has been said; the character last typed in the answer box.
    int lettersTold_ = 0;
    QChar lastTyped_;
    BestWordsWindow *bestWordsWindow_ = nullptr;
    RulesWindow *rulesWindow_ = nullptr;

    // Until the words are in there is no game; a Start pressed meanwhile is remembered.
    enum class FirstGame { awaited, startPressed, drawn };
    FirstGame firstGame_ = FirstGame::awaited;
    QFutureWatcher<void> wordsIn_;

    std::optional<kodrevina::RoundDate> roundOfTheDay_;
};
