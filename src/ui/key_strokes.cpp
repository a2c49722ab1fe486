#include "key_strokes.h"

#include <QKeyEvent>

bool KeyStrokes::press(const QKeyEvent &event)
{
    Key &key = keys_[event.key()];
    // The server's clock is 32 bits of milliseconds: the difference is taken as it wraps.
    const bool repeat = event.isAutoRepeat() || key.down
                        || (key.released && static_cast<quint32>(event.timestamp() - key.releasedAt) <= repeatGap);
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
    key.releasedAt = event.timestamp();
    if (event.isAutoRepeat() || key.ended)
        return false;
    key.ended = true;
    return true;
}
