// Drawing and looking up words in dictionary files: those our writer makes, and those made
// by other means, without our indexes and with rows a game cannot use.

#include "dictionary_location.h"
#include "dictionary_writer.h"
#include "sql_dictionary.h"
#include "open_for_test.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

using kodrevina::DictionaryWriter;
using kodrevina::SqlDictionary;

namespace {

// Rows for tables 8 to 12 that every fixture shares: each length has at least one word.
const QStringList baseWords = {"abecedar", "Abecedar", "DOMACICA", "kuca", "Kuca", "KUCA", "rad",
                               "ispitivac", "raskrsnica", "dozvoljenje", "prelistavati"};

// A file made by other means: plain tables, no indexes, whatever rows it is given.
void writeForeignFile(const QString &path, const QList<std::pair<int, QVariant>> &rows)
{
    const QString name = QStringLiteral("foreign-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (int n = 2; n <= 12; ++n)
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE \"%1\" (Reci TEXT)").arg(n)));
        for (const auto &[table, value] : rows) {
            QVERIFY(query.prepare(QStringLiteral("INSERT INTO \"%1\" VALUES (?)").arg(table)));
            query.addBindValue(value);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

std::set<std::string> allDrawn(SqlDictionary &dictionary, int length)
{
    std::set<std::string> drawn;
    for (int k = 0; k < dictionary.count(length); ++k)
        drawn.insert(dictionary.wordAt(length, k));
    return drawn;
}

} // namespace

class DictionaryTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh folder for every test and every row.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void drawGivesEachDistinctWordOnce_data();
    void drawGivesEachDistinctWordOnce();
    void membership_data();
    void membership();
    void foreignFileAnswersAsOurs();
    void oneWordTable();
    void lookupWithoutTable();
    void drawBeyondCountFails();
    void locatesBesideProgramThenShared_data();
    void locatesBesideProgramThenShared();

private:
    QString path(const QString &name) const { return dir_->filePath(name); }
    std::unique_ptr<SqlDictionary> writeAndOpen(const QStringList &words)
    {
        const QString file = path(QStringLiteral("kodrevina.mdb"));
        const auto error = DictionaryWriter::write(file, words);
        if (error)
            qWarning() << *error;
        QString problem;
        auto dictionary = testing::openFile(file, &problem);
        if (!dictionary)
            qWarning() << problem;
        return dictionary;
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

void DictionaryTest::drawGivesEachDistinctWordOnce_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("expected");
    // Distinct is exact: the same word in other letter cases is another row, a repeated
    // spelling is one.
    QTest::newRow("mixed case") << 8 << QStringList{"Abecedar", "DOMACICA", "abecedar"};
    QTest::newRow("one word") << 9 << QStringList{"ispitivac"};
    QTest::newRow("twelve letters") << 12 << QStringList{"prelistavati"};
}

void DictionaryTest::drawGivesEachDistinctWordOnce()
{
    QFETCH(int, length);
    QFETCH(QStringList, expected);
    auto dictionary = writeAndOpen(baseWords + QStringList{"abecedar", "DOMACICA"});
    QVERIFY(dictionary);
    QCOMPARE(dictionary->count(length), expected.size());
    std::set<std::string> wanted;
    for (const QString &word : expected)
        wanted.insert(word.toStdString());
    QCOMPARE(allDrawn(*dictionary, length), wanted);
}

void DictionaryTest::membership_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("found");
    QTest::newRow("stored in small letters") << "ISPITIVAC" << true;
    QTest::newRow("stored in capitals") << "DOMACICA" << true;
    QTest::newRow("stored in mixed case") << "ABECEDAR" << true;
    QTest::newRow("short word") << "KUCA" << true;
    QTest::newRow("candidate in small letters") << "kuca" << false;
    QTest::newRow("not a word") << "ABECEDRA" << false;
    QTest::newRow("full stop") << "KUC." << false;
    QTest::newRow("prefix of a word") << "ABECEDA" << false;
    QTest::newRow("thirteen characters") << "PRELISTAVATI." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("quote") << "KUCA' OR '1'='1" << false;
}

void DictionaryTest::membership()
{
    QFETCH(QString, candidate);
    QFETCH(bool, found);
    auto dictionary = writeAndOpen(baseWords);
    QVERIFY(dictionary);
    QCOMPARE(dictionary->contains(candidate.toStdString()), found);
}

void DictionaryTest::foreignFileAnswersAsOurs()
{
    // The same words, once through our writer and once as plain tables with duplicates and
    // rows no game can use: the draw passes over those, and both files answer alike.
    const QString foreign = path(QStringLiteral("foreign.mdb"));
    QList<std::pair<int, QVariant>> rows;
    for (const QString &word : baseWords + QStringList{"abecedar", "abecedar"})
        rows.append({static_cast<int>(word.size()), word});
    rows += {{8, QVariant()}, {8, QString()}, {8, QStringLiteral("trinaestslova")}, {8, QStringLiteral("abc defg")},
             {8, QStringLiteral("ab3defgh")}, {8, QStringLiteral("čokolada")}, {8, 12345678}};
    writeForeignFile(foreign, rows);

    auto ours = writeAndOpen(baseWords);
    QString problem;
    auto theirs = testing::openFile(foreign, &problem);
    QVERIFY2(ours && theirs, qPrintable(problem));

    for (int n = 8; n <= 12; ++n) {
        QCOMPARE(theirs->count(n), ours->count(n));
        QCOMPARE(allDrawn(*theirs, n), allDrawn(*ours, n));
    }
    // Candidates as the game makes them: capitals and full stops.
    for (const char *candidate : {"ABECEDAR", "KUCA", "COKOLADA", "AB.DEFGH", "RAD", "TRINAESTSLOV"})
        QCOMPARE(theirs->contains(candidate), ours->contains(candidate));
}

void DictionaryTest::oneWordTable()
{
    auto dictionary = writeAndOpen(baseWords);
    QVERIFY(dictionary);
    QCOMPARE(dictionary->count(10), 1);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(dictionary->wordAt(10, 0), std::string("raskrsnica"));
}

void DictionaryTest::lookupWithoutTable()
{
    // A file with only the tables a game draws from: shorter words are simply unknown.
    const QString file = path(QStringLiteral("only-long.mdb"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("only-long"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (int n = 8; n <= 12; ++n) {
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE \"%1\" (Reci TEXT)").arg(n)));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO \"%1\" VALUES ('%2')").arg(n).arg(QString(n, QLatin1Char('a')))));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("only-long"));
    QString problem;
    auto dictionary = testing::openFile(file, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    QVERIFY(!dictionary->contains("KUCA"));
    QVERIFY(dictionary->contains("AAAAAAAA"));
}

void DictionaryTest::drawBeyondCountFails()
{
    auto dictionary = writeAndOpen(baseWords);
    QVERIFY(dictionary);
    QVERIFY_THROWS_EXCEPTION(kodrevina::WordSourceError, dictionary->wordAt(9, 1));
    QVERIFY_THROWS_EXCEPTION(kodrevina::WordSourceError, dictionary->wordAt(13, 0));
}

void DictionaryTest::locatesBesideProgramThenShared_data()
{
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QString>("expected"); // relative to the temporary folder, empty: none
    QTest::newRow("beside the program") << true << false << "bin/kodrevina.mdb";
    QTest::newRow("installed") << false << true << "share/kodrevina/kodrevina.mdb";
    QTest::newRow("beside wins") << true << true << "bin/kodrevina.mdb";
    QTest::newRow("nowhere") << false << false << "";
}

void DictionaryTest::locatesBesideProgramThenShared()
{
    QFETCH(bool, beside);
    QFETCH(bool, shared);
    QFETCH(QString, expected);
    const QDir root(dir_->path());
    QVERIFY(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("share/kodrevina")));
    if (beside)
        QVERIFY(!DictionaryWriter::write(root.filePath(QStringLiteral("bin/kodrevina.mdb")), baseWords));
    if (shared)
        QVERIFY(!DictionaryWriter::write(root.filePath(QStringLiteral("share/kodrevina/kodrevina.mdb")), baseWords));

    QString problem;
    auto dictionary = testing::openFound(root.filePath(QStringLiteral("bin")), &problem);
    if (expected.isEmpty()) {
        QVERIFY(!dictionary);
        // The player is told every place that was looked in.
        QVERIFY2(problem.contains(root.filePath(QStringLiteral("bin/kodrevina.mdb"))), qPrintable(problem));
        QVERIFY2(problem.contains(root.filePath(QStringLiteral("share/kodrevina/kodrevina.mdb"))), qPrintable(problem));
        return;
    }
    QVERIFY2(dictionary, qPrintable(problem));
    QCOMPARE(dictionary->path(), root.filePath(expected));
}

QTEST_GUILESS_MAIN(DictionaryTest)
#include "test_dictionary.moc"
