// The game core under long runs of arbitrary events (see event_driver.h): the rules every
// state keeps are checked after each event. A seeded generator gives the events here; the
// fuzz target gives them from its inputs, and the inputs worth keeping are replayed too.

#include "event_driver.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using testing::EventDriver;
using testing::WordSet;

Q_DECLARE_METATYPE(testing::WordSet)

class TestInvariants : public QObject {
    Q_OBJECT
private slots:
    void seededEvents_data();
    void seededEvents();
    void savedInputs_data();
    void savedInputs();
};

void TestInvariants::seededEvents_data()
{
    QTest::addColumn<WordSet>("set");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("plain words") << WordSet::plain << 1u;
    // Slots that share letters: a text must find a slot of its own for each letter.
    QTest::newRow("repeated letters") << WordSet::repeats << 2u;
    // Words stored in small letters: the slots, the typing and the lookup fold them.
    QTest::newRow("small and mixed letters") << WordSet::mixedCase << 3u;
}

void TestInvariants::seededEvents()
{
    QFETCH(WordSet, set);
    QFETCH(quint32, seed);
    testing::SeededBytes bytes(seed);
    EventDriver driver(bytes, set);
    const std::string broken = driver.run(100'000);
    QVERIFY2(broken.empty(), broken.c_str());

    // The run is only worth something if the events reached every corner of the game.
    const testing::DriverStats &stats = driver.stats();
    QCOMPARE(stats.events, std::size_t(100'000));
    for (std::size_t phase = 0; phase < stats.phases.size(); ++phase)
        QVERIFY2(stats.phases[phase] > 0, qPrintable(QStringLiteral("phase %1 never reached").arg(phase)));
    QVERIFY(stats.lettersTaken > 0);
    QVERIFY(stats.editsRefused > 0);
    QVERIFY(stats.accepted > 0);
    QVERIFY(stats.rejected > 0);
    QVERIFY(stats.timedOut > 0);
}

void TestInvariants::savedInputs_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(QStringLiteral(KODREVINA_REGRESSIONS_DIR));
    const QStringList names = folder.entryList({QStringLiteral("*.input")}, QDir::Files, QDir::Name);
    QVERIFY2(!names.isEmpty(), qPrintable(folder.path() + QStringLiteral(" holds no saved inputs")));
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

void TestInvariants::savedInputs()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray input = file.readAll();
    const std::string broken =
        testing::playInput(reinterpret_cast<const std::uint8_t *>(input.constData()), static_cast<std::size_t>(input.size()));
    QVERIFY2(broken.empty(), broken.c_str());
}

QTEST_GUILESS_MAIN(TestInvariants)
#include "test_invariants.moc"
