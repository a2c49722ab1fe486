/*
 * Makes the bar readable to assistive technology through Qt's accessibility factories. The first
 * TimeBar built installs the factory; Qt then asks it for an interface by class name, and that
 * interface reads the ticks from the widget at each query. setTicks only stores the number: it
 * neither repaints nor sends an accessibility event.
 */
#include "time_bar.h"

#include "game.h"

#include <QAccessibleWidget>

namespace {

class TimeBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TimeBarAccessible(TimeBar *bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    // The value interface is a second base class, so it needs its own cast to get the right
    // address; without this branch a reader would find no value.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name: return QStringLiteral("Vreme");
        case QAccessible::Description: return QStringLiteral("Protekle sekunde od %1").arg(kodrevina::Game::answerTicks);
        case QAccessible::Value:
            return QStringLiteral("%1 od %2").arg(bar()->ticks()).arg(kodrevina::Game::answerTicks);
        default: return QAccessibleWidget::text(kind);
        }
    }

    QVariant currentValue() const override { return bar()->ticks(); }
    void setCurrentValue(const QVariant &) override {} // the clock's, not the player's
    QVariant maximumValue() const override { return kodrevina::Game::answerTicks; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    TimeBar *bar() const { return static_cast<TimeBar *>(widget()); }
};

QAccessibleInterface *timeBarFactory(const QString &className, QObject *object)
{
    // Null for other classes leaves them to Qt's other factories. The name matches because TimeBar
    // carries Q_OBJECT.
    if (className == QLatin1String("TimeBar") && object && object->isWidgetType())
        return new TimeBarAccessible(static_cast<TimeBar *>(object));
    return nullptr;
}

} // namespace

TimeBar::TimeBar(QWidget *parent) : QFrame(parent)
{
    // A function's static is initialised once, so further bars do not install the factory again.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(timeBarFactory);
        return true;
    }();
}

void TimeBar::setTicks(int ticks) { ticks_ = ticks; }
