#pragma once

// Keys as the window system hands them over, each event stamped with its time. The game
// tells a held key's repeats (a release and a press of one time) from a person's taps by
// these times, so keys typed here keep a person's pace: every tap is held 50 ms and the
// next comes 100 ms after it. QTest stamps its keys with the real clock, which puts a whole
// script within a millisecond, the way a held key looks.

#include <QCoreApplication>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>

namespace testing {

// The time of the last key event sent, in milliseconds: one clock for every window.
inline ulong &keyClock()
{
    static ulong clock = 1000;
    return clock;
}

// One key event at the time given, delivered at once.
inline void sendKeyAt(QWindow *window, QEvent::Type type, Qt::Key key, ulong at, bool autoRepeat = false,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const char ascii = QTest::keyToAscii(key);
    const QString text = ascii ? QString(QLatin1Char(ascii)) : QString();
    keyClock() = std::max(keyClock(), at);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(window, at, type, key,
                                                                                        modifiers, text, autoRepeat);
    QCoreApplication::processEvents();
}

// A person's tap on the key.
inline void tapKey(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const ulong pressed = keyClock() + 100;
    sendKeyAt(window, QEvent::KeyPress, key, pressed, false, modifiers);
    sendKeyAt(window, QEvent::KeyRelease, key, pressed + 50, false, modifiers);
}

} // namespace testing
