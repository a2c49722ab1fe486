#pragma once

// A window with the same controls as the game's, but no game and no dictionary: the
// baseline both start-up benchmarks compare the game's window with.

#include <QWidget>

#include <memory>

namespace kodrevina::bench {

// The widgets Form1 builds, of the same classes, with the same window flags and title,
// places, sizes, fonts, colours, borders and focus settings; not shown yet.
std::unique_ptr<QWidget> bareWindow();

} // namespace kodrevina::bench
