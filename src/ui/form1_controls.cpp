#include "form1_controls.h"

#include "button_label.h"
#include "game.h"
#include "time_bar.h"
#include "widget_style.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegion>
#include <QStyle>

using namespace kodrevina::style;

namespace {

template <typename Widget>
Widget *place(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel *label(QWidget *parent, const char *name, const QRect &geometry, const QString &caption, const QFont &font,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    auto *result = place(new QLabel(caption, parent), name, geometry);
    result->setFont(font);
    result->setAlignment(alignment);
    return result;
}

ButtonLabel *buttonLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &caption,
                         const QStringList &captions = {})
{
    auto *result = place(new ButtonLabel(caption, parent), name, geometry);
    result->setFont(gameFont(12, false));
    fitFont(result, captions.isEmpty() ? QStringList{caption} : captions);
    fillBackground(result, controlBack);
    return result;
}

QLineEdit *textBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *result = place(new QLineEdit(parent), name, geometry);
    result->setFont(gameFont(11.25, true));
    // A line edit writes inside its frame, two pixels in from either side; the most it is
    // given is twelve letters (the slots), the computer's word having at most twelve too.
    const int frame = result->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, result);
    fitFont(result, repeatedLetters(kodrevina::slotCount),
            result->contentsRect().adjusted(frame + 2, frame, -(frame + 2), -frame));
    result->setAlignment(Qt::AlignCenter);
    result->setMaxLength(kodrevina::Game::maxAnswerLength);
    result->setEnabled(false);
    fillBackground(result, controlBack);
    return result;
}

} // namespace

QString Form1Controls::slotName(int slot, char letter)
{
    const QString place = QStringLiteral("Slovo %1").arg(slot + 1);
    return letter ? place + QStringLiteral(": ") + QLatin1Char(letter) : place;
}

QString Form1Controls::infoText(kodrevina::Message message)
{
    switch (message) {
    case kodrevina::Message::none: break;
    case kodrevina::Message::timeUp: return QStringLiteral("Vreme je isteklo.");
    case kodrevina::Message::noSuchWord: return QStringLiteral("Takva rec ne postoji.");
    case kodrevina::Message::accepted: return QStringLiteral("Prihvatamo vasu rec.");
    }
    return {};
}

QString Form1Controls::pointsName(int points) { return QStringLiteral("Poeni: %1").arg(points); }

void Form1Controls::setupUi(QWidget *window)
{
    window->setWindowTitle(QStringLiteral("Kodrevina - Demo"));
    window->setFixedSize(px(5580), px(2565));
    fillBackground(window, windowBack);
    // Disabled text is still read: the computer's word, the answer after the time ran out,
    // the disabled Start. The window's disabled text colour stands out from the controls'
    // colour as well as enabled text does; the controls take it from the window.
    QPalette palette = window->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    window->setPalette(palette);

    picSlova = place(new QFrame(window), "picSlova", twipsRect(150, 300, 3600, 315));
    singleBorder(picSlova);
    fillBackground(picSlova, controlBack);
    picSlova->setFocusPolicy(Qt::ClickFocus);
    // The slots overlap the row's border by a pixel all round; they are cut to its inner
    // area, so the row's own border stays drawn (as the bar's track does).
    const QRect inner = picSlova->contentsRect();
    for (int i = 0; i < kodrevina::slotCount; ++i) {
        const QByteArray name = "lblSlovo" + QByteArray::number(i);
        QLabel *slot = label(picSlova, name.constData(), twipsRect(-15 + 300 * i, -15, 315, 315).translated(inner.topLeft()),
                             QString(), gameFont(9.75, true), Qt::AlignCenter);
        singleBorder(slot);
        fillBackground(slot, controlBack);
        fitFont(slot, repeatedLetters(1));
        // (A mask reaching beyond the slot would hide its neighbours as if it covered them.)
        slot->setMask(QRegion(inner.translated(-slot->pos()) & slot->rect()));
        // Named by its place (and once it is fixed, its letter: Form1 renames it), so that the
        // flicker of its caption tells assistive technology nothing.
        slot->setAccessibleName(slotName(i, 0));
        lblSlovo[static_cast<std::size_t>(i)] = slot;
    }

    txtInput = textBox(window, "txtInput", twipsRect(150, 750, 3615, 375));
    txtInput->setAccessibleName(QStringLiteral("Vasa rec"));

    Label1 = label(window, "Label1", twipsRect(150, 1200, 2865, 315), QStringLiteral("Racunar je sastavio rec:"),
                   gameFont(11.25, true));
    fitFont(Label1, {Label1->text()});
    txtNajduza = textBox(window, "txtNajduza", twipsRect(150, 1500, 3615, 375));
    txtNajduza->setAccessibleName(QStringLiteral("Rec racunara"));

    lblStartStop = buttonLabel(window, "lblStartStop", twipsRect(150, 2100, 1515, 375), QStringLiteral("Start"),
                               {QStringLiteral("Start"), QStringLiteral("Stop")});
    // The one button that takes the focus: the window's first, and where a new game puts it.
    lblStartStop->setFocusPolicy(Qt::StrongFocus);
    lblInfo = label(window, "lblInfo", twipsRect(1950, 2100, 3465, 315), QString(), gameFont(11.25, true));
    fitFont(lblInfo, {infoText(kodrevina::Message::timeUp), infoText(kodrevina::Message::noSuchWord),
                      infoText(kodrevina::Message::accepted)});
    lblNova = buttonLabel(window, "lblNova", twipsRect(3900, 300, 1515, 375), QStringLiteral("Nova"));
    lblIzlaz = buttonLabel(window, "lblIzlaz", twipsRect(3900, 750, 1515, 375), QStringLiteral("Izlaz"));

    picBack1 = place(new QWidget(window), "picBack1", twipsRect(4050, 1200, 1365, 315));
    fillBackground(picBack1, windowBack);
    Label2 = label(picBack1, "Label2", twipsRect(0, 0, 615, 315), QStringLiteral("Poeni:"), gameFont(11.25, true));
    fitFont(Label2, {Label2->text()});
    lblPoeni = label(picBack1, "lblPoeni", twipsRect(750, 0, 465, 315), QStringLiteral("0"), gameFont(11.25, true),
                     Qt::AlignHCenter | Qt::AlignTop);
    lblPoeni->setAccessibleName(pointsName(0));
    // The most and the fewest points: twelve letters at once, two letters at the last second.
    fitFont(lblPoeni, {QString::number(10 * kodrevina::slotCount), QString::number(10 * 2 - kodrevina::Game::answerTicks)});

    picVreme = place(new TimeBar(window), "picVreme", twipsRect(3900, 1650, 1515, 315));
    singleBorder(picVreme);
    fillBackground(picVreme, windowBack);
    // The bar starts one pixel left of the track's inner edge and grows to the right.
    const QRect track = picVreme->contentsRect();
    picProgres = place(new QWidget(picVreme), "picProgres", QRect(track.left() - 1, track.top(), 1, track.height()));
    fillBackground(picProgres, controlBack);
    // Its first column lies on the track's left border, which stays drawn over it.
    picProgres->setMask(QRegion(1, 0, track.width() + 1, track.height()));
}
