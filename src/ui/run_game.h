#pragma once

#include "random_source.h"
#include "round_of_the_day.h"
#include "word_source.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

namespace kodrevina {

// Opens the window on these words, plays until it closes and returns the exit status: 0, or
// 1 when the words fail, at start-up (the window is gone before the message shows) or later.
// beforeShowing, when given, runs once the window is built and before it shows; a
// WordSourceError from it is a failure at start-up.
int runGame(std::unique_ptr<WordSource> words, std::unique_ptr<RandomSource> random,
            const std::function<void()> &beforeShowing = {});

// The program's game: the dictionary the player chose (bytes, as the command line gave
// them), or else the one found, read on a thread of its own from before the window is built.
// The window does not wait for it: a file read by the time the window is built has its first
// game drawn before the window shows; a larger one shows the window first, which takes no
// input until the words are in and the first game is drawn. Returns as runGame above; a file
// that cannot be played with is reported and ends the program with 1.
int runGame(const QByteArray &chosenDictionary, const std::optional<RoundDate> &roundOfTheDay);

} // namespace kodrevina
