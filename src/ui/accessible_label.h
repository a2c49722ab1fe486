#pragma once

#include <QAccessibleWidget>

class ClickableLabel;

// What assistive technology sees of a ClickableLabel: a push button named by its caption,
// whose press action does what a click does. Like a click, the action does nothing while
// the label is disabled.
class AccessibleButtonLabel : public QAccessibleWidget {
public:
    explicit AccessibleButtonLabel(ClickableLabel *label);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    ClickableLabel *label() const;
};

namespace kodrevina {

// Makes Qt's accessibility use AccessibleButtonLabel for every ClickableLabel. Qt keeps the
// interface it made first for a widget, so this is called before the window is built.
void installAccessibility();

} // namespace kodrevina
