#include "accessible_label.h"

#include "clickable_label.h"

namespace {

QAccessibleInterface *buttonLabelFactory(const QString &className, QObject *object)
{
    // Qt asks with every class name of the object's hierarchy in turn, the most derived first.
    if (className != QLatin1String("ClickableLabel"))
        return nullptr;
    auto *label = qobject_cast<ClickableLabel *>(object);
    return label ? new AccessibleButtonLabel(label) : nullptr;
}

} // namespace

AccessibleButtonLabel::AccessibleButtonLabel(ClickableLabel *label) : QAccessibleWidget(label, QAccessible::Button) {}

ClickableLabel *AccessibleButtonLabel::label() const { return static_cast<ClickableLabel *>(widget()); }

QString AccessibleButtonLabel::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString given = widget()->accessibleName();
        return given.isEmpty() ? label()->text() : given;
    }
    return QAccessibleWidget::text(t);
}

QStringList AccessibleButtonLabel::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    names.prepend(pressAction());
    return names;
}

void AccessibleButtonLabel::doAction(const QString &actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // A disabled label gets no clicks; its action is as dead.
    if (label()->isEnabled())
        emit label()->clicked();
}

namespace kodrevina {

void installAccessibility() { QAccessible::installFactory(buttonLabelFactory); }

} // namespace kodrevina
