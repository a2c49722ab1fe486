// Drawing and looking up words in dictionary files: those our writer makes, and those made
// by other means, without our indexes and with rows a game cannot use.

#include "dictionary_location.h"
#include "dictionary_writer.h"
#include "sql_dictionary.h"
#include "open_for_test.h"
#include "sql_fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using kodrevina::DictionaryWriter;
using kodrevina::SqlDictionary;

namespace {

using testing::runSql;
using testing::writeForeignFile;

// Rows for tables 8 to 12 that every fixture shares: each length has at least one word.
const QStringList baseWords = {"abecedar", "Abecedar", "DOMACICA", "kuca", "Kuca", "KUCA", "rad",
                               "ispitivac", "raskrsnica", "dozvoljenje", "prelistavati"};

using FileAction = std::function<void(const QString &path)>;
using Play = std::function<void(SqlDictionary &dictionary)>;

// A file of the shared words in which the tables given are views that never end, each row
// the text of row (an SQL expression of the row's number x).
FileAction withEndless(const QList<int> &tables, const QString &row)
{
    return [=](const QString &path) {
        QList<std::pair<int, QVariant>> rows;
        for (const QString &word : baseWords)
            rows.append({static_cast<int>(word.size()), word});
        writeForeignFile(path, rows);
        QStringList statements;
        for (const int table : tables)
            statements << QStringLiteral("DROP TABLE \"%1\"").arg(table) << testing::endlessView(table, row);
        runSql(path, statements);
    };
}

std::set<std::string> allDrawn(SqlDictionary &dictionary, int length)
{
    std::set<std::string> drawn;
    for (int k = 0; k < dictionary.count(length); ++k)
        drawn.insert(dictionary.wordAt(length, k));
    return drawn;
}

} // namespace

Q_DECLARE_METATYPE(FileAction)
Q_DECLARE_METATYPE(Play)

class DictionaryTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh folder for every test and every row.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    // Qt cannot name, and so cannot remove, entries whose names are not valid text.
    void cleanup() { std::filesystem::remove_all(QFile::encodeName(dir_->path()).toStdString()); }

    void drawGivesEachDistinctWordOnce_data();
    void drawGivesEachDistinctWordOnce();
    void membership_data();
    void membership();
    void foreignFileAnswersAsOurs();
    void closesWhileReadingAhead();
    void oneWordTable();
    void lookupWithoutTable();
    void drawBeyondCountFails();
    void failsInPlay_data();
    void failsInPlay();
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
    QVERIFY(ours);
    // Both files read ahead by the dictionary's thread, and read by the draws themselves.
    for (const auto prefetch : {SqlDictionary::Prefetch::draws, SqlDictionary::Prefetch::none}) {
        std::unique_ptr<SqlDictionary> theirs;
        std::unique_ptr<SqlDictionary> oursAgain;
        try {
            theirs = SqlDictionary::open(foreign, prefetch);
            oursAgain = SqlDictionary::open(ours->path(), prefetch);
        } catch (const kodrevina::WordSourceError &error) {
            QFAIL(error.what());
        }
        for (int n = 8; n <= 12; ++n) {
            QCOMPARE(theirs->count(n), ours->count(n));
            QCOMPARE(allDrawn(*theirs, n), allDrawn(*ours, n));
            QCOMPARE(allDrawn(*oursAgain, n), allDrawn(*ours, n));
        }
        // Candidates as the game makes them: capitals and full stops.
        for (const char *candidate : {"ABECEDAR", "KUCA", "COKOLADA", "AB.DEFGH", "RAD", "TRINAESTSLOV"})
            QCOMPARE(theirs->contains(candidate), ours->contains(candidate));
    }
}

void DictionaryTest::closesWhileReadingAhead()
{
    // Every table a game draws from goes on for ever: the dictionary is closed while its
    // thread is still reading them, stops it, and waits for it.
    const QString file = path(QStringLiteral("kodrevina.mdb"));
    withEndless({8, 9, 10, 11, 12}, QStringLiteral("'abecedar'"))(file);
    if (QTest::currentTestFailed())
        return;
    QString problem;
    auto dictionary = testing::openFile(file, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    dictionary.reset();
    // And once a draw of a length the thread is reading has failed.
    dictionary = testing::openFile(file, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    QVERIFY_THROWS_EXCEPTION(kodrevina::WordSourceError, dictionary->count(8));
    dictionary.reset();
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

void DictionaryTest::failsInPlay_data()
{
    QTest::addColumn<FileAction>("make");
    QTest::addColumn<Play>("before");   // played before the change
    QTest::addColumn<FileAction>("change"); // done to the file while it is open, or nothing
    QTest::addColumn<Play>("play");     // must fail
    QTest::addColumn<QString>("reason");

    const FileAction written = [](const QString &path) {
        QStringList words = baseWords;
        // Two thousand eight-letter words: more than are looked up in memory.
        for (int i = 0; i < 2000; ++i) {
            QString word = QStringLiteral("kodr");
            for (int k = i, digits = 0; digits < 4; ++digits, k /= 26)
                word += QLatin1Char(static_cast<char>('a' + k % 26));
            words << word;
        }
        QVERIFY(!DictionaryWriter::write(path, words));
    };
    const Play nothing = [](SqlDictionary &) {};
    const Play drawEights = [](SqlDictionary &dictionary) {
        for (int k = 0; k < dictionary.count(8); k += 97)
            dictionary.wordAt(8, k);
    };
    const Play lookUpEights = [](SqlDictionary &dictionary) { dictionary.contains("ABECEDAR"); };

    // Queries that never end are stopped after a while, with an error instead of a window
    // that no longer answers. An endless table whose first row is a word passes the start-up
    // checks and fails when a game first draws from it (read ahead or not).
    QTest::newRow("table 3 an endless view, a three-letter word looked up")
        << withEndless({3}, QStringLiteral("'abc' || x")) << nothing << FileAction()
        << Play([](SqlDictionary &dictionary) { dictionary.contains("ABC"); }) << QStringLiteral("traje duze od");
    QTest::newRow("table 8 an endless view of words, an eight-letter word drawn")
        << withEndless({8}, QStringLiteral("'abecedar'")) << nothing << FileAction()
        << Play([](SqlDictionary &dictionary) { dictionary.wordAt(8, dictionary.count(8) - 1); })
        << QStringLiteral("traje duze od");

    // The file changed while it is open: every answer read from it afterwards could be
    // wrong, and SQLite's own errors about it are not for the player. (Words already read
    // into memory hold for the file as it was read.)
    const QString changed = QStringLiteral("izmenjena");
    const FileAction changedBySqlite = [](const QString &path) {
        runSql(path, {QStringLiteral("UPDATE \"8\" SET Reci = upper(Reci)")});
    };
    const FileAction overwritten = [this](const QString &path) {
        const QString other = this->path(QStringLiteral("other.mdb"));
        QVERIFY(!DictionaryWriter::write(other, QStringList{"krojenje", "pecivo", "ispitivac", "raskrsnica",
                                                            "dozvoljenje", "prelistavati"}));
        QFile source(other);
        QFile target(path);
        QVERIFY(source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly));
        QVERIFY(target.write(source.readAll()) > 0);
    };
    const Play drawTwelves = [](SqlDictionary &dictionary) { dictionary.wordAt(12, 0); };
    QTest::newRow("changed in place by SQLite, then looked up in")
        << written << lookUpEights << changedBySqlite << lookUpEights << changed;
    QTest::newRow("overwritten by another dictionary, then looked up in")
        << written << lookUpEights << overwritten << lookUpEights << changed;
    QTest::newRow("changed in place by SQLite, then a length first drawn")
        << written << drawEights << changedBySqlite << drawTwelves << changed;

    // A table damaged past the rows the checks at open read: found when a game first draws
    // from it, whether its words were read ahead (the other lengths drawn first give the
    // dictionary's thread the time to) or are read by the draw.
    const FileAction damagedEights = [written](const QString &path) {
        written(path);
        qint64 page = 0;
        qint64 pageSize = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            // The last page of the draw index in the index's order.
            QVERIFY2(query.exec(QStringLiteral("SELECT pageno, pgsize FROM dbstat WHERE name = 'draw_8' AND pagetype = 'leaf'"
                                               " ORDER BY path DESC LIMIT 1"))
                         && query.next(),
                     qPrintable(query.lastError().text()));
            page = query.value(0).toLongLong();
            pageSize = query.value(1).toLongLong();
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        QFile file(path);
        QVERIFY(page > 1 && file.open(QIODevice::ReadWrite) && file.seek((page - 1) * pageSize));
        QCOMPARE(file.write(QByteArray(static_cast<int>(pageSize), '\xff')), pageSize);
    };
    const Play drawOthers = [](SqlDictionary &dictionary) {
        for (int n = 9; n <= 12; ++n)
            dictionary.wordAt(n, 0);
    };
    QTest::newRow("table 8 damaged past its first words, an eight-letter word drawn")
        << damagedEights << drawOthers << FileAction() << drawEights << QStringLiteral("tabela 8 ne moze da se procita");
}

void DictionaryTest::failsInPlay()
{
    QFETCH(FileAction, make);
    QFETCH(Play, before);
    QFETCH(FileAction, change);
    QFETCH(Play, play);
    QFETCH(QString, reason);
    const QString file = path(QStringLiteral("kodrevina.mdb"));
    make(file);
    if (QTest::currentTestFailed())
        return;
    QString problem;
    auto dictionary = testing::openFile(file, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    try {
        before(*dictionary);
    } catch (const kodrevina::WordSourceError &error) {
        QFAIL(error.what());
    }
    if (change)
        change(file);
    if (QTest::currentTestFailed())
        return;
    try {
        play(*dictionary);
        QFAIL("the dictionary went on answering");
    } catch (const kodrevina::WordSourceError &error) {
        const QString message = QString::fromStdString(error.what());
        QCOMPARE(error.kind(), kodrevina::WordSourceError::Kind::failed);
        QVERIFY2(message.contains(file) && message.contains(reason), qPrintable(message));
        QVERIFY2(error.detail().empty() || !message.contains(QString::fromStdString(error.detail())), qPrintable(message));
    }
}

void DictionaryTest::locatesBesideProgramThenShared_data()
{
    QTest::addColumn<QByteArray>("folder");   // the program's, inside the temporary folder
    QTest::addColumn<QByteArray>("dataHome"); // $XDG_DATA_HOME; @ stands for the temporary folder
    QTest::addColumn<QByteArray>("dataDirs"); // $XDG_DATA_DIRS
    QTest::addColumn<QStringList>("holding"); // the places that hold a dictionary
    QTest::addColumn<QStringList>("loops");   // the places that hold a loop of symbolic links
    QTest::addColumn<bool>("choose");         // whether the player names the chosen file
    QTest::addColumn<QString>("expected");    // the place opened, or empty: none
    QTest::addColumn<QString>("says");        // what the refusal says, when not the places
    // Places: chosen (a file the player names), user (the user's data folder), first system
    // and system (the first and the last system data folder), beside (the program), shared
    // (the installed copy, ../share/kodrevina/dictionary). The current folder is the
    // temporary one, for the relative entries.
    const QByteArray bin("bin");
    const QByteArray home("@/data-home");
    const QByteArray dirs("@/data-system-1:@/data-system-2");
    const QStringList none;
    const QStringList all = {"chosen", "user", "system", "beside", "shared"};
    QTest::newRow("beside the program") << bin << home << dirs << QStringList{"beside"} << none << false << "beside" << "";
    QTest::newRow("installed") << bin << home << dirs << QStringList{"shared"} << none << false << "shared" << "";
    QTest::newRow("beside wins") << bin << home << dirs << QStringList{"beside", "shared"} << none << false << "beside"
                                 << "";
    QTest::newRow("nowhere") << bin << home << dirs << none << none << false << "" << "";
    QTest::newRow("in the user's data folder") << bin << home << dirs << QStringList{"user"} << none << false << "user"
                                               << "";
    QTest::newRow("in a system data folder") << bin << home << dirs << QStringList{"system"} << none << false
                                             << "system" << "";
    QTest::newRow("beside wins over the data folders")
        << bin << home << dirs << QStringList{"user", "system", "beside", "shared"} << none << false << "beside" << "";
    QTest::newRow("the user's wins over the system's and the installed")
        << bin << home << dirs << QStringList{"user", "system", "shared"} << none << false << "user" << "";
    QTest::newRow("the system's wins over the installed")
        << bin << home << dirs << QStringList{"system", "shared"} << none << false << "system" << "";
    // Installed with `cmake --install --prefix ~/.local`: the installed copy and the
    // player's own are two files, and the player's is played.
    const QByteArray prefixBin("prefix/bin");
    const QByteArray prefixData("@/prefix/share");
    QTest::newRow("the player's own beside an install under their data folder")
        << prefixBin << prefixData << dirs << QStringList{"user", "shared"} << none << false << "user" << "";
    QTest::newRow("installed under the player's data folder")
        << prefixBin << prefixData << dirs << QStringList{"shared"} << none << false << "shared" << "";
    QTest::newRow("the chosen file wins") << bin << home << dirs << all << none << true << "chosen" << "";
    QTest::newRow("the chosen file missing") << bin << home << dirs << all.mid(1) << none << true << "" << "";
    // Relative entries are not valid data folders: passed over.
    QTest::newRow("a relative user data folder") << bin << QByteArray("data-home") << dirs << QStringList{"user"}
                                                 << none << false << "" << "";
    const QByteArray relativeFirst("data-system-1:@/data-system-2");
    QTest::newRow("a relative system data folder")
        << bin << home << relativeFirst << QStringList{"first system"} << none << false << "" << "";
    QTest::newRow("a relative system data folder, then an absolute one")
        << bin << home << relativeFirst << QStringList{"first system", "system"} << none << false << "system" << "";
    // Folder names are bytes: one that is not valid UTF-8 is found as it is spelled, beside
    // the program or in the environment's folders.
    const QByteArray notUtf8("bin-\xff\xfe-\xc3");
    QTest::newRow("beside a program in a folder not UTF-8")
        << notUtf8 << home << dirs << QStringList{"beside"} << none << false << "beside" << "";
    QTest::newRow("installed under a folder not UTF-8")
        << QByteArray("pre\xe6" "fix/bin") << home << dirs << QStringList{"shared"} << none << false << "shared" << "";
    QTest::newRow("the user's data folder inside a folder not UTF-8")
        << bin << QByteArray("@/nu\xff\xfeX/data-home") << dirs << QStringList{"user"} << none << false << "user" << "";
    QTest::newRow("a system data folder inside a folder not UTF-8")
        << bin << home << QByteArray("@/data-system-1:@/nu\xff\xfeX/data-system-2") << QStringList{"system"} << none
        << false << "system" << "";
    // A name that reads as markup is shown as it is.
    QTest::newRow("nowhere, folder named with markup")
        << QByteArray("<h1><font color=red>HTML</font></h1>") << home << dirs << none << none << false << "" << "";
    // A loop of symbolic links is told as such, not as a file missing.
    const QString loop = QStringLiteral("petlja simbolickih veza");
    QTest::newRow("the chosen file a loop of links") << bin << home << dirs << none << QStringList{"chosen"} << true
                                                     << "" << loop;
    QTest::newRow("a loop of links in the user's data folder")
        << bin << home << dirs << QStringList{"system"} << QStringList{"user"} << false << "" << loop;
    // Thousands of data folders: the first few places are named, the rest counted.
    QByteArrayList many;
    for (int i = 0; i < 8000; ++i)
        many << "@/many/" + QByteArray::number(i);
    QTest::newRow("8,000 system data folders, nowhere")
        << bin << home << many.join(':') << none << none << false << "" << "... i jos 7993 mesta.";
}

void DictionaryTest::locatesBesideProgramThenShared()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, dataDirs);
    QFETCH(QStringList, holding);
    QFETCH(QStringList, loops);
    QFETCH(bool, choose);
    QFETCH(QString, expected);
    QFETCH(QString, says);
    const QByteArray root = QFile::encodeName(dir_->path());
    const QByteArray program = root + '/' + folder;
    dataHome.replace('@', root);
    dataDirs.replace('@', root);
    const QByteArrayList systemFolders = dataDirs.split(':');
    const QMap<QString, QByteArray> places = {
        {"chosen", root + "/chosen.mdb"},
        {"user", dataHome + "/kodrevina/kodrevina.mdb"},
        {"first system", systemFolders.first() + "/kodrevina/kodrevina.mdb"},
        {"system", systemFolders.last() + "/kodrevina/kodrevina.mdb"},
        {"beside", program + "/kodrevina.mdb"},
        {"shared", program.left(program.lastIndexOf('/')) + "/share/kodrevina/dictionary/kodrevina.mdb"},
    };
    // Read from the environment at each call; HOME too, for a relative XDG_DATA_HOME.
    qputenv("HOME", root + "/home");
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("XDG_DATA_DIRS", dataDirs);
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    const auto restoreFolder = qScopeGuard([&] { QDir::setCurrent(previousFolder); });

    // The folders are made, and the dictionaries moved into them, by their bytes: Qt's
    // own file functions take text.
    const auto makeFolders = [](const QByteArray &path) {
        for (qsizetype at = path.indexOf('/', 1); at != -1; at = path.indexOf('/', at + 1))
            ::mkdir(path.left(at).constData(), 0755);
        return ::mkdir(path.constData(), 0755) == 0 || errno == EEXIST;
    };
    QVERIFY(makeFolders(program));
    QVERIFY(makeFolders(systemFolders.first() + "/kodrevina"));
    for (const QString &place : holding) {
        const QByteArray target = places.value(place);
        const QString made = path(QStringLiteral("made.mdb"));
        QVERIFY(makeFolders(target.left(target.lastIndexOf('/'))));
        QVERIFY(!DictionaryWriter::write(made, baseWords));
        QVERIFY(::rename(QFile::encodeName(made).constData(), target.constData()) == 0);
    }
    for (const QString &place : loops) {
        const QByteArray target = places.value(place);
        QVERIFY(makeFolders(target.left(target.lastIndexOf('/'))));
        QVERIFY(::symlink((target + ".other").constData(), target.constData()) == 0);
        QVERIFY(::symlink(target.constData(), (target + ".other").constData()) == 0);
    }

    std::unique_ptr<SqlDictionary> dictionary;
    try {
        dictionary = kodrevina::openDictionary(program, choose ? places.value("chosen") : QByteArray());
    } catch (const kodrevina::WordSourceError &error) {
        const QString problem = QString::fromStdString(error.what());
        QVERIFY2(expected.isEmpty(), qPrintable(problem));
        QCOMPARE(error.kind(), loops.isEmpty() ? kodrevina::WordSourceError::Kind::missing
                                               : kodrevina::WordSourceError::Kind::failed);
        if (!says.isEmpty()) {
            QVERIFY2(problem.contains(says), qPrintable(problem));
            QVERIFY2(!problem.contains(QLatin1String("nije pronadjen")) || loops.isEmpty(), qPrintable(problem));
            QVERIFY2(problem.count(QLatin1Char('\n')) <= 12, qPrintable(problem));
            return;
        }
        // The player is told every place that was looked in: the chosen file alone, or all
        // the others whose folders are absolute.
        for (const auto &[place, where] : places.asKeyValueRange()) {
            const bool lookedIn = (place == QLatin1String("chosen")) == choose && where.startsWith('/');
            QVERIFY2(problem.contains(QFile::decodeName(where)) == lookedIn, qPrintable(place + ": " + problem));
        }
        return;
    }
    QVERIFY2(!expected.isEmpty(), "a dictionary was opened where there is none");
    QCOMPARE(dictionary->path(), QFile::decodeName(places.value(expected)));
    QVERIFY(dictionary->contains("ISPITIVAC"));
}

QTEST_GUILESS_MAIN(DictionaryTest)
#include "test_dictionary.moc"
