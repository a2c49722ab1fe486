#include "named_context_menu.h"

#include "announcer.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class NamedContextMenu final : public QObject {
public:
    NamedContextMenu(QWidget *box, const QString &name, std::function<QMenu *()> menu, Announcer *announcer)
        : QObject(box), name_(name), menu_(std::move(menu)), announcer_(announcer)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::ContextMenu)
            return false;
        QMenu *menu = menu_();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setAccessibleName(name_);
        // A reader hears no name of a popup menu: it is said first, then the current action.
        if (announcer_)
            announcer_->announce(name_);
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        // Closed, the menu leaves a reader on its last action: the box is told again that
        // it has the focus, as it still has.
        auto *box = static_cast<QWidget *>(parent());
        connect(menu, &QMenu::aboutToHide, box, [box] {
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus()) {
                    QAccessibleEvent focus(box, QAccessible::Focus);
                    QAccessible::updateAccessibility(&focus);
                }
            });
        });
        for (QAction *action : menu->actions()) {
            if (action->isEnabled() && !action->isSeparator()) {
                menu->setActiveAction(action);
                break;
            }
        }
        return true;
    }

private:
    QString name_;
    std::function<QMenu *()> menu_;
    QPointer<Announcer> announcer_;
};

} // namespace

void nameContextMenu(QWidget *box, const QString &name, std::function<QMenu *()> menu, Announcer *announcer)
{
    new NamedContextMenu(box, name, std::move(menu), announcer);
}
