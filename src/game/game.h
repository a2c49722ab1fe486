#pragma once

#include "best_words.h"
#include "points.h"
#include "random_source.h"
#include "slots.h"
#include "word_source.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kodrevina {

// A game goes drawn -> revealing -> answering -> judged or timed out; a new game returns to
// drawn from any phase.
enum class Phase { drawn, revealing, answering, judged, timedOut };

// The message on the info line.
enum class Message { none, timeUp, noSuchWord, accepted };

// How many verdicts a round takes: an ordinary round judges every Enter anew until it is
// closed; the round of the day is one attempt, closed by its first verdict.
enum class Tries { untilClosed, one };

// A verdict's refused word, and what the words' source knows of it.
struct Refusal {
    std::string word; // as typed: 2 to 12 capitals
    WordNote note;
};

// What an action of the player or a tick changed, as a set of flags.
enum class Change : unsigned {
    none = 0,
    newGame = 0x01,      // a game was drawn: slots hidden, answer, bar, points and the computer's word cleared
    phase = 0x02,        // the phase, or whether the round still takes answers (closeRound)
    shownLetters = 0x04, // what the slots show
    answer = 0x08,       // the game itself replaced the answer
    bar = 0x10,
    points = 0x20,
    message = 0x40,      // a message was shown, afresh even when it is the same one, or cleared
    computerWord = 0x80, // the computer's word was shown or hidden
};

constexpr Change operator|(Change a, Change b) { return Change(unsigned(a) | unsigned(b)); }
constexpr Change &operator|=(Change &a, Change b) { return a = a | b; }
constexpr bool has(Change set, Change flag) { return (unsigned(set) & unsigned(flag)) != 0; }

class GameObserver {
public:
    virtual ~GameObserver() = default;
    // Called once at the end of every action or tick that changed something.
    virtual void gameChanged(Change changes) = 0;
};

// One game of Kodrevina and all its rules. The player's actions and the ticks of the reveal's
// flicker, of the answer clock and of the info line come in; the observer hears what changed.
// The words and the randomness come from outside, so a whole game can be scripted.
class Game {
public:
    static constexpr int answerTicks = 60;    // ticks of the answer clock before time runs out
    static constexpr int minWordLength = 8;   // the computer's word has 8 to 12 letters
    static constexpr int maxAnswerLength = 15;

    Game(WordSource &words, RandomSource &random, GameObserver *observer = nullptr);

    // Draws a word of 8 to 12 letters, pads it with filler letters and shuffles the twelve
    // letters into the hidden slots, drawing from draw (by default the game's own source;
    // the flicker always draws from that). Throws WordSourceError when the words cannot be had.
    void newGame();
    void newGame(RandomSource &draw, Tries tries = Tries::untilClosed);
    // Start, then a Stop for each slot in turn; the twelfth Stop starts the answer clock.
    void startStop();
    // A tick of the flicker: a random letter in the slot being revealed.
    void flicker();

    // Whether the answer may read text (in capitals): while it takesAnswers(), at most 15
    // characters, its letters laid on distinct slots, full stops taking none.
    bool canHoldAnswer(std::string_view text) const;
    // The player's edit of the answer; refused (false) when canHoldAnswer refuses it. The
    // answer it already holds is always taken, so the box may echo it back in any phase.
    bool setAnswer(std::string_view text);
    // Enter: the verdict on the answer, which replaces the one before. Throws WordSourceError
    // when the lookup fails.
    void submitAnswer();
    // Ends a round that is over for good, as showing its best words does and as the verdict of
    // a one-try round does: from then on no answer is taken, so the points stand. Returns
    // false, doing nothing, while the round is on.
    bool closeRound();

    // A tick of the answer clock; the sixtieth ends the time.
    void clockTick();
    // The info line's own timer ran out.
    void clearMessage();

    Phase phase() const { return phase_; }
    const SlotLetters &letters() const { return letters_; }
    // The slots revealed so far, from slot 0; while revealing, the next one flickers.
    int revealed() const { return revealed_; }
    // What slot i shows: its letter once revealed, the flicker's letter, or 0 for nothing.
    char slotShows(int slot) const;
    const std::string &answer() const { return answer_; }
    // Ticks since the answer clock started; 0 again after the time ran out.
    int clockTicks() const { return clockTicks_; }
    // How far the bar has grown, in ticks of 60: a verdict on a word empties it, the time-out
    // leaves it full; an accepted word loses a point for each of these.
    int barTicks() const { return barTicks_; }
    // The points of the verdict that stands: pointsFor its word, 0 when it refused the text.
    int points() const { return points_; }
    Message message() const { return message_; }
    const std::string &computerWord() const { return computerWord_; }
    // What the computer's word box shows: nothing until the round is over, then the word,
    // upper-cased after a verdict and as stored after the time-out.
    const std::string &shownComputerWord() const { return shownComputerWord_; }
    // The word of the verdict that stands, as typed; empty when that verdict refused the text
    // or none came.
    const std::string &acceptedWord() const { return acceptedWord_; }
    // Of the round's last verdict, when it refused a word of letters long enough to look up,
    // the word and the source's note on it (WordSource::noteOn); nothing after any other.
    const std::optional<Refusal> &refusal() const { return refusal_; }

    // Whether the round is over: judged, or the time ran out.
    bool roundOver() const { return phase_ == Phase::judged || phase_ == Phase::timedOut; }
    // Whether the round was closed for good (closeRound); a new game opens the next one.
    bool roundClosed() const { return closed_; }
    // Whether the answer box takes an answer and Enter: answering, or judged and not closed.
    bool takesAnswers() const { return (phase_ == Phase::answering || phase_ == Phase::judged) && !closed_; }
    // The list after the round (selectBestWords), each word scored as the verdict that stands
    // scored the player's, at the same seconds. Nothing until the round is closed, so they can
    // never help a score. Throws WordSourceError.
    std::optional<std::vector<BestWord>> bestWords() const;

private:
    void setInfo(Message inf);
    void enter(Phase phase);
    void verdict();
    void close();
    void notify();

    WordSource &words_;
    RandomSource &random_;
    GameObserver *observer_;

    Phase phase_ = Phase::drawn;
    SlotLetters letters_{};
    int revealed_ = 0;
    char flickerLetter_ = 0;
    std::string computerWord_;
    std::string shownComputerWord_;
    std::string answer_;
    std::string acceptedWord_; // the word of the verdict that stands
    std::optional<Refusal> refusal_;
    int clockTicks_ = 0;
    int barTicks_ = 0;
    // The seconds the verdict that stands was charged (the bar as that Enter found it), 60
    // after the time-out: the player's points and every best word's are pointsFor at these.
    int chargedSeconds_ = 0;
    int points_ = 0;
    Tries tries_ = Tries::untilClosed;
    bool closed_ = false;
    // The closed round's best words, counted the first time they are asked for.
    mutable std::optional<std::vector<BestWord>> bestWords_;
    Message message_ = Message::none;
    Change pending_ = Change::none;
};

} // namespace kodrevina
