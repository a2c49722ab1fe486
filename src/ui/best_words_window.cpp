#include "best_words_window.h"

#include "widget_style.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace kodrevina;

namespace {

// The list's columns.
enum Column { wordColumn, lengthColumn, pointsColumn, markColumn, columnCount };

// The gap between the game window and its companion, in pixels.
constexpr int gap = 8;

// "1 poen", "2 poena", "11 poena", "21 poen", "-39 poena".
QString pointsText(int points)
{
    const int magnitude = points < 0 ? -points : points;
    const bool one = magnitude % 10 == 1 && magnitude % 100 != 11;
    return QStringLiteral("%1 %2").arg(points).arg(one ? QStringLiteral("poen") : QStringLiteral("poena"));
}

QString markText(const BestWord &word)
{
    QStringList marks;
    if (word.computerWord)
        marks << QString::fromLatin1(BestWordsWindow::computerMark);
    if (word.playerWord)
        marks << QString::fromLatin1(BestWordsWindow::playerMark);
    return marks.join(QStringLiteral(", "));
}

} // namespace

BestWordsWindow::BestWordsWindow(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QString::fromLatin1(title));
    setObjectName(QStringLiteral("bestWords"));
    style::fillBackground(this, style::windowBack);

    heading_ = new QLabel(QString::fromLatin1(heading), this);
    heading_->setFont(style::gameFont(11.25, true));
    letters_ = new QLabel(this);
    letters_->setFont(style::gameFont(11.25, true));
    letters_->setAccessibleName(QStringLiteral("Slova"));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("bestWordsList"));
    list_->setFont(style::gameFont(9.75, false));
    list_->header()->setFont(style::gameFont(9.75, true));
    style::fillBackground(list_, style::controlBack);
    style::fillBackground(list_->viewport(), style::controlBack);
    list_->setColumnCount(columnCount);
    list_->setHeaderLabels({QStringLiteral("Rec"), QStringLiteral("Slova"), QStringLiteral("Poeni"), QString()});
    list_->headerItem()->setData(markColumn, Qt::AccessibleTextRole, QStringLiteral("Oznaka"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setTabKeyNavigation(false);
    list_->header()->setSectionsMovable(false);
    list_->header()->setStretchLastSection(true);
    list_->setAccessibleName(QString::fromLatin1(title));
    list_->setAccessibleDescription(QStringLiteral("Rec, broj slova, poeni koje bi donela i oznaka: %1 ili %2")
                                        .arg(QString::fromLatin1(computerMark), QString::fromLatin1(playerMark)));
    heading_->setBuddy(list_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(style::px(150), style::px(150), style::px(150), style::px(150));
    layout->setSpacing(style::px(75));
    layout->addWidget(heading_);
    layout->addWidget(letters_);
    layout->addWidget(list_, 1);
    setFocusProxy(list_);
    resize(320, 300);

    // Escape closes the window wherever its focus is.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void BestWordsWindow::setWords(const std::vector<BestWord> &words, const QString &letters)
{
    letters_->setText(letters.toUpper().split(QString(), Qt::SkipEmptyParts).join(QLatin1Char(' ')));
    list_->clear();
    for (const BestWord &best : words) {
        auto *item = new QTreeWidgetItem(list_);
        const QString word = QString::fromStdString(best.word);
        const QString mark = markText(best);
        item->setText(wordColumn, word);
        item->setText(lengthColumn, QString::number(best.length));
        item->setText(pointsColumn, QString::number(best.points));
        item->setText(markColumn, mark);
        item->setTextAlignment(lengthColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(pointsColumn, Qt::AlignRight | Qt::AlignVCenter);
        // Each cell read with what it counts, so a row reads as one sentence.
        item->setData(lengthColumn, Qt::AccessibleTextRole, QStringLiteral("%1 slova").arg(best.length));
        item->setData(pointsColumn, Qt::AccessibleTextRole, pointsText(best.points));
        if (best.computerWord || best.playerWord) {
            QFont bold = list_->font();
            bold.setBold(true);
            for (int column = 0; column < columnCount; ++column)
                item->setFont(column, bold);
        }
    }
    if (words.empty()) {
        auto *item = new QTreeWidgetItem(list_);
        item->setText(wordColumn, QString::fromLatin1(noWords));
        item->setFirstColumnSpanned(true);
        item->setFlags(Qt::ItemIsEnabled);
    }
    for (int column = 0; column < markColumn; ++column)
        list_->resizeColumnToContents(column);
    list_->setCurrentItem(list_->topLevelItem(0));
}

QRect BestWordsWindow::placement(const QRect &gameFrame, const QSize &frameSize, const QRect &available)
{
    QRect frame(QPoint(gameFrame.right() + 1 + gap, gameFrame.top()), frameSize);
    if (frame.right() > available.right()) {
        frame.moveLeft(gameFrame.left() - gap - frameSize.width());
        if (frame.left() < available.left())
            frame.moveRight(available.right());
    }
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    return frame;
}

void BestWordsWindow::placeBeside(const QWidget *gameWindow)
{
    if (!gameWindow)
        return;
    // Before the window is first shown its frame is not known; the game window's frame
    // margins stand in for its own.
    const QRect gameFrame = gameWindow->frameGeometry();
    const QSize margins = gameFrame.size() - gameWindow->geometry().size();
    const QSize frameSize = isVisible() ? frameGeometry().size() : size() + margins;
    const QScreen *screen = gameWindow->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(gameFrame.topLeft(), frameSize);
    move(placement(gameFrame, frameSize, available).topLeft());
}

void BestWordsWindow::showBeside(const QWidget *gameWindow)
{
    placeBeside(gameWindow);
    show();
    raise();
    activateWindow();
    list_->setFocus(Qt::ActiveWindowFocusReason);
}

void BestWordsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!list_->currentItem())
        list_->setCurrentItem(list_->topLevelItem(0));
    list_->setFocus(Qt::OtherFocusReason);
}
