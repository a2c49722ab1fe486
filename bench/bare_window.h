#pragma once

// A window with the same controls as the game's, but no game and no dictionary: the
// baseline both start-up benchmarks compare the game's window with.

#include <QWidget>

#include <memory>

namespace kodrevina::bench {

// The controls GameWindow builds (GameWindowControls), in a window with the same flags, title, size
// and colour; not shown yet.
std::unique_ptr<QWidget> bareWindow();

} // namespace kodrevina::bench
