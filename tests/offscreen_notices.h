#pragma once

// The offscreen platform can neither raise a window nor pass on its size hints, and says so
// as an uncategorised warning each time a companion window opens: thousands of lines in a
// soak run, in which a real warning would be lost. Qt's logging rules can only silence the
// whole default category, so these two notices alone are dropped here; every other message
// goes on to the handler before. In a test, call it from a test function or initTestCase,
// once Qt Test has installed its own handler; a second call does nothing.

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <utility>

namespace testing {

inline void dropOffscreenNotices()
{
    static bool installed = false;
    static QtMessageHandler next = nullptr;
    if (std::exchange(installed, true))
        return;
    next = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        const bool notice = type == QtWarningMsg && QGuiApplication::platformName() == QLatin1String("offscreen")
                            && (message == QLatin1String("This plugin does not support raise()")
                                || message == QLatin1String("This plugin does not support propagateSizeHints()"));
        if (!notice)
            next(type, context, message);
    });
}

} // namespace testing
