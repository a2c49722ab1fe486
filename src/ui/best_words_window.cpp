#include "best_words_window.h"

#include "companion_window.h"
#include "widget_style.h"

#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace kodrevina::style;

namespace {

enum Column { wordColumn, lengthColumn, pointsColumn, markColumn };

QString markOf(const kodrevina::BestWord &word)
{
    QStringList marks;
    if (word.computerWord)
        marks << QStringLiteral("racunar");
    if (word.playerWord)
        marks << QStringLiteral("vasa rec");
    return marks.join(QStringLiteral(", "));
}

} // namespace

BestWordsWindow::BestWordsWindow(QWidget *gameWindow)
    : QWidget(gameWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), gameWindow_(gameWindow)
{
    setObjectName(QStringLiteral("najduzeReci"));
    setWindowTitle(QStringLiteral("Najduze reci"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    fillBackground(this, windowBack);

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lblNajduze"));
    heading_->setFont(gameFont(11.25, true));
    heading_->setTextFormat(Qt::PlainText);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lstNajduze"));
    list_->setAccessibleName(QStringLiteral("Najduze reci"));
    list_->setFont(gameFont(11.25, false));
    list_->setHeaderLabels({QStringLiteral("Rec"), QStringLiteral("Slova"), QStringLiteral("Poeni"), QString()});
    list_->header()->setFont(gameFont(9.75, true));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fillBackground(list_, controlBack);
    heading_->setBuddy(list_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(list_);

    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    resize(px(4200), px(5400));
}

void BestWordsWindow::showWaiting()
{
    heading_->setText(QStringLiteral("Reci se jos pripremaju..."));
    list_->clear();
}

void BestWordsWindow::showFailure(const QString &message)
{
    heading_->setText(message);
    list_->clear();
}

void BestWordsWindow::showWords(const std::vector<kodrevina::BestWord> &words)
{
    heading_->setText(words.empty() ? QStringLiteral("Od ovih slova nema nijedne reci.")
                                    : QStringLiteral("Najduze reci od ovih slova:"));
    list_->clear();
    QList<QTreeWidgetItem *> items;
    for (const kodrevina::BestWord &word : words) {
        auto *item = new QTreeWidgetItem({QString::fromStdString(word.word), QString::number(word.length),
                                          QString::number(word.points), markOf(word)});
        item->setTextAlignment(lengthColumn, Qt::AlignCenter);
        item->setTextAlignment(pointsColumn, Qt::AlignCenter);
        if (word.computerWord || word.playerWord) {
            QFont bold = list_->font();
            bold.setBold(true);
            for (int column = wordColumn; column <= markColumn; ++column)
                item->setFont(column, bold);
        }
        items << item;
    }
    list_->addTopLevelItems(items);
    for (int column = wordColumn; column <= markColumn; ++column)
        list_->resizeColumnToContents(column);
    if (!items.isEmpty())
        list_->setCurrentItem(items.first());
}

void BestWordsWindow::openBeside()
{
    ::openBeside(this, gameWindow_);
    list_->setFocus();
}
