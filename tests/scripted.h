#pragma once

// Test doubles for the game's outside world: randomness and words that a test scripts.

#include "game.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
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
    bool contains(std::string_view candidate) override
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
    void visitWords(const std::function<void(std::string_view, std::size_t)> &visit) override
    {
        for (const auto &[length, words] : words_) {
            for (const std::string &word : words)
                visit(word, word.size());
        }
    }
    // The note of notes on the word, NoKnowledge for any other.
    kodrevina::WordNote noteOn(std::string_view word) override
    {
        asked.emplace_back(word);
        const auto found = notes.find(std::string(word));
        return found == notes.end() ? kodrevina::WordNote{} : found->second;
    }

    int lookups = 0;
    std::map<std::string, kodrevina::WordNote> notes;
    std::vector<std::string> asked; // the words noteOn was asked of, in order

private:
    std::map<int, std::vector<std::string>> words_;
};

// Remembers what each notification said changed, in order.
class RecordingObserver final : public kodrevina::GameObserver {
public:
    void gameChanged(kodrevina::Change changes) override { changes_.push_back(changes); }

    // Whether any notification since the last clear() named the flag.
    bool saw(kodrevina::Change flag) const
    {
        for (const kodrevina::Change changes : changes_) {
            if (kodrevina::has(changes, flag))
                return true;
        }
        return false;
    }
    std::size_t notifications() const { return changes_.size(); }
    void clear() { changes_.clear(); }

private:
    std::vector<kodrevina::Change> changes_;
};

// Queues the draws of one new game in the order the game makes them: the word's length, its
// position k among count words, one draw per filler letter, then a shuffle in which every slot
// swaps with itself. The slots then read the upper-cased word followed by the fillers.
inline void queueNewGame(ScriptedRandom &random, int length, int k, int count, std::string_view fillers = {})
{
    random.queuePick(length, kodrevina::Game::minWordLength, kodrevina::slotCount);
    random.queuePick(k, 0, count - 1);
    for (const char letter : fillers)
        random.queuePick(letter, 'A', 'Z');
    for (int i = 0; i < kodrevina::slotCount; ++i)
        random.queuePick(i, 0, kodrevina::slotCount - 1);
}

// A game whose slots read N E Z A B O R A V N I K (slot 0 to 11), drawn from the stored word
// "Nezaboravnik"; the words also know "zaboravni" and "ne".
struct ScriptedGame {
    FakeWords words;
    ScriptedRandom random;
    RecordingObserver observer;
    kodrevina::Game game{words, random, &observer};

    ScriptedGame()
    {
        words.add("ne");
        words.add("zaboravni");
        words.add("Nezaboravnik");
        newGame();
    }

    void newGame()
    {
        queueNewGame(random, kodrevina::slotCount, 0, 1);
        game.newGame();
    }
    void revealAll()
    {
        game.startStop();
        for (int i = 0; i < kodrevina::slotCount; ++i)
            game.startStop();
    }
    // Typed at the end of the answer, one character at a time, as the box would offer them;
    // returns how many went in.
    int type(std::string_view keys)
    {
        int taken = 0;
        for (const char key : keys)
            taken += game.setAnswer(game.answer() + key) ? 1 : 0;
        return taken;
    }
    void tick(int count)
    {
        for (int i = 0; i < count; ++i)
            game.clockTick();
    }

    // Plays on from a freshly drawn game into the phase: answering has "NE" typed and five
    // ticks gone, judged has judged that, timedOut has let that run out.
    void reach(kodrevina::Phase phase)
    {
        using kodrevina::Phase;
        switch (phase) {
        case Phase::drawn:
            break;
        case Phase::revealing:
            game.startStop();
            break;
        case Phase::answering:
            revealAll();
            type("NE");
            tick(5);
            break;
        case Phase::judged:
            reach(Phase::answering);
            game.submitAnswer();
            break;
        case Phase::timedOut:
            reach(Phase::answering);
            tick(kodrevina::Game::answerTicks - game.clockTicks());
            break;
        }
    }
};

} // namespace testing
