#pragma once

// Start-up timestamps for the whole-process benchmark (bench/startup_bench.cpp). Off by
// default; QT_LOGGING_RULES="kodrevina.startup.debug=true" turns them on. Each line is
// "<what> <nanoseconds>" on the category kodrevina.startup, the time read from
// CLOCK_MONOTONIC, the clock the benchmark starts the program by.

#include <QLoggingCategory>

class QWidget;

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace kodrevina::startupProbe {

// Logs "<what> <time>" now.
void mark(const char *what);

// Logs "frame <time>" once, when the window system has been handed a frame that shows the
// window's state as it is now: the next frame the window paints, or, when the state
// changed nothing that needs painting again, the frame already shown, as soon as no
// update is waiting. Call it right after the window's first state is set (after the first
// game is drawn). Does nothing while the category is off.
void watch(QWidget *window);

} // namespace kodrevina::startupProbe
