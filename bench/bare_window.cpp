#include "bare_window.h"

#include "button_label.h"
#include "slots.h"
#include "widget_style.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegion>

namespace kodrevina::bench {

namespace {

using namespace kodrevina::style;

template <typename Widget> Widget *at(Widget *widget, const QRect &geometry)
{
    widget->setGeometry(geometry);
    return widget;
}

QLabel *label(QWidget *parent, const QRect &geometry, const QString &caption, const QFont &font,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    QLabel *result = at(new QLabel(caption, parent), geometry);
    result->setFont(font);
    result->setAlignment(alignment);
    return result;
}

void buttonLabel(QWidget *parent, const QRect &geometry, const QString &caption)
{
    ButtonLabel *result = at(new ButtonLabel(caption, parent), geometry);
    result->setFont(gameFont(12, false));
    fillBackground(result, controlBack);
}

QLineEdit *textBox(QWidget *parent, const QRect &geometry)
{
    QLineEdit *result = at(new QLineEdit(parent), geometry);
    result->setFont(gameFont(11.25, true));
    result->setAlignment(Qt::AlignCenter);
    result->setMaxLength(15);
    result->setEnabled(false);
    fillBackground(result, controlBack);
    return result;
}

} // namespace

std::unique_ptr<QWidget> bareWindow()
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(QStringLiteral("Kodrevina - Demo"));
    window->setFixedSize(px(5580), px(2565));
    fillBackground(window.get(), windowBack);

    QFrame *slotsBox = at(new QFrame(window.get()), twipsRect(150, 300, 3600, 315));
    singleBorder(slotsBox);
    fillBackground(slotsBox, controlBack);
    slotsBox->setFocusPolicy(Qt::ClickFocus);
    const QPoint slotOrigin = slotsBox->contentsRect().topLeft();
    for (int i = 0; i < kodrevina::slotCount; ++i) {
        QLabel *slot = label(slotsBox, twipsRect(-15 + 300 * i, -15, 315, 315).translated(slotOrigin), QString(),
                             gameFont(9.75, true), Qt::AlignCenter);
        singleBorder(slot);
        fillBackground(slot, controlBack);
        slot->setMask(QRegion(slotsBox->contentsRect().translated(-slot->pos()) & slot->rect()));
    }

    textBox(window.get(), twipsRect(150, 750, 3615, 375));
    label(window.get(), twipsRect(150, 1200, 2865, 315), QStringLiteral("Racunar je sastavio rec:"),
          gameFont(11.25, true));
    textBox(window.get(), twipsRect(150, 1500, 3615, 375));

    buttonLabel(window.get(), twipsRect(150, 2100, 1515, 375), QStringLiteral("Start"));
    label(window.get(), twipsRect(1950, 2100, 3465, 315), QString(), gameFont(11.25, true));
    buttonLabel(window.get(), twipsRect(3900, 300, 1515, 375), QStringLiteral("Nova"));
    buttonLabel(window.get(), twipsRect(3900, 750, 1515, 375), QStringLiteral("Izlaz"));

    QWidget *pointsBox = at(new QWidget(window.get()), twipsRect(4050, 1200, 1365, 315));
    fillBackground(pointsBox, windowBack);
    label(pointsBox, twipsRect(0, 0, 615, 315), QStringLiteral("Poeni:"), gameFont(11.25, true));
    label(pointsBox, twipsRect(750, 0, 465, 315), QStringLiteral("0"), gameFont(11.25, true),
          Qt::AlignHCenter | Qt::AlignTop);

    QFrame *track = at(new QFrame(window.get()), twipsRect(3900, 1650, 1515, 315));
    singleBorder(track);
    fillBackground(track, windowBack);
    const QRect inside = track->contentsRect();
    QWidget *bar = at(new QWidget(track), QRect(inside.left() - 1, inside.top(), 1, inside.height()));
    fillBackground(bar, controlBack);
    bar->setMask(QRegion(1, 0, inside.width() + 1, inside.height()));
    return window;
}

} // namespace kodrevina::bench
