#include "game_window_controls.h"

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

// Where the controls stand in the window, in pixels at 96 dpi. The left column: the slots,
// the answer, the computer's word, Start and the message; the right one: Nova, Izlaz, the
// points and the time bar.
constexpr QSize windowSize(372, 171);
constexpr QRect slotRowRect(10, 20, 240, 21);
// A slot within the row: each 21 pixels square, overlapping its neighbours' borders and the
// row's by a pixel.
constexpr QRect slotRect(int slot) { return {-1 + 20 * slot, -1, 21, 21}; }
constexpr QRect answerRect(10, 50, 241, 25);
constexpr QRect computerWordCaptionRect(10, 80, 191, 21);
constexpr QRect computerWordRect(10, 100, 241, 25);
constexpr QRect startStopRect(10, 140, 101, 25);
constexpr QRect messageRect(130, 140, 231, 21);
constexpr QRect newGameRect(260, 20, 101, 25);
constexpr QRect quitRect(260, 50, 101, 25);
constexpr QRect pointsPanelRect(270, 80, 91, 21);
// Within the points panel.
constexpr QRect pointsCaptionRect(0, 0, 41, 21);
constexpr QRect pointsRect(50, 0, 31, 21);
constexpr QRect timeBarRect(260, 110, 101, 21);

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
    // A line edit writes two pixels inside its frame; it holds at most twelve letters.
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

QString GameWindowControls::slotName(int slot, char letter)
{
    const QString place = QStringLiteral("Slovo %1").arg(slot + 1);
    return letter ? place + QStringLiteral(": ") + QLatin1Char(letter) : place;
}

QString GameWindowControls::infoText(kodrevina::Message message)
{
    switch (message) {
    case kodrevina::Message::none: break;
    case kodrevina::Message::timeUp: return QStringLiteral("Vreme je isteklo.");
    case kodrevina::Message::noSuchWord: return QStringLiteral("Takva rec ne postoji.");
    case kodrevina::Message::accepted: return QStringLiteral("Prihvatamo vasu rec.");
    }
    return {};
}

QString GameWindowControls::title(const QString &round)
{
    return QStringLiteral("Kodrevina - ") + (round.isEmpty() ? QStringLiteral("Demo") : round);
}

void GameWindowControls::setupUi(QWidget *window)
{
    window->setWindowTitle(title());
    window->setFixedSize(windowSize);
    fillBackground(window, windowBack);
    // Disabled text is still read (the computer's word, the answer after the time ran out,
    // Start): the controls take a disabled text colour from the window that stands out.
    QPalette palette = window->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    window->setPalette(palette);

    auto *slotRow = place(new QFrame(window), "picSlova", slotRowRect);
    singleBorder(slotRow);
    fillBackground(slotRow, controlBack);
    slotRow->setFocusPolicy(Qt::ClickFocus);
    // The slots overlap the row's border by a pixel all round; they are cut to its inner
    // area, so the row's own border stays drawn (as the bar's track does).
    const QRect inner = slotRow->contentsRect();
    for (int i = 0; i < kodrevina::slotCount; ++i) {
        const QByteArray name = "lblSlovo" + QByteArray::number(i);
        QLabel *slot = label(slotRow, name.constData(), slotRect(i).translated(inner.topLeft()),
                             QString(), gameFont(9.75, true), Qt::AlignCenter);
        singleBorder(slot);
        fillBackground(slot, controlBack);
        fitFont(slot, repeatedLetters(1));
        // (A mask reaching beyond the slot would hide its neighbours as if it covered them.)
        slot->setMask(QRegion(inner.translated(-slot->pos()) & slot->rect()));
        // Named by its place (GameWindow adds the letter once fixed): the flicker tells nothing.
        slot->setAccessibleName(slotName(i, 0));
        slotLabels_[static_cast<std::size_t>(i)] = slot;
    }

    answerBox_ = textBox(window, "txtInput", answerRect);
    answerBox_->setAccessibleName(QStringLiteral("Vaša reč"));

    computerWordCaption_ = label(window, "Label1", computerWordCaptionRect, QStringLiteral("Racunar je sastavio rec:"),
                   gameFont(11.25, true));
    fitFont(computerWordCaption_, {computerWordCaption_->text()});
    computerWordBox_ = textBox(window, "txtNajduza", computerWordRect);
    computerWordBox_->setAccessibleName(QStringLiteral("Reč računara"));

    startStopButton_ = buttonLabel(window, "lblStartStop", startStopRect, QStringLiteral("Start"),
                               {QStringLiteral("Start"), QStringLiteral("Stop")});
    // The window's first focus, and where a new game puts it.
    startStopButton_->setFocusPolicy(Qt::StrongFocus);
    messageLabel_ = label(window, "lblInfo", messageRect, QString(), gameFont(11.25, true));
    fitFont(messageLabel_, {infoText(kodrevina::Message::timeUp), infoText(kodrevina::Message::noSuchWord),
                      infoText(kodrevina::Message::accepted)});
    newGameButton_ = buttonLabel(window, "lblNova", newGameRect, QStringLiteral("Nova"));
    quitButton_ = buttonLabel(window, "lblIzlaz", quitRect, QStringLiteral("Izlaz"));
    // Reached by Tab too, and Nova is where the focus goes once the round is over.
    newGameButton_->setFocusPolicy(Qt::StrongFocus);
    quitButton_->setFocusPolicy(Qt::StrongFocus);

    auto *pointsPanel = place(new QWidget(window), "picBack1", pointsPanelRect);
    fillBackground(pointsPanel, windowBack);
    auto *pointsCaption = label(pointsPanel, "Label2", pointsCaptionRect, QStringLiteral("Poeni:"), gameFont(11.25, true));
    fitFont(pointsCaption, {pointsCaption->text()});
    pointsLabel_ = label(pointsPanel, "lblPoeni", pointsRect, QStringLiteral("0"), gameFont(11.25, true),
                     Qt::AlignHCenter | Qt::AlignTop);
    // Read as its number after its caption, once: the caption names it.
    pointsCaption->setBuddy(pointsLabel_);
    // The most and the fewest points: twelve letters at once, two letters at the last second.
    fitFont(pointsLabel_, {QString::number(10 * kodrevina::slotCount), QString::number(10 * 2 - kodrevina::Game::answerTicks)});

    timeBar_ = place(new TimeBar(window), "picVreme", timeBarRect);
    singleBorder(timeBar_);
    fillBackground(timeBar_, windowBack);
    // The bar starts one pixel left of the track's inner edge and grows to the right.
    const QRect track = timeBar_->contentsRect();
    timeFill_ = place(new QWidget(timeBar_), "picProgres", QRect(track.left() - 1, track.top(), 1, track.height()));
    fillBackground(timeFill_, controlBack);
    // Its first column lies on the track's left border, which stays drawn over it.
    timeFill_->setMask(QRegion(1, 0, track.width() + 1, track.height()));
}
