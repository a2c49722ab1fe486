#include "key_strokes.h"

#include <QKeyEvent>

#include <chrono>

namespace {

// When the event happened, in milliseconds. Qt hands on the keys a screen reader listens
// to as copies without the server's time; then the time they are handled stands in, and
// a repeat's release and press, read late, are handled together.
quint64 timeOf(const QKeyEvent &event)
{
    if (event.timestamp() != 0)
        return event.timestamp();
    using namespace std::chrono;
    return static_cast<quint64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

bool KeyStrokes::press(const QKeyEvent &event)
{
    Key &key = keys_[event.key()];
    // The server's clock is 32 bits of milliseconds: the difference is taken as it wraps.
    const bool repeat = event.isAutoRepeat() || key.down
                        || (key.released && static_cast<quint32>(timeOf(event) - key.releasedAt) <= repeatGap);
    key.down = true;
    if (!repeat)
        key.ended = false;
    return !repeat;
}

bool KeyStrokes::release(const QKeyEvent &event)
{
    Key &key = keys_[event.key()];
    key.down = false;
    key.released = true;
    key.releasedAt = timeOf(event);
    if (event.isAutoRepeat() || key.ended)
        return false;
    key.ended = true;
    return true;
}
