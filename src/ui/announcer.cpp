/*
 * Gives the announcer and its child their accessible roles through a factory that the first
 * constructor call installs; announce() then renames the child, shows it again and raises an alert
 * on it.
 */
#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface *announcerFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("Announcer"))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    // The announcer's one child.
    if (className == QLatin1String("QWidget") && qobject_cast<Announcer *>(widget->parentWidget()))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent) : QWidget(parent), notice_(new QWidget(this))
{
    // The static's initializer runs once per process, so further announcers do not install the
    // factory again.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(announcerFactory);
        return true;
    }();
    for (QWidget *widget : {static_cast<QWidget *>(this), notice_}) {
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget->setFocusPolicy(Qt::NoFocus);
    }
    notice_->setObjectName(QStringLiteral("obavestenje"));
    notice_->hide();
}

void Announcer::resizeEvent(QResizeEvent *event)
{
    notice_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void Announcer::announce(const QString &text)
{
    // Hiding first makes show() a real change even while the last notice is still up; the name is
    // set in between, so the notice appears already carrying the new text.
    notice_->hide();
    notice_->setAccessibleName(text);
    notice_->show();
    QAccessibleEvent alert(notice_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
