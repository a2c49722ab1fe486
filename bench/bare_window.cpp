/*
 * Lays the game's controls on a plain widget.
 */
#include "bare_window.h"

#include "game_window_controls.h"

namespace kodrevina::bench {

std::unique_ptr<QWidget> bareWindow()
{
    // With no parent widget, the unique_ptr is the sole owner.
    auto window = std::make_unique<QWidget>(nullptr, GameWindowControls::gameWindowFlags);
    GameWindowControls().setupUi(window.get());
    return window;
}

} // namespace kodrevina::bench
