// The window on a high-density screen. Qt takes the scale factor from QT_SCALE_FACTOR
// before the application exists, so ctest runs this program twice, with the factor 1 and 2.
// At either factor the window keeps its layout in logical pixels: its image is factor times
// as large, every edge of the slots, the text boxes, the buttons and the time bar lies at
// factor times its logical place and is factor device pixels thick, every control lies
// inside the window, and every text a control can show fits in it, also in the wider font a
// system without the game's fonts gives (ctest runs it so too).

#include "window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <tuple>
#include <utility>

using kodrevina::Game;

namespace {

using testing::border;
using testing::controlBack;
using testing::windowBack;

qreal expectedFactor()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

// A game with something in every control: the slots read N E Z A B O R A V N I K, all
// turned; ZABORAVNI is typed and half the minute has gone, so the bar ends at x = 49 of its
// track (30 / 60 x 99 pixels, from one pixel left of the track's inner edge).
std::unique_ptr<testing::Window> answeringWindow()
{
    auto window = std::make_unique<testing::Window>(
        std::map<int, std::vector<std::string>>{{9, {"zaboravni"}}, {12, {"Nezaboravnik"}}});
    window->revealAll();
    window->keys(QStringLiteral("zaboravni"));
    window->fireClock(30);
    return window;
}

QString widestLetters(const QFontMetrics &metrics, int count)
{
    QChar widest = QLatin1Char('A');
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (metrics.horizontalAdvance(QLatin1Char(letter)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(letter);
    }
    return QString(count, widest);
}

} // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        factor_ = expectedFactor();
        // Run without the game's fonts, the window must have had the fallback.
        if (qEnvironmentVariableIsSet("KODREVINA_FALLBACK_FONT"))
            QVERIFY(!QFontInfo(QFont(QStringLiteral("Comic Neue"))).exactMatch());
        window_ = answeringWindow();
        form_ = window_->form.get();
        QVERIFY(QTest::qWaitForWindowActive(form_));
        QCOMPARE(form_->game().clockTicks(), 30);
        shot_ = form_->grab().toImage();
    }

    void imageScales()
    {
        QCOMPARE(form_->devicePixelRatio(), factor_);
        QCOMPARE(form_->size(), QSize(372, 171));
        QCOMPARE(shot_.devicePixelRatio(), factor_);
        QCOMPARE(shot_.size(), QSize(372, 171) * factor_);
    }

    // A logical pixel and the colour it must have. Edges come in pairs: the last pixel of a
    // control and the first beyond it.
    void edges_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");

        for (int i = 0; i < kodrevina::slotCount; ++i) {
            const int left = 10 + 20 * i;
            QTest::addRow("lblSlovo%d left border", i) << QPoint(left, 30) << border;
            QTest::addRow("lblSlovo%d inside", i) << QPoint(left + 1, 22) << controlBack;
        }
        QTest::newRow("left of the slots") << QPoint(9, 30) << windowBack;
        QTest::newRow("slots' bottom border") << QPoint(15, 40) << border;
        QTest::newRow("below the slots") << QPoint(15, 41) << windowBack;
        // The last slot is cut to the row's inner area: the row's right border stays.
        QTest::newRow("slots' right border") << QPoint(249, 30) << border;
        QTest::newRow("last slot inside") << QPoint(248, 30) << controlBack;
        QTest::newRow("right of the slots") << QPoint(250, 30) << windowBack;

        for (const auto &[name, top] : {std::pair{"txtInput", 50}, std::pair{"txtNajduza", 100}}) {
            QTest::addRow("%s inside left", name) << QPoint(12, top + 12) << controlBack;
            QTest::addRow("left of %s", name) << QPoint(9, top + 12) << windowBack;
            QTest::addRow("%s inside right", name) << QPoint(248, top + 12) << controlBack;
            QTest::addRow("right of %s", name) << QPoint(251, top + 12) << windowBack;
            QTest::addRow("%s inside top", name) << QPoint(20, top + 2) << controlBack;
            QTest::addRow("above %s", name) << QPoint(20, top - 1) << windowBack;
            QTest::addRow("%s inside bottom", name) << QPoint(20, top + 22) << controlBack;
            QTest::addRow("below %s", name) << QPoint(20, top + 25) << windowBack;
        }

        for (const auto &[name, left, top] :
             {std::tuple{"lblStartStop", 10, 140}, std::tuple{"lblNova", 260, 20}, std::tuple{"lblIzlaz", 260, 50}}) {
            QTest::addRow("%s top left", name) << QPoint(left, top) << controlBack;
            QTest::addRow("left of %s", name) << QPoint(left - 1, top + 1) << windowBack;
            QTest::addRow("%s bottom right", name) << QPoint(left + 100, top + 24) << controlBack;
            QTest::addRow("right of %s", name) << QPoint(left + 101, top + 24) << windowBack;
        }

        QTest::newRow("track's left border") << QPoint(260, 120) << border;
        QTest::newRow("bar's start") << QPoint(261, 120) << controlBack;
        QTest::newRow("bar's end") << QPoint(309, 120) << controlBack;
        QTest::newRow("track beyond the bar") << QPoint(310, 120) << windowBack;
        QTest::newRow("track's right border") << QPoint(360, 120) << border;
        QTest::newRow("right of the track") << QPoint(361, 120) << windowBack;
        QTest::newRow("track's top border") << QPoint(300, 110) << border;
        QTest::newRow("bar's top") << QPoint(300, 111) << controlBack;
        QTest::newRow("bar's bottom") << QPoint(300, 129) << controlBack;
        QTest::newRow("track's bottom border") << QPoint(300, 130) << border;
        QTest::newRow("below the track") << QPoint(300, 131) << windowBack;
    }
    void edges()
    {
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        // Every device pixel of the logical pixel's square has the colour: the edge has
        // moved to factor times its place and grown to factor pixels.
        const int f = qRound(factor_);
        QCOMPARE(qreal(f), factor_);
        for (int dy = 0; dy < f; ++dy) {
            for (int dx = 0; dx < f; ++dx) {
                const QPoint device = at * f + QPoint(dx, dy);
                QCOMPARE(shot_.pixelColor(device).rgb(), colour.rgb());
            }
        }
    }

    void controlsInsideWindow()
    {
        int checked = 0;
        for (const QWidget *control : form_->findChildren<QWidget *>()) {
            if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QRect inWindow(control->mapTo(form_, QPoint(0, 0)), control->size());
            QVERIFY2(form_->rect().contains(inWindow),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                    .arg(control->objectName())
                                    .arg(inWindow.x())
                                    .arg(inWindow.y())
                                    .arg(inWindow.width())
                                    .arg(inWindow.height())));
            ++checked;
        }
        // picSlova, its twelve slots, the twelve other controls and the announcer over the
        // info line with its notification
        QCOMPARE(checked, 27);
    }

    // Each text a control can show, its widest case included, fits in the control.
    void textsFit_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("widest"); // a text of this many of the font's widest letter

        QStringList letters;
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            letters << QString(QLatin1Char(letter));
        QTest::newRow("first slot") << "lblSlovo0" << letters << 0;
        QTest::newRow("last slot") << "lblSlovo11" << letters << 0;
        // Twelve letters are the most the slots can give the answer; the computer's word has
        // at most twelve too.
        QTest::newRow("txtInput") << "txtInput" << QStringList{} << 12;
        QTest::newRow("txtNajduza") << "txtNajduza" << QStringList{} << 12;
        QTest::newRow("Label1") << "Label1" << QStringList{QStringLiteral("Racunar je sastavio rec:")} << 0;
        QTest::newRow("lblInfo") << "lblInfo"
                                 << QStringList{QStringLiteral("Vreme je isteklo."), QStringLiteral("Takva rec ne postoji."),
                                                QStringLiteral("Prihvatamo vasu rec.")}
                                 << 0;
        QTest::newRow("lblStartStop") << "lblStartStop" << QStringList{QStringLiteral("Start"), QStringLiteral("Stop")}
                                      << 0;
        QTest::newRow("lblNova") << "lblNova" << QStringList{QStringLiteral("Nova")} << 0;
        QTest::newRow("lblIzlaz") << "lblIzlaz" << QStringList{QStringLiteral("Izlaz")} << 0;
        QTest::newRow("Label2") << "Label2" << QStringList{QStringLiteral("Poeni:")} << 0;
        // The highest score: ten points a letter for twelve letters, no time gone.
        QTest::newRow("lblPoeni") << "lblPoeni" << QStringList{QStringLiteral("120")} << 0;
    }
    void textsFit()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, texts);
        QFETCH(int, widest);
        const QWidget *widget = form_->findChild<QWidget *>(control);
        QVERIFY(widget);
        const QFontMetrics metrics = widget->fontMetrics();
        QRect room = widget->contentsRect();
        if (qobject_cast<const QLineEdit *>(widget)) {
            // A line edit writes inside its frame, two pixels in from either side.
            const int frame = widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
            room.adjust(frame + 2, frame, -(frame + 2), -frame);
        }
        if (widest > 0)
            texts << widestLetters(metrics, widest);
        for (const QString &text : texts) {
            QVERIFY2(metrics.horizontalAdvance(text) <= room.width(),
                     qPrintable(QStringLiteral("\"%1\" is %2 pixels wide, %3 has %4")
                                    .arg(text)
                                    .arg(metrics.horizontalAdvance(text))
                                    .arg(control)
                                    .arg(room.width())));
            QVERIFY2(metrics.height() <= room.height(),
                     qPrintable(QStringLiteral("%1's text is %2 pixels high, it has %3")
                                    .arg(control)
                                    .arg(metrics.height())
                                    .arg(room.height())));
        }
    }

    void cleanupTestCase() { window_.reset(); }

private:
    qreal factor_ = 1.0;
    std::unique_ptr<testing::Window> window_;
    GameWindow *form_ = nullptr;
    QImage shot_;
};

QTEST_MAIN(HiDpiTest)
#include "test_hidpi.moc"
