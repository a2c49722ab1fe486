// The round's best words in the window: F2 or a click on the computer's word opens them once
// the round is over and never before; they show length, points and marks; Nova and Escape
// close them; they are there at once, and the round is closed from then on.

#include "best_words_window.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using kodrevina::Phase;
using testing::Window;

Q_DECLARE_METATYPE(kodrevina::Phase)

namespace {

// The slots read N A P R E D O V A N J E; these are the words the game knows. ZEBRA and
// KOMPJUTER do not fit the slots.
struct BestWordsGame : Window {
    BestWordsGame()
        : Window({{3, {"rad"}},
                  {4, {"ovan"}},
                  {5, {"zebra"}},
                  {6, {"napred", "Napred", "pravda"}},
                  {9, {"kompjuter"}},
                  {12, {"napredovanje"}}})
    {
    }
    BestWordsWindow *view() const { return form->findChild<BestWordsWindow *>(); }
    bool viewShown() const { return view() && view()->isVisible(); }
    // Each row as "WORD length points marks".
    QStringList rows() const
    {
        QStringList result;
        const auto *list = view()->findChild<QTableWidget *>();
        for (int i = 0; i < list->rowCount(); ++i) {
            QStringList row;
            for (int column = 0; column < list->columnCount(); ++column)
                row << list->item(i, column)->text();
            result << row.join(QLatin1Char(' ')).trimmed();
        }
        return result;
    }
    void reach(Phase phase) const { reachOn(*this, phase); }
    static void reachOn(const Window &w, Phase phase)
    {
        if (phase == Phase::drawn)
            return;
        if (phase == Phase::revealing) {
            w.click("lblStartStop");
            return;
        }
        w.revealAll();
        QVERIFY(w.fireClock(7));
        w.keys(QStringLiteral("napred"));
        if (phase == Phase::judged)
            w.key(Qt::Key_Return);
        else if (phase == Phase::timedOut)
            QVERIFY(w.fireClock(kodrevina::Game::answerTicks - 7));
    }
};

} // namespace

class BestWordsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void onlyOnceTheRoundIsOver_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<bool>("opens");
        QTest::newRow("drawn, F2") << Phase::drawn << false << false;
        QTest::newRow("revealing, F2") << Phase::revealing << false << false;
        QTest::newRow("answering, F2") << Phase::answering << false << false;
        QTest::newRow("answering, click") << Phase::answering << true << false;
        QTest::newRow("judged, F2") << Phase::judged << false << true;
        QTest::newRow("judged, click") << Phase::judged << true << true;
        QTest::newRow("timed out, F2") << Phase::timedOut << false << true;
        QTest::newRow("timed out, click") << Phase::timedOut << true << true;
    }
    void onlyOnceTheRoundIsOver()
    {
        QFETCH(Phase, phase);
        QFETCH(bool, byClick);
        QFETCH(bool, opens);
        BestWordsGame w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.reach(phase);
        QCOMPARE(w.game().phase(), phase);
        // The tooltip names the way in only when there is one.
        QCOMPARE(w.find("txtNajduza")->toolTip().contains(QLatin1String("F2")), opens);
        if (byClick)
            QTest::mouseClick(w.find("txtNajduza"), Qt::LeftButton);
        else
            w.key(Qt::Key_F2);
        QTRY_COMPARE(w.viewShown(), opens);
        if (!opens)
            QVERIFY(!w.view());
    }

    // After a verdict the points are those of its time (7 s); after the time-out those of 60 s.
    void listsAndMarks_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("accepted at 7 s") << Phase::judged
                                        << QStringList{"NAPREDOVANJE 12 113 racunar", "NAPRED 6 53 vasa rec",
                                                       "PRAVDA 6 53", "OVAN 4 33", "RAD 3 23"};
        QTest::newRow("time ran out") << Phase::timedOut
                                      << QStringList{"NAPREDOVANJE 12 60 racunar", "NAPRED 6 0", "PRAVDA 6 0",
                                                     "OVAN 4 -20", "RAD 3 -30"};
    }
    void listsAndMarks()
    {
        QFETCH(Phase, phase);
        QFETCH(QStringList, rows);
        BestWordsGame w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.reach(phase);
        w.key(Qt::Key_F2);
        QTRY_COMPARE(w.rows(), rows);
        // Beside the game's window, not over it.
        QVERIFY(!w.view()->frameGeometry().intersects(w.form->frameGeometry()));
        auto *list = w.view()->findChild<QTableWidget *>();
        QTRY_COMPARE(QApplication::focusWidget(), list);
        // To a reader: the window by its name as said, once (the list has none of its own);
        // the list opens on the computer's word; every column is named, the marks' too.
        QCOMPARE(QAccessible::queryAccessibleInterface(w.view())->text(QAccessible::Name),
                 QStringLiteral("Najduže reči"));
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(table->text(QAccessible::Name), QString());
        QVERIFY(rows.at(list->currentRow()).endsWith(QLatin1String("racunar")));
        const QStringList columns = {QStringLiteral("Reč"), QStringLiteral("Slova"), QStringLiteral("Poeni"),
                                     QStringLiteral("Oznaka")};
        for (int column = 0; column < columns.size(); ++column) {
            QAccessibleInterface *cell = table->tableInterface()->cellAt(list->currentRow(), column);
            const QList<QAccessibleInterface *> headers = cell->tableCellInterface()->columnHeaderCells();
            QCOMPARE(headers.size(), 1);
            const QString header = headers.first()->text(QAccessible::Name);
            // Qt hands the header cells over unregistered: registered, they can go.
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(headers.first()));
            QCOMPARE(header, columns[column]);
        }
        QCOMPARE(table->tableInterface()->cellAt(list->currentRow(), 3)->text(QAccessible::Name),
                 QStringLiteral("računar"));
    }

    // The heading says first why the round's last answer was refused, as far as the words
    // know; the info line keeps its own message.
    void headingSaysWhyRefused_data()
    {
        QTest::addColumn<QString>("answer"); // empty: the time runs out
        QTest::addColumn<QString>("heading");
        const QString list = QStringLiteral("Najduze reci od ovih slova:");
        QTest::newRow("a form") << "napreda" << "NAPREDA je oblik reci NAPRED.\n" + list;
        QTest::newRow("a name") << "drava" << "DRAVA je ime.\n" + list;
        QTest::newRow("unknown to the words") << "voda" << "Recnik ne zna rec VODA.\n" + list;
        QTest::newRow("words that keep no notes on it") << "pero" << list;
        QTest::newRow("one letter") << "p" << list;
        QTest::newRow("accepted") << "napred" << list;
        QTest::newRow("time ran out") << "" << list;
    }
    void headingSaysWhyRefused()
    {
        using Kind = kodrevina::WordNote::Kind;
        QFETCH(QString, answer);
        QFETCH(QString, heading);
        BestWordsGame w;
        w.words->notes = {{"NAPREDA", {Kind::FormOf, "NAPRED"}}, {"DRAVA", {Kind::Name, {}}}, {"VODA", {Kind::Unknown, {}}}};
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.revealAll();
        if (answer.isEmpty()) {
            QVERIFY(w.fireClock(kodrevina::Game::answerTicks));
        } else {
            w.keys(answer);
            w.key(Qt::Key_Return);
            QCOMPARE(w.text("lblInfo"), answer == QLatin1String("napred") ? QStringLiteral("Prihvatamo vasu rec.")
                                                                           : QStringLiteral("Takva rec ne postoji."));
        }
        w.key(Qt::Key_F2);
        QTRY_VERIFY(w.viewShown());
        QCOMPARE(w.view()->findChild<QLabel *>(QStringLiteral("lblNajduze"))->text(), heading);
    }

    void closes_data()
    {
        QTest::addColumn<bool>("byNova");
        QTest::newRow("Nova") << true;
        QTest::newRow("Escape") << false;
    }
    void closes()
    {
        QFETCH(bool, byNova);
        BestWordsGame w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.reach(Phase::judged);
        w.key(Qt::Key_F2);
        QTRY_VERIFY(w.viewShown());
        if (byNova) {
            testing::queueNewGame(*w.random, 9, 0, 1, "BCD");
            w.click("lblNova");
        } else {
            QVERIFY(QTest::qWaitForWindowActive(w.view()));
            QTest::keyClick(w.view()->windowHandle(), Qt::Key_Escape);
        }
        QVERIFY(!w.viewShown());
        QVERIFY(w.form->isVisible());
    }

    void atOnceAndTheRoundClosed()
    {
        BestWordsGame w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.reach(Phase::judged);
        w.key(Qt::Key_F2);
        QVERIFY(w.viewShown());
        QCOMPARE(w.rows().size(), 5);
        // Asking for them closed the round: what is typed afterwards is no answer.
        w.keys(QStringLiteral("ovan"));
        QCOMPARE(w.input()->text(), QStringLiteral("NAPRED"));
    }

    // The window alone, as the round of the day leaves it: the keyboard reaches the copy
    // button with Tab or Alt+K, a copy says so for a moment, Escape closes; the line reads as
    // its text. The marks column shows whole at the first size, whichever font the system
    // gave (ctest runs this also with a fallback font wider than the game's).
    void shareLineByKeyboard()
    {
        QWidget game;
        game.resize(372, 171);
        game.show();
        BestWordsWindow view(&game);
        view.showWords({{"napredovanje", 12, 113, true, true}, {"napred", 6, 53, false, false}});
        const QString line = QStringLiteral("Kodrevina 24.12.2026: 11 od 11 slova, 110 poena");
        view.showShareLine(line);
        view.openBeside();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto *list = view.findChild<QTableWidget *>();
        QTRY_COMPARE(QApplication::focusWidget(), list);

        const QHeaderView *header = list->horizontalHeader();
        const int marks = header->count() - 1;
        const QTableWidgetItem *mark = list->item(0, marks);
        QCOMPARE(mark->text(), QStringLiteral("racunar, vasa rec"));
        const int needed = QFontMetrics(mark->font()).horizontalAdvance(mark->text());
        QVERIFY2(header->sectionViewportPosition(marks) + needed <= list->viewport()->width(),
                 qPrintable(QStringLiteral("the marks need %1 pixels from %2, the list shows %3")
                                .arg(needed)
                                .arg(header->sectionViewportPosition(marks))
                                .arg(list->viewport()->width())));

        QAccessibleInterface *said = QAccessible::queryAccessibleInterface(view.findChild<QLabel *>("lblRezultat"));
        QCOMPARE(said->text(QAccessible::Name), line);
        QCOMPARE(said->text(QAccessible::Description), QStringLiteral("Rezultat igre dana"));

        auto *copy = view.findChild<QPushButton *>("btnKopiraj");
        QTest::keyClick(view.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), copy);
        QTest::keyClick(view.windowHandle(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), list);

        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("earlier"));
        auto *copied = view.findChild<QLabel *>("lblKopirano");
        QCOMPARE(copied->text(), QString());
        // A mnemonic clicks as a pressed button does, a moment later.
        QTest::keyClick(view.windowHandle(), Qt::Key_K, Qt::AltModifier);
        QTRY_COMPARE(clipboard->text(), line);
        QCOMPARE(copied->text(), QStringLiteral("Rezultat je kopiran."));
        QCOMPARE(QAccessible::queryAccessibleInterface(
                     view.findChild<QWidget *>("najavaKopiranja")->findChild<QWidget *>("obavestenje"))
                     ->text(QAccessible::Name),
                 QStringLiteral("Rezultat je kopiran."));
        auto *clearing = view.findChild<QTimer *>("kopiranoTimer");
        QVERIFY(clearing->isActive());
        QMetaObject::invokeMethod(clearing, "timeout", Qt::DirectConnection);
        QCOMPARE(copied->text(), QString());

        QTest::keyClick(view.windowHandle(), Qt::Key_Escape);
        QVERIFY(!view.isVisible());
    }
};

QTEST_MAIN(BestWordsTest)
#include "test_best_words.moc"
