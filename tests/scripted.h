#pragma once

// Test doubles for the game's outside world: randomness and words that a test scripts.

#include "game.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace testing {

// Hands out the queued values first, then those of a fixed-seed generator.
class ScriptedRandom final : public kodrevina::RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::deque<float> values) : values_(std::move(values)) {}

    // The value that makes getRandom(min, max) return v.
    static float pick(int v, int min, int max)
    {
        return static_cast<float>((v - min + 0.5) / (static_cast<double>(max) - min + 1));
    }
    void queue(float value) { values_.push_back(value); }
    void queuePick(int v, int min, int max) { queue(pick(v, min, max)); }
    std::size_t pending() const { return values_.size(); }

    float next() override
    {
        if (values_.empty())
            return fallback_.next();
        const float value = values_.front();
        values_.pop_front();
        return value;
    }

private:
    std::deque<float> values_;
    kodrevina::ClockRandom fallback_{20261222u};
};

// Words by length, in the order given; lookups compare upper-cased words.
class FakeWords final : public kodrevina::WordSource {
public:
    FakeWords() = default;
    explicit FakeWords(std::map<int, std::vector<std::string>> words) : words_(std::move(words)) {}

    void add(const std::string &word) { words_[static_cast<int>(word.size())].push_back(word); }

    int count(int length) override
    {
        const auto found = words_.find(length);
        return found == words_.end() ? 0 : static_cast<int>(found->second.size());
    }
    std::string wordAt(int length, int k) override
    {
        const auto found = words_.find(length);
        if (found == words_.end() || k < 0 || k >= static_cast<int>(found->second.size()))
            throw kodrevina::WordSourceError("no such word");
        return found->second[static_cast<std::size_t>(k)];
    }
    bool contains(const std::string &candidate) override
    {
        ++lookups;
        const auto found = words_.find(static_cast<int>(candidate.size()));
        if (found == words_.end())
            return false;
        for (std::string word : found->second) {
            for (char &ch : word)
                ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
            if (word == candidate)
                return true;
        }
        return false;
    }

    int lookups = 0;

private:
    std::map<int, std::vector<std::string>> words_;
};

// Remembers every timer switch and focus request, in order.
class RecordingObserver final : public kodrevina::GameObserver {
public:
    struct Switch {
        kodrevina::GameTimer timer;
        bool on;
        bool operator==(const Switch &) const = default;
    };
    void timerSwitched(kodrevina::GameTimer timer, bool on) override { switches.push_back({timer, on}); }
    void focusRequested(kodrevina::FocusTarget target) override { focus.push_back(target); }

    std::vector<Switch> switches;
    std::vector<kodrevina::FocusTarget> focus;
};

} // namespace testing
