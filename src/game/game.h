#pragma once

#include "random_source.h"
#include "slot_register.h"
#include "text_box.h"
#include "word_source.h"

#include <array>
#include <optional>
#include <string>

namespace kodrevina {

enum class GameTimer { Timor, Vreme, infoTimer };
enum class FocusTarget { picSlova, txtInput };

// Told about what the game asks of the window beyond what its controls show.
class GameObserver {
public:
    virtual ~GameObserver() = default;
    // on == true starts the timer afresh, also when it is already running.
    virtual void timerSwitched(GameTimer timer, bool on) = 0;
    virtual void focusRequested(FocusTarget target) = 0;
};

struct LabelState {
    std::string caption;
    bool enabled = true;
};

// What every control of the window shows; the window copies it onto its widgets.
struct Controls {
    std::array<std::string, slotCount> lblSlovo;
    LabelState lblStartStop{"Start", true};
    TextBox txtInput{15};
    std::string txtNajduza;
    std::string lblPoeni = "0";
    std::string lblInfo;
    float picProgresWidth = 0.0f; // in the track's pixels
    bool Timor = false;
    bool Vreme = false;
    bool infoTimer = false;
};

enum class Phase { drawn, revealing, answering, judged, timedOut };

// The phase the controls are in, or nothing when they match no phase.
std::optional<Phase> phaseOf(const Controls &controls);

// One game of Kodrevina and all its rules, driven by the window's clicks, keys and timer
// ticks. The words and the randomness come from outside, so a whole game can be scripted.
class Game {
public:
    static constexpr int answerTicks = 60;
    static constexpr int minWordLength = 8;

    static constexpr const char *msgTimeUp = "Vreme je isteklo.";
    static constexpr const char *msgNoSuchWord = "Takva rec ne postoji.";
    static constexpr const char *msgAccepted = "Prihvatamo vasu rec.";

    // trackWidth: the inner width, in pixels, of the track the time bar grows in.
    Game(WordSource &words, RandomSource &random, int trackWidth, GameObserver *observer = nullptr);

    // Clicks
    void newGame();
    void startStop();

    // Keys
    void keyUp(int keyCode, bool shift, bool ctrl, bool alt);
    // One typed character code; returns the code let into the box, 0 when dropped.
    int keyPress(int code);
    void deleteKey();
    void moveInputCursor(int position, bool keepAnchor);
    void selectInput(int anchor, int cursor);
    // Text that reaches the box by any other way (paste, drop, an input method) passes the
    // same letter rule as typing; returns whether the box took it.
    bool offerInput(const std::string &text);

    // Timer ticks
    void flicker();
    void clockTick();
    void clearInfo();

    void setInfo(const std::string &inf);
    int getRandom(int min, int max);
    void shuffleArray(SlotLetters &inArray);
    char fillerLetter();

    const Controls &controls() const { return controls_; }
    int revealPos() const { return revealPos_; }
    const SlotLetters &slotLetters() const { return slotLetters_; }
    const std::string &computerWord() const { return computerWord_; }
    int clockTicks() const { return clockTicks_; }
    const std::string &usedSlots() const { return usedSlots_; }
    int maxInputLen() const { return maxInputLen_; }
    int trackWidth() const { return trackWidth_; }

private:
    void verdict();
    void inputChanged();
    void switchTimer(GameTimer timer, bool on);
    void requestFocus(FocusTarget target);

    WordSource &words_;
    RandomSource &random_;
    GameObserver *observer_;
    int trackWidth_;

    Controls controls_;
    int revealPos_ = 0;
    SlotLetters slotLetters_;
    std::string computerWord_;
    int clockTicks_ = 0;
    std::string usedSlots_;
    int maxInputLen_ = 0;
};

} // namespace kodrevina
