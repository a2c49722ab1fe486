#pragma once

// Plays the game core with a stream of arbitrary events and checks, after every one, the
// rules that must hold whatever the player does. Shared by the fuzz target (bytes from the
// fuzzer) and by test_invariants (bytes from a seeded generator).

#include "game.h"
#include "scripted.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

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

// The rules every state of the game keeps. Returns the first one broken, or "".
std::string checkGame(const kodrevina::Game &game);
// The same less the one a new game alone can break: that the slots hold the computer's word.
std::string checkInput(const kodrevina::Game &game);
// The part of those rules a clock tick can break without changing the phase.
std::string checkClock(const kodrevina::Game &game);

// What a run got to, so a test can tell the events reached every corner of the game.
struct DriverStats {
    std::size_t events = 0;
    std::array<std::size_t, 5> phases{}; // by kodrevina::Phase
    std::size_t lettersTaken = 0;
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

    void timerSwitched(kodrevina::GameTimer timer, bool on) override;
    void focusRequested(kodrevina::FocusTarget target) override;
    std::string afterEvent();
    void typeWordPrefix(int length);
    void record(Event event);
    std::string recentEvents() const;

    EventBytes &bytes_;
    FakeWords words_;
    BytesRandom random_;
    kodrevina::Game game_;
    DriverStats stats_;
    std::array<bool, 3> timersOn_{}; // Timor, Vreme, infoTimer as the window would run them
    std::string observerFailure_;
    std::array<Event, 24> recent_; // the last events, in a ring
    std::size_t recorded_ = 0;
    std::string checkedWord_;
    kodrevina::SlotLetters checkedSlots_;
};

// One whole input, as the fuzzer and the saved regressions give it: the first byte picks
// the word set, the rest drives the events. Returns what broke, or "".
std::string playInput(const std::uint8_t *data, std::size_t size);

} // namespace testing
