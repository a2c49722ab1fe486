// The command line's answer to --best, and the companion window that lists the best words,
// on its own: what it shows and marks, what a screen reader reads, Escape, and where it goes.

#include "best_words_command.h"
#include "best_words_window.h"
#include "word_source.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

using kodrevina::BestCommandResult;
using kodrevina::BestWord;
using kodrevina::Solver;

namespace {

const std::vector<std::string> rows = {"kuca", "KUCA", "ANANAS", "nana", "ana", "nas", "san", "an", "na",
                                       "kodrevinasla", "reka", "vino"};

// What a screen reader reads for a cell of the list.
QString cellName(QTreeWidget *list, int row, int column)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list);
    if (!table || !table->tableInterface())
        return QStringLiteral("<no table>");
    QAccessibleInterface *cell = table->tableInterface()->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
}

QStringList column(QTreeWidget *list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

} // namespace

class TestBestWords : public QObject {
    Q_OBJECT
private slots:
    void command_data();
    void command();
    void commandReadsNothingForBadLetters();
    void commandCannotRead();

    void listsWordsAndMarks();
    void readerReadsRowsAsSentences();
    void noWords();
    void escapeCloses();
    void listTakesFocus();
    void placement_data();
    void placement();
};

void TestBestWords::command_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error"); // the start of the message

    const QString nanaAndAll = "NANA\nANA\nNAS\nSAN\nAN\nNA\n";
    QTest::newRow("capitals") << "ANNASXXXXXXX" << 0 << nanaAndAll << "";
    QTest::newRow("small letters") << "annasxxxxxxx" << 0 << nanaAndAll << "";
    QTest::newRow("mixed case") << "AnNaSxXxXxXx" << 0 << nanaAndAll << "";
    QTest::newRow("all twelve") << "kodrevinasla" << 0 << "KODREVINASLA\nREKA\nVINO\nANA\nNAS\nSAN\nAN\nNA\n" << "";
    QTest::newRow("no word") << "BBBBBBBBBBBB" << 0 << "" << "";
    QTest::newRow("eleven letters") << "KODREVINASL" << 2 << ""
                                    << "Za --best treba tacno 12 slova, a \"KODREVINASL\" ima 11 znakova.\nUpotreba:";
    QTest::newRow("thirteen letters") << "KODREVINASLAX" << 2 << ""
                                      << "Za --best treba tacno 12 slova, a \"KODREVINASLAX\" ima 13 znakova.";
    QTest::newRow("two letters") << "AB" << 2 << "" << "Za --best treba tacno 12 slova, a \"AB\" ima 2 znaka.";
    QTest::newRow("empty") << "" << 2 << "" << "Za --best treba tacno 12 slova, a \"\" ima 0 znakova.";
    QTest::newRow("full stop") << "KODREVINAS.A" << 2 << ""
                               << "Za --best su dozvoljena samo slova od A do Z, a \".\" (znak broj 11) nije slovo.";
    QTest::newRow("digit") << "1ODREVINASLA" << 2 << ""
                           << "Za --best su dozvoljena samo slova od A do Z, a \"1\" (znak broj 1) nije slovo.";
    QTest::newRow("space") << "KODREVI ASLA" << 2 << ""
                           << "Za --best su dozvoljena samo slova od A do Z, a \" \" (znak broj 8) nije slovo.";
    QTest::newRow("letter outside A-Z") << QString::fromUtf8("KU\xc4\x8c" "ASLOVAKODR") << 2 << ""
                                        << QString::fromUtf8("Za --best su dozvoljena samo slova od A do Z, a \"\xc4\x8c\" "
                                                             "(znak broj 3) nije slovo.");
}

void TestBestWords::command()
{
    QFETCH(QString, letters);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    const BestCommandResult result = kodrevina::runBestCommand(letters, [] { return Solver(rows); });
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.output, output);
    if (error.isEmpty())
        QCOMPARE(result.error, QString());
    else
        QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
}

void TestBestWords::commandReadsNothingForBadLetters()
{
    bool read = false;
    const auto result = kodrevina::runBestCommand(QStringLiteral("KOD"), [&] {
        read = true;
        return Solver(rows);
    });
    QCOMPARE(result.exitCode, BestCommandResult::badArgument);
    QVERIFY(!read);
}

void TestBestWords::commandCannotRead()
{
    const auto result = kodrevina::runBestCommand(QStringLiteral("KODREVINASLA"), []() -> Solver {
        throw kodrevina::WordSourceError("Recnik ne moze da se procita (nema datoteke).");
    });
    QCOMPARE(result.exitCode, BestCommandResult::cannotRead);
    QCOMPARE(result.output, QString());
    QCOMPARE(result.error, QStringLiteral("Recnik ne moze da se procita (nema datoteke).\n"));
}

void TestBestWords::listsWordsAndMarks()
{
    BestWordsWindow window;
    window.setWords({{"KODREVINASLA", 12, 101, true, false},
                     {"REKA", 4, 21, false, true},
                     {"VINO", 4, 21, false, false},
                     {"ANA", 3, 11, true, true}},
                    QStringLiteral("kodrevinasla"));
    QTreeWidget *list = window.list();
    QCOMPARE(column(list, 0), (QStringList{"KODREVINASLA", "REKA", "VINO", "ANA"}));
    QCOMPARE(column(list, 1), (QStringList{"12", "4", "4", "3"}));
    QCOMPARE(column(list, 2), (QStringList{"101", "21", "21", "11"}));
    QCOMPARE(column(list, 3), (QStringList{"racunar", "vasa rec", "", "racunar, vasa rec"}));
    QCOMPARE(window.letters()->text(), QStringLiteral("K O D R E V I N A S L A"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Najduze reci"));

    // A second round replaces the first.
    window.setWords({{"NANA", 4, -20, false, false}}, QStringLiteral("NANA........"));
    QCOMPARE(column(list, 0), QStringList{"NANA"});
    QCOMPARE(column(list, 3), QStringList{""});
}

void TestBestWords::readerReadsRowsAsSentences()
{
    BestWordsWindow window;
    window.setWords({{"KODREVINASLA", 12, 101, true, false}, {"AN", 2, -40, false, true}, {"NA", 2, 21, false, false}},
                    QStringLiteral("KODREVINASLA"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTreeWidget *list = window.list();
    QCOMPARE(list->accessibleName(), QStringLiteral("Najduze reci"));
    QVERIFY(!list->accessibleDescription().isEmpty());

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list);
    QVERIFY(table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Najduze reci"));
    QVERIFY(table->tableInterface());
    QCOMPARE(table->tableInterface()->rowCount(), 3);
    const QStringList first = {cellName(list, 0, 0), cellName(list, 0, 1), cellName(list, 0, 2), cellName(list, 0, 3)};
    QCOMPARE(first, (QStringList{"KODREVINASLA", "12 slova", "101 poen", "racunar"}));
    const QStringList second = {cellName(list, 1, 0), cellName(list, 1, 1), cellName(list, 1, 2), cellName(list, 1, 3)};
    QCOMPARE(second, (QStringList{"AN", "2 slova", "-40 poena", "vasa rec"}));
    QCOMPARE(cellName(list, 2, 2), QStringLiteral("21 poen"));
    // The heading names the list.
    auto *heading = window.findChild<QLabel *>();
    QVERIFY(heading);
    QCOMPARE(heading->text(), QStringLiteral("Najduze reci od ovih slova:"));
    QCOMPARE(heading->buddy(), list);
}

void TestBestWords::noWords()
{
    BestWordsWindow window;
    window.setWords({}, QStringLiteral("BBBBBBBBBBBB"));
    QCOMPARE(column(window.list(), 0), QStringList{"Od ovih slova nema nijedne reci."});
}

void TestBestWords::escapeCloses()
{
    BestWordsWindow window;
    window.setWords({{"KUCA", 4, 30, true, false}}, QStringLiteral("KUCAXXXXXXXX"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.isVisible());
    QTest::keyClick(window.list(), Qt::Key_Down);
    QVERIFY(window.isVisible());
    QTest::keyClick(window.list(), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void TestBestWords::listTakesFocus()
{
    QWidget game;
    game.resize(372, 171);
    game.show();
    QVERIFY(QTest::qWaitForWindowActive(&game));
    BestWordsWindow window(&game);
    window.setWords({{"KODREVINASLA", 12, 101, true, false}, {"REKA", 4, 21, false, false}, {"VINO", 4, 21, false, false}},
                    QStringLiteral("KODREVINASLA"));
    window.showBeside(&game);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(QApplication::focusWidget(), window.list());
    QCOMPARE(window.list()->currentItem(), window.list()->topLevelItem(0));
    QVERIFY(window.isWindow());
    // The arrows walk the list from the keyboard alone.
    QTest::keyClick(window.list(), Qt::Key_Down);
    QCOMPARE(window.list()->currentItem()->text(0), QStringLiteral("REKA"));
    QTest::keyClick(window.list(), Qt::Key_End);
    QCOMPARE(window.list()->currentItem()->text(0), QStringLiteral("VINO"));
}

void TestBestWords::placement_data()
{
    QTest::addColumn<QRect>("game");
    QTest::addColumn<QRect>("expected");
    // On a screen of 1280 x 800 the companion's frame is 340 x 320.
    QTest::newRow("room on the right") << QRect(100, 100, 380, 200) << QRect(488, 100, 340, 320);
    QTest::newRow("no room on the right: left") << QRect(800, 100, 380, 200) << QRect(452, 100, 340, 320);
    QTest::newRow("no room either side: against the right edge") << QRect(200, 100, 900, 200)
                                                                 << QRect(940, 100, 340, 320);
    QTest::newRow("low on the screen: raised") << QRect(100, 600, 380, 200) << QRect(488, 480, 340, 320);
    QTest::newRow("game partly off the top") << QRect(100, -50, 380, 200) << QRect(488, 0, 340, 320);
}

void TestBestWords::placement()
{
    QFETCH(QRect, game);
    QFETCH(QRect, expected);
    QCOMPARE(BestWordsWindow::placement(game, QSize(340, 320), QRect(0, 0, 1280, 800)), expected);
}

QTEST_MAIN(TestBestWords)
#include "test_best_words.moc"
