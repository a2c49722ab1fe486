#pragma once

#include "random_source.h"
#include "round_of_the_day.h"
#include "solver.h"
#include "word_source.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kodrevina {

// Opens the window on these words, plays until it closes and returns the exit status: 0, or
// 1 when the words fail, at start-up (the window is gone before the message shows) or later.
// makeSolver, when given, makes the solver for the round's best words; it runs on another
// thread once the first round is over, or the player asks. beforeShowing, when given, runs once the window is
// built and before it shows (main waits there for the dictionary it has been opening
// meanwhile); a WordSourceError from it is a failure at start-up. With roundOfTheDay the
// first game is the round of that date. onFirstStart, when given, runs when the player first
// starts revealing the letters (main has the rest of the dictionary read then).
int runGame(std::unique_ptr<WordSource> words, std::unique_ptr<RandomSource> random,
            std::function<std::shared_ptr<const Solver>()> makeSolver = {}, const std::function<void()> &beforeShowing = {},
            const std::optional<RoundDate> &roundOfTheDay = {}, std::function<void()> onFirstStart = {});

} // namespace kodrevina
