#include "best_words_window.h"

#include "announcer.h"
#include "companion_window.h"
#include "widget_style.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace kodrevina::style;

namespace {

// In the order of the header labels and of texts in showWords; markColumn stays last, as it sets
// the column count and ends the loops.
enum Column { wordColumn, lengthColumn, pointsColumn, markColumn };

// The marks as shown, or (spoken) as said.
QString markOf(const kodrevina::BestWord &word, bool spoken = false)
{
    QStringList marks;
    if (word.computerWord)
        marks << (spoken ? QStringLiteral("računar") : QStringLiteral("racunar"));
    if (word.playerWord)
        marks << (spoken ? QStringLiteral("vaša reč") : QStringLiteral("vasa rec"));
    return marks.join(QStringLiteral(", "));
}

} // namespace

BestWordsWindow::BestWordsWindow(QWidget *gameWindow)
    : QWidget(gameWindow, companionFlags)
{
    setUpCompanion(this, QStringLiteral("najduzeReci"), QStringLiteral("Najduze reci"));
    // Heard once, by its title as it is said; the list in it has no name of its own, so a
    // reader goes on to its current row.
    setAccessibleName(QStringLiteral("Najduže reči"));

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lblNajduze"));
    heading_->setFont(gameFont(11.25, true));
    heading_->setTextFormat(Qt::PlainText);

    // A table, not a tree: assistive technology keeps one interface for each cell of a table
    // it was told of and lets them go with the rows, where a tree makes a new one each time.
    list_ = new QTableWidget(0, markColumn + 1, this);
    list_->setObjectName(QStringLiteral("lstNajduze"));
    list_->setFont(gameFont(11.25, false));
    list_->setHorizontalHeaderLabels({QStringLiteral("Rec"), QStringLiteral("Slova"), QStringLiteral("Poeni"), QString()});
    // Every column named for a reader, as it is said; the marks' column shows no heading.
    const QStringList columnNames = {QStringLiteral("Reč"), QStringLiteral("Slova"), QStringLiteral("Poeni"),
                                     QStringLiteral("Oznaka")};
    for (int column = wordColumn; column <= markColumn; ++column)
        list_->horizontalHeaderItem(column)->setData(Qt::AccessibleTextRole, columnNames[column]);
    QHeaderView *header = list_->horizontalHeader();
    header->setFont(gameFont(9.75, true));
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setMinimumSectionSize(0);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrows move from cell to cell; Tab leaves the list.
    list_->setTabKeyNavigation(false);
    fillBackground(list_, controlBack);
    list_->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(list_);

    shareLine_ = new QLabel(this);
    shareLine_->setObjectName(QStringLiteral("lblRezultat"));
    // Read by its text (showShareLine names it), described as what it is.
    shareLine_->setAccessibleDescription(QStringLiteral("Rezultat igre dana"));
    shareLine_->setFont(gameFont(9.75, true));
    shareLine_->setTextFormat(Qt::PlainText);
    shareLine_->setWordWrap(true);
    shareLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    copyShareLine_ = new QPushButton(QStringLiteral("&Kopiraj rezultat"), this);
    copyShareLine_->setObjectName(QStringLiteral("btnKopiraj"));
    copyShareLine_->setAccessibleName(QStringLiteral("Kopiraj rezultat"));
    copyShareLine_->setFont(gameFont(9.75, false));
    copied_ = new QLabel(this);
    copied_->setObjectName(QStringLiteral("lblKopirano"));
    copied_->setFont(gameFont(9.75, false));
    announcer_ = new Announcer(this);
    announcer_->setObjectName(QStringLiteral("najavaKopiranja"));
    auto *clearCopied = new QTimer(this);
    clearCopied->setObjectName(QStringLiteral("kopiranoTimer"));
    clearCopied->setSingleShot(true);
    clearCopied->setInterval(1600);
    connect(clearCopied, &QTimer::timeout, copied_, &QLabel::clear);
    connect(copyShareLine_, &QPushButton::clicked, this, [this, clearCopied] {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(shareLine_->text(), QClipboard::Clipboard);
        if (clipboard->supportsSelection())
            clipboard->setText(shareLine_->text(), QClipboard::Selection);
        const QString done = QStringLiteral("Rezultat je kopiran.");
        copied_->setText(done);
        announcer_->setGeometry(copied_->geometry());
        announcer_->announce(done);
        clearCopied->start();
    });
    layout->addWidget(shareLine_);
    auto *copying = new QHBoxLayout;
    copying->addWidget(copyShareLine_);
    copying->addWidget(copied_, 1);
    layout->addLayout(copying);
    showShareLine({});

    resize(280, 360);
}

void BestWordsWindow::showWords(const std::vector<kodrevina::BestWord> &words, const QString &refusal)
{
    const QString heading = words.empty() ? QStringLiteral("Od ovih slova nema nijedne reci.")
                                          : QStringLiteral("Najduze reci od ovih slova:");
    heading_->setText(refusal.isEmpty() ? heading : refusal + u'\n' + heading);
    list_->setRowCount(0);
    list_->setRowCount(static_cast<int>(words.size()));
    int row = 0;
    computerRow_ = 0;
    for (const kodrevina::BestWord &word : words) {
        if (word.computerWord)
            computerRow_ = row;
        const QStringList texts = {QString::fromStdString(word.word), QString::number(word.length),
                                   QString::number(word.points), markOf(word)};
        QFont font = list_->font();
        font.setBold(word.computerWord || word.playerWord);
        for (int column = wordColumn; column <= markColumn; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            if (column == lengthColumn || column == pointsColumn)
                item->setTextAlignment(Qt::AlignCenter);
            item->setFont(font);
            if (column == markColumn)
                item->setData(Qt::AccessibleTextRole, markOf(word, true));
            list_->setItem(row, column, item);
        }
        ++row;
    }
    for (int column = wordColumn; column <= markColumn; ++column)
        list_->resizeColumnToContents(column);
    fitWidth();
    // The list opens on the computer's word.
    if (row > 0)
        list_->setCurrentCell(computerRow_, wordColumn);
}

void BestWordsWindow::showShareLine(const QString &line)
{
    shareLine_->setText(line);
    shareLine_->setAccessibleName(line);
    // A screen reader on the button can tell which result it would copy.
    copyShareLine_->setAccessibleDescription(line);
    shareLine_->setVisible(!line.isEmpty());
    copyShareLine_->setVisible(!line.isEmpty());
    copied_->clear();
    copied_->setVisible(!line.isEmpty());
}

void BestWordsWindow::fitWidth()
{
    // Wide enough for what each column's texts need (the last section stretches with the
    // window), whichever font the system gave; never narrower than now, nor beyond the screen.
    const QAbstractItemView &view = *list_;
    // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, hence the base
    // reference.
    int columns = 0;
    for (int column = wordColumn; column <= markColumn; ++column)
        columns += std::max(view.sizeHintForColumn(column), list_->horizontalHeader()->sectionSizeHint(column));
    // The scroll bar's width is reserved even while it is hidden, so a longer list still fits.
    const int frame = list_->frameWidth() * 2 + list_->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    int wanted = columns + frame + margins.left() + margins.right();
    if (const QScreen *screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    // Grows only: at width 420 a wanted 520 resizes and a wanted 380 does not; 2100 on a screen
    // 1920 wide becomes 1920.
    if (wanted > width())
        resize(wanted, height());
}

void BestWordsWindow::openBeside()
{
    ::openBeside(this, parentWidget());
    list_->setFocus();
}

bool BestWordsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A reader told of the list's focus says the table, not its current row: the row is
    // told too, as the focus moving to its cell.
    if (watched == list_ && event->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, list_, [this] {
            QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list_);
            QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
            QAccessibleInterface *cell = cells && list_->hasFocus() && list_->currentRow() >= 0
                                             ? cells->cellAt(list_->currentRow(), list_->currentColumn())
                                             : nullptr;
            if (!cell)
                return;
            QAccessibleEvent focus(list_, QAccessible::Focus);
            focus.setChild(table->indexOfChild(cell));
            QAccessible::updateAccessibility(&focus);
        });
    }
    return QWidget::eventFilter(watched, event);
}
