/*
 * Has Form1Controls fill a plain QWidget the caller then owns.
 */
#include "bare_window.h"

#include "form1_controls.h"

namespace kodrevina::bench {

std::unique_ptr<QWidget> bareWindow()
{
    // No parent, so the unique_ptr alone deletes it.
    auto window = std::make_unique<QWidget>(nullptr, Form1Controls::gameWindowFlags);
    Form1Controls().setupUi(window.get());
    return window;
}

} // namespace kodrevina::bench
