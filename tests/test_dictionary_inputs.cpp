// Dictionary files of arbitrary bytes (see dictionary_input.h): the fuzz target's seeds as
// they are, and seeded changes of them of the kinds a disk or a program makes: bytes
// changed, a page overwritten, the file cut short.

#include "dictionary_input.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <random>

class TestDictionaryInputs : public QObject {
    Q_OBJECT
private slots:
    void seeds_data();
    void seeds();
    void changedSeeds_data() { seeds_data(); }
    void changedSeeds();
};

namespace {

constexpr int changesPerSeed = 250;

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One change of the seed, chosen by the engine.
QByteArray changed(QByteArray bytes, std::mt19937 &engine)
{
    const auto below = [&engine](qsizetype n) { return n <= 0 ? qsizetype(0) : qsizetype(engine() % quint32(n)); };
    switch (engine() % 4) {
    case 0: // a few bytes anywhere, the header's most often
        for (int i = 0, n = 1 + int(engine() % 8); i < n; ++i) {
            const qsizetype at = engine() % 2 ? below(100) : below(bytes.size());
            bytes[at] = char(engine());
        }
        break;
    case 1: { // one bit of a page's header
        const qsizetype page = below(bytes.size() / 512) * 512;
        const qsizetype at = std::min(page + (page == 0 ? 100 : 0) + below(12), bytes.size() - 1);
        bytes[at] = char(bytes[at] ^ (1 << (engine() % 8)));
        break;
    }
    case 2: { // a page overwritten
        const qsizetype page = below(bytes.size() / 512) * 512;
        const char fill = char(engine());
        for (qsizetype at = page; at < std::min(page + 512, bytes.size()); ++at)
            bytes[at] = fill;
        break;
    }
    default: // cut short
        bytes.truncate(below(bytes.size()));
        break;
    }
    return bytes;
}

} // namespace

void TestDictionaryInputs::seeds_data()
{
    QTest::addColumn<QString>("path");
    const QDir seeds(QStringLiteral(KODREVINA_DICTIONARY_SEEDS_DIR));
    const QStringList names = seeds.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << seeds.filePath(name);
}

void TestDictionaryInputs::seeds()
{
    QFETCH(QString, path);
    const QByteArray bytes = read(path);
    QVERIFY(!bytes.isEmpty());
    const std::string broken = testing::readDictionaryBytes(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                                            std::size_t(bytes.size()));
    QVERIFY2(broken.empty(), broken.c_str());
}

void TestDictionaryInputs::changedSeeds()
{
    QFETCH(QString, path);
    const QByteArray seed = read(path);
    QVERIFY(!seed.isEmpty());
    std::mt19937 engine(qHash(QFileInfo(path).fileName()));
    for (int i = 0; i < changesPerSeed; ++i) {
        const QByteArray bytes = changed(seed, engine);
        const std::string broken = testing::readDictionaryBytes(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                                                std::size_t(bytes.size()));
        QVERIFY2(broken.empty(), qPrintable(QStringLiteral("change %1: %2").arg(i).arg(QString::fromStdString(broken))));
    }
}

QTEST_GUILESS_MAIN(TestDictionaryInputs)
#include "test_dictionary_inputs.moc"
