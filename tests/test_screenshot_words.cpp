// The pictures the package and the README show are of rounds that can happen: each word a
// committed screenshot shows (packaging/screenshots/words.txt, written with the pictures by
// kodrevina-screenshot) is a word the shipped dictionary may show, every picture is listed there,
// and so is the word of the man page's --best example. A word list that loses one of them
// fails here until the pictures are remade (cmake --build build --target screenshots).

#include "open_for_test.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

const QString screenshots = QStringLiteral(KODREVINA_SCREENSHOTS_DIR);

} // namespace

class ScreenshotWordsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString problem;
        words_ = testing::openFile(QStringLiteral(KODREVINA_DICTIONARY_PATH), &problem);
        QVERIFY2(words_, qPrintable(problem));
    }

    void everyPictureListed()
    {
        const QStringList lines = linesOf(screenshots + QStringLiteral("/words.txt"));
        QStringList listed;
        for (const QString &line : lines)
            listed << line.section(QLatin1Char(' '), 0, 0);
        const QStringList pictures = QDir(screenshots).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        QVERIFY(!pictures.isEmpty());
        QCOMPARE(listed, pictures);
    }

    void wordsHeld_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("shown"); // shown as one of the best words, not only an answer
        for (const QString &line : linesOf(screenshots + QStringLiteral("/words.txt"))) {
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &word : fields.mid(1))
                QTest::addRow("%s %s", qPrintable(fields.first()), qPrintable(word)) << word << true;
        }
        static const QRegularExpression example(QStringLiteral("^kodrevina \\\\-\\\\-best (\\w+)$"));
        for (const QString &line : linesOf(QStringLiteral(KODREVINA_MAN_PAGE))) {
            if (const QRegularExpressionMatch match = example.match(line); match.hasMatch())
                QTest::addRow("man page, --best %s", qPrintable(match.captured(1))) << match.captured(1).toUpper() << false;
        }
    }
    void wordsHeld()
    {
        QFETCH(QString, word);
        QFETCH(bool, shown);
        QVERIFY2(words_->contains(word.toStdString()), qPrintable(word + QStringLiteral(" is not in the dictionary")));
        // A word a picture shows among the best words is one the game may show, not only an answer.
        if (shown)
            QVERIFY2(words_->words(int(word.size())).mayShow(word.toStdString()),
                     qPrintable(word + QStringLiteral(" is not a word the dictionary may show")));
    }

private:
    std::unique_ptr<kodrevina::Dictionary> words_;
};

QTEST_GUILESS_MAIN(ScreenshotWordsTest)
#include "test_screenshot_words.moc"
