#pragma once

// Plays the game core with a stream of arbitrary events and checks, after every one, the
// rules that must hold whatever the player does. Shared by the fuzz target (bytes from the
// fuzzer) and by test_invariants (bytes from a seeded generator).
//
// The answer box is modelled as the window's QLineEdit with its validator: an edit (a key at
// the cursor, Backspace, Delete, typing over a selection, a paste, undo, redo) makes a
// candidate text with small letters a-z made capitals, and the game takes it only when it
// can hold it; otherwise nothing changes. The box's own limit of 15 characters is left out,
// so the game's limit is the one tried.

#include "game.h"
#include "scripted.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testing {

// The bytes that choose the events and the game's random draws.
class EventBytes {
public:
    virtual ~EventBytes() = default;
    virtual bool exhausted() const = 0;
    // The next byte; 0 once exhausted.
    virtual std::uint8_t next() = 0;

    std::uint16_t next16();
    std::uint32_t next24();
};

// A fuzzer's input, read once from the start.
class InputBytes final : public EventBytes {
public:
    InputBytes(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    bool exhausted() const override { return position_ >= size_; }
    std::uint8_t next() override { return exhausted() ? 0 : data_[position_++]; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// An endless stream from a fixed seed.
class SeededBytes final : public EventBytes {
public:
    explicit SeededBytes(std::uint32_t seed) : engine_(seed) {}
    bool exhausted() const override { return false; }
    std::uint8_t next() override { return static_cast<std::uint8_t>(engine_() >> 24); }

private:
    std::mt19937 engine_;
};

// The game's randomness taken from the same bytes, so an input decides the draw, the
// filler letters and the shuffle too. 24 bits make a value in [0, 1), as the program's
// own generator does.
class BytesRandom final : public kodrevina::RandomSource {
public:
    explicit BytesRandom(EventBytes &bytes) : bytes_(bytes) {}
    float next() override { return static_cast<float>(bytes_.next24()) * 0x1p-24f; }

private:
    EventBytes &bytes_;
};

// The small word sets the driver plays with; all hold words of every length 8 to 12.
enum class WordSet {
    plain,    // ordinary capitals
    repeats,  // the same few letters over and over, so slots share letters
    mixedCase // stored in small and mixed letters
};
FakeWords makeWords(WordSet set);

// The rules every state of the game keeps, whatever led to it. Returns the first one
// broken, or "".
std::string checkState(const kodrevina::Game &game);

// What a run got to, so a test can tell the events reached every corner of the game.
struct DriverStats {
    std::size_t events = 0;
    std::array<std::size_t, 5> phases{}; // events that ended in each kodrevina::Phase
    std::size_t lettersTaken = 0;        // characters the answer grew by
    std::size_t editsRefused = 0;
    std::size_t accepted = 0;
    std::size_t rejected = 0;
    std::size_t timedOut = 0;
};

class EventDriver final : private kodrevina::GameObserver {
public:
    EventDriver(EventBytes &bytes, WordSet set);
    EventDriver(const EventDriver &) = delete;
    EventDriver &operator=(const EventDriver &) = delete;

    // Plays one event chosen by the bytes, then checks the game. Returns what broke, or "".
    std::string step();

    // Steps until the bytes run out, maxEvents have been played or a rule breaks. A failure
    // comes back with the events that led to it.
    std::string run(std::size_t maxEvents);

    const kodrevina::Game &game() const { return game_; }
    const DriverStats &stats() const { return stats_; }

private:
    struct Event {
        int kind = 0;
        int a = 0;
        int b = 0;
        std::string text;
    };

    // What the player can see of the game, and what lies behind it, at one moment.
    struct Snapshot {
        kodrevina::Phase phase{};
        kodrevina::SlotLetters letters{};
        std::string computerWord;
        int revealed = 0;
        std::array<char, kodrevina::slotCount> shows{};
        std::string answer;
        int clockTicks = 0;
        int barTicks = 0;
        int points = 0;
        kodrevina::Message message{};
        std::string shownComputerWord;
    };

    // The answer box: the game's answer with the box's cursor, selection and undo history.
    struct Box {
        int cursor = 0;
        int anchor = 0;
        std::vector<std::string> undo;
        std::vector<std::string> redo;
    };
    enum class Action { newGame, startStop, flicker, clockTick, submitAnswer, clearMessage };
    enum class EditKind { ordinary, undo, redo };

    void gameChanged(kodrevina::Change changes) override;
    Snapshot snapshot() const;
    // Calls the game and checks what the call changed against what the observer heard.
    void act(Action action);
    std::string checkAction(Action action, const Snapshot &before, bool lookedUp);
    // The box offers the game a text; the cursor goes to cursorAfter when the game takes it.
    void offer(std::string candidate, int cursorAfter, EditKind kind = EditKind::ordinary);
    void insert(const std::string &typed);
    void backspace();
    void deleteKey();
    void moveCursor(int position, bool extend);
    void select(int anchor, int cursor);
    void typeWordPrefix(int length);
    void fail(std::string what);
    std::string afterEvent();
    void record(Event event);
    std::string recentEvents() const;

    EventBytes &bytes_;
    FakeWords words_;
    BytesRandom random_;
    kodrevina::Game game_;
    Box box_;
    DriverStats stats_;
    std::size_t heard_ = 0;                             // notifications during the current call
    kodrevina::Change changes_ = kodrevina::Change::none; // what they named
    std::string failure_;                               // the first rule broken within an event
    std::array<Event, 24> recent_;                      // the last events, in a ring
    std::size_t recorded_ = 0;
};

// One whole input, as the fuzzer and the saved regressions give it: the first byte picks
// the word set, the rest drives the events. Returns what broke, or "".
std::string playInput(const std::uint8_t *data, std::size_t size);

} // namespace testing
