#pragma once

#include "random_source.h"
#include "word_source.h"

#include <memory>

namespace kodrevina {

// Opens the window on these words, plays until it closes and returns the exit status: 0, or
// 1 when the words fail, at start-up (the window is gone before the message shows) or later.
int runGame(std::unique_ptr<WordSource> words, std::unique_ptr<RandomSource> random);

} // namespace kodrevina
