#include "startup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <ctime>

Q_LOGGING_CATEGORY(lcStartup, "kodrevina.startup", QtWarningMsg)

namespace kodrevina::startupProbe {

namespace {

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Waits for the window to show its state as it was when the watch began.
//
// A widget window paints in one pass, on the event that asks for it: the update request
// posted to the window, or the platform's expose (or its own update request) to the window
// handle. The pass paints the dirty widgets and flushes the backing store to the window
// system. The filter runs that event itself, so it reads the clock when the pass has
// returned; a pass that painted any widget of the window is the frame.
//
// A state that changed nothing on the screen needs no pass: the check event, posted behind
// any update request already waiting, finds the window exposed and unpainted since, so the
// frame already shown is the one, and it is reported then.
class FrameWatch final : public QObject {
public:
    explicit FrameWatch(QWidget *window) : QObject(window), window_(window)
    {
        qApp->installEventFilter(this);
        QCoreApplication::postEvent(this, new QEvent(checkEvent()), Qt::LowEventPriority);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != checkEvent())
            return QObject::event(event);
        if (!done_ && window_ && window_->windowHandle() && window_->windowHandle()->isExposed())
            report();
        return true;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (done_ || !window_)
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint) {
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == window_)
                painted_ = true;
            return false;
        }
        const bool drivesFrame = (watched == window_.data() && type == QEvent::UpdateRequest)
                                 || (watched == window_->windowHandle()
                                     && (type == QEvent::Expose || type == QEvent::UpdateRequest));
        // A pass started inside the one being run is part of it.
        if (!drivesFrame || running_)
            return false;
        running_ = true;
        painted_ = false;
        watched->event(event);
        running_ = false;
        if (painted_)
            report();
        return true;
    }

private:
    static QEvent::Type checkEvent()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    void report()
    {
        qCDebug(lcStartup, "frame %lld", static_cast<long long>(monotonicNanoseconds()));
        done_ = true;
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> window_;
    bool running_ = false;
    bool painted_ = false;
    bool done_ = false;
};

} // namespace

void mark(const char *what)
{
    qCDebug(lcStartup, "%s %lld", what, static_cast<long long>(monotonicNanoseconds()));
}

void watch(QWidget *window)
{
    if (!lcStartup().isDebugEnabled() || !window)
        return;
    new FrameWatch(window);
}

} // namespace kodrevina::startupProbe
