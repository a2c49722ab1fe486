#pragma once

#include <QtGlobal>

#include <map>

class QKeyEvent;

// Tells the strokes of a key from the repeats of a held one, so that a held key acts once.
// X repeats a held key as a release and a press, stamped one after the other: the same
// millisecond on an idle server, a few apart on a busy one. Qt marks the pair as a repeat
// only when it has read the press by the time it handles the release, which a busy program
// has not. So, Qt's mark aside, a press repeats the held key when the key was never let go
// (a repeat without releases) or when it comes within repeatGap of the key's release by the
// server's clock, however late it is read. A finger's quickest second tap leaves the key up
// for twice that and more; a script that taps keys must leave them up as long.
class KeyStrokes {
public:
    // Milliseconds, by the events' timestamps (or, lacking them, by when they are handled).
    static constexpr quint32 repeatGap = 20;

    // Whether this press begins a stroke of its key; false when it repeats a held key.
    bool press(const QKeyEvent &event);
    // Whether this release is the first of its key's stroke: the one that acts, on a key that
    // acts when released. Later ones (a held key let go after Qt missed its repeat) are not.
    bool release(const QKeyEvent &event);
    // Forgets every key: the window lost the keyboard, and with it the releases to come.
    void forget() { keys_.clear(); }

private:
    struct Key {
        bool down = false;     // pressed, and no release seen since
        bool released = false; // releasedAt holds a release
        bool ended = false;    // this stroke has had its first release
        quint64 releasedAt = 0;
    };
    std::map<int, Key> keys_;
};
