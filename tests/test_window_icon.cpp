// The program's icon: taken from the icon theme where the icon is installed, built into the
// program otherwise, and drawn in either case (an SVG, which needs Qt's SVG plugins).

#include "window_icon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Any pixel not fully transparent.
bool drawsSomething(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

class TestWindowIcon : public QObject
{
    Q_OBJECT

private slots:
    void icon_data();
    void icon();
};

void TestWindowIcon::icon_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed in the icon theme") << true;
    QTest::newRow("not installed") << false;
}

void TestWindowIcon::icon()
{
    QFETCH(bool, installed);
    // An icon theme laid out as the system's hicolor, holding the installed icon or not.
    QTemporaryDir icons;
    QVERIFY(icons.isValid());
    const QString apps = icons.filePath(QStringLiteral("hicolor/scalable/apps"));
    QVERIFY(QDir().mkpath(apps));
    QFile index(icons.filePath(QStringLiteral("hicolor/index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                "[scalable/apps]\nSize=128\nMinSize=1\nMaxSize=512\nType=Scalable\n");
    index.close();
    if (installed)
        QVERIFY(QFile::copy(QStringLiteral(KODREVINA_ICON_PATH), apps + QStringLiteral("/" KODREVINA_APP_ID ".svg")));
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    const QIcon icon = kodrevina::windowIcon();
    QVERIFY(!icon.isNull());
    // The theme's icon bears its name; the built-in one has none.
    QCOMPARE(icon.name(), installed ? QStringLiteral(KODREVINA_APP_ID) : QString());
    for (const int size : {16, 256}) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY2(drawsSomething(image), qPrintable(QStringLiteral("nothing drawn at %1 pixels").arg(size)));
    }
}

QTEST_MAIN(TestWindowIcon)
#include "test_window_icon.moc"
