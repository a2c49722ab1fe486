// The word-list reading of the dictionary builder, and the builder program itself.

#include "open_for_test.h"
#include "wordlist.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace wordlist = kodrevina::wordlist;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runBuilder(const QStringList &arguments, const std::function<void()> &childSetup = {})
{
    QProcess process;
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    process.start(QStringLiteral(KODREVINA_BUILDER_PATH), arguments);
    Run run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "<line> <reason>" for each line left out, in order.
QStringList leftOutSummary(const wordlist::WordList &list)
{
    QStringList lines;
    for (const auto &line : list.leftOut)
        lines.append(QStringLiteral("%1 %2").arg(line.lineNumber).arg(wordlist::reasonText(line.reason)));
    return lines;
}

// Line by line, with the line ends the test gives: 2 to 12 letters once folded.
const QByteArray fixture = "# a small list\n"   // 1
                           "kuća\n"             // 2  kuca
                           "Đak\n"              // 3  Djak
                           "a\n"                // 4  too short
                           "\n"                 // 5
                           "međunarodni\n"      // 6  medjunarodni, 12 letters
                           "računari\r\n"       // 7  racunari
                           "automobil\n"        // 8
                           "kompjuteri\n"       // 9
                           "igraonicama\n"      // 10
                           "auto-škola\n"       // 11 outside the alphabet
                           "kuca\n"             // 12 duplicate of line 2
                           "međunarodnih\n"     // 13 too long once folded
                           "pisaći\n";          // 14 pisaci

} // namespace

class TestBuilder : public QObject {
    Q_OBJECT

private slots:
    void fold_data();
    void fold();
    void parse_data();
    void parse();
    void messages_data();
    void messages();
    void buildsFixture();
    void usage_data();
    void usage();
    void refusedInput_data();
    void refusedInput();
    void unwritableOutput_data();
    void unwritableOutput();
};

void TestBuilder::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");

    QTest::newRow("small letters") << QStringLiteral("čćšžđ") << QStringLiteral("ccszdj");
    QTest::newRow("capitals") << QStringLiteral("ČĆŠŽĐ") << QStringLiteral("CCSZDj");
    QTest::newRow("in words") << QStringLiteral("Đurđevdan ćevapčići") << QStringLiteral("Djurdjevdan cevapcici");
    QTest::newRow("combining caron") << QStringLiteral("c\u030Cas") << QStringLiteral("cas");
    QTest::newRow("a-z untouched") << QStringLiteral("Kuca") << QStringLiteral("Kuca");
    QTest::newRow("other letters kept") << QStringLiteral("gauß éte") << QStringLiteral("gauß éte");
}

void TestBuilder::fold()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(wordlist::fold(text), folded);
}

void TestBuilder::parse_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("leftOut");

    QTest::newRow("folded, letter case kept") << QByteArray("Čačak\nšuma\n") << QStringList{"Cacak", "suma"} << QStringList{};
    QTest::newRow("đ makes 12 letters") << QByteArray("međunarodni\n") << QStringList{"medjunarodni"} << QStringList{};
    QTest::newRow("đ makes 13 letters") << QByteArray("međunarodnih\n") << QStringList{} << QStringList{"1 too long"};
    QTest::newRow("đ alone makes 2 letters") << QByteArray("đ\n") << QStringList{"dj"} << QStringList{};
    QTest::newRow("length limits") << QByteArray("a\nab\nabcdefghijkl\nabcdefghijklm\n")
                                   << QStringList{"ab", "abcdefghijkl"} << QStringList{"1 too short", "4 too long"};
    QTest::newRow("blank and comment lines") << QByteArray("# header\n\n   \n\t\nkuca\n  # indented\n#\n")
                                             << QStringList{"kuca"} << QStringList{};
    QTest::newRow("CRLF") << QByteArray("kuca\r\nsat\r\n\r\n# c\r\n") << QStringList{"kuca", "sat"} << QStringList{};
    QTest::newRow("no final line end") << QByteArray("kuca\nsat") << QStringList{"kuca", "sat"} << QStringList{};
    QTest::newRow("surrounding whitespace") << QByteArray("  kuca\t \n\xC2\xA0sat\xC2\xA0\n")
                                            << QStringList{"kuca", "sat"} << QStringList{};
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFkuca\n") << QStringList{"kuca"} << QStringList{};
    QTest::newRow("other characters") << QByteArray("auto-škola\nbolji_\nab1\ngauß\ndve reči\nκαλά\n")
                                      << QStringList{}
                                      << QStringList{"1 characters outside the alphabet", "2 characters outside the alphabet",
                                                     "3 characters outside the alphabet", "4 characters outside the alphabet",
                                                     "5 characters outside the alphabet", "6 characters outside the alphabet"};
    QTest::newRow("invalid UTF-8") << QByteArray("ku\xFF" "ca\nkuća\nku\xC4\n\xC0\xAF\n") << QStringList{"kuca"}
                                   << QStringList{"1 not valid UTF-8", "3 not valid UTF-8", "4 not valid UTF-8"};
    QTest::newRow("duplicates once folded") << QByteArray("kuća\nkuca\nKuca\nkuča\n") << QStringList{"kuca", "Kuca"}
                                            << QStringList{"2 duplicate", "4 duplicate"};
    QTest::newRow("ignored lines are counted") << QByteArray("# c\n\nab1\r\nkuca\n") << QStringList{"kuca"}
                                               << QStringList{"3 characters outside the alphabet"};
}

void TestBuilder::parse()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, words);
    QFETCH(QStringList, leftOut);

    const wordlist::WordList list = wordlist::parse(data);
    QCOMPARE(list.words, words);
    QCOMPARE(leftOutSummary(list), leftOut);
    qsizetype counted = 0;
    for (qsizetype count : list.leftOutCounts)
        counted += count;
    QCOMPARE(counted, leftOut.size());
}

void TestBuilder::messages_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("each reason") << QByteArray("kuca\nx\nkuća\nauto-škola\nmeđunarodnih\nku\xFF" "ca\n") << 20
                                 << QStringList{"f.txt:2: too short: x (1 letter)",
                                                "f.txt:3: duplicate of line 1: kuća",
                                                "f.txt:4: characters outside the alphabet: auto-škola (U+002D -)",
                                                "f.txt:5: too long: međunarodnih (13 letters)",
                                                "f.txt:6: not valid UTF-8: ku\uFFFDca"};
    QTest::newRow("first few of a reason") << QByteArray("abcdefghijklm\nabcdefghijklmn\nx\nabcdefghijklmno\nnopqrstuvwxyza\n")
                                           << 2
                                           << QStringList{"f.txt:1: too long: abcdefghijklm (13 letters)",
                                                          "f.txt:2: too long: abcdefghijklmn (14 letters)",
                                                          "f.txt:3: too short: x (1 letter)",
                                                          "f.txt: 2 more lines left out (too long)"};
}

void TestBuilder::messages()
{
    QFETCH(QByteArray, data);
    QFETCH(int, limit);
    QFETCH(QStringList, messages);
    QCOMPARE(wordlist::leftOutMessages(wordlist::parse(data), QStringLiteral("f.txt"), limit), messages);
}

void TestBuilder::buildsFixture()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("fixture.txt"));
    const QString output = dir.filePath(QStringLiteral("out.mdb"));
    QVERIFY(writeFile(list, fixture));

    const Run run = runBuilder({list, output});
    QCOMPARE(run.exitCode, 0);

    // Words per table and the left-out lines, as the report gives them.
    std::map<int, int> perTable;
    const QRegularExpression tableLine(QStringLiteral("^\\s*(\\d+) letters:\\s*(\\d+)$"), QRegularExpression::MultilineOption);
    for (auto match = tableLine.globalMatch(run.out); match.hasNext();) {
        const auto found = match.next();
        perTable[found.captured(1).toInt()] = found.captured(2).toInt();
    }
    const std::map<int, int> expected{{2, 0}, {3, 0}, {4, 2}, {5, 0}, {6, 1}, {7, 0}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}};
    QCOMPARE(perTable, expected);
    QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("total:\\s*8\\n"))), qPrintable(run.out));
    for (const char *reason : {"not valid UTF-8: 0", "characters outside the alphabet: 1", "too short (under 2 letters): 1",
                               "too long (over 12 letters): 1", "duplicate: 1", "Lines left out: 4"})
        QVERIFY2(run.out.contains(QLatin1String(reason)), reason);

    const QStringList errors = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(errors, (QStringList{list + ":4: too short: a (1 letter)",
                                  list + ":11: characters outside the alphabet: auto-škola (U+002D -)",
                                  list + ":12: duplicate of line 2: kuca",
                                  list + ":13: too long: međunarodnih (13 letters)"}));

    // The game can open what was written, and finds the folded words.
    QString problem;
    const auto dictionary = testing::openFile(output, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    QCOMPARE(dictionary->count(12), 1);
    QCOMPARE(dictionary->wordAt(12, 0), std::string("medjunarodni"));
    for (const char *word : {"KUCA", "DJAK", "RACUNARI", "PISACI"})
        QVERIFY2(dictionary->contains(word), word);
    for (const char *word : {"A", "MEDJUNARODNIH", "AUTOSKOLA"})
        QVERIFY2(!dictionary->contains(word), word);
}

void TestBuilder::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("one") << QStringList{"words.txt"};
    QTest::newRow("three") << QStringList{"words.txt", "out.mdb", "extra"};
}

void TestBuilder::usage()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (QString &argument : arguments)
        argument = dir.filePath(argument);
    const Run run = runBuilder(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(QLatin1String("usage: kodrevina-builder <word-list.txt> <output.mdb>")), qPrintable(run.err));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestBuilder::refusedInput_data()
{
    QTest::addColumn<QString>("input"); // relative to the test's directory
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QStringLiteral("missing.txt") << QStringLiteral("cannot read");
    QTest::newRow("a directory") << QStringLiteral("folder") << QStringLiteral("cannot read");
    QTest::newRow("no usable word") << QStringLiteral("useless.txt") << QStringLiteral("holds no word of 2 to 12 letters");
}

void TestBuilder::refusedInput()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("useless.txt")), "# nothing here\na\nabcdefghijklmnop\n"));
    const QString output = dir.filePath(QStringLiteral("out.mdb"));
    QVERIFY(writeFile(output, "old dictionary"));

    const Run run = runBuilder({dir.filePath(input), output});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(readFile(output), QByteArray("old dictionary"));
}

void TestBuilder::unwritableOutput_data()
{
    QTest::addColumn<QString>("output"); // relative to the test's directory
    QTest::addColumn<bool>("noFileSpace");
    QTest::newRow("missing directory") << QStringLiteral("no/such/out.mdb") << false;
    QTest::newRow("a directory in the way") << QStringLiteral("folder") << false;
#ifdef Q_OS_UNIX
    // The file size limit holds for root too, unlike a read-only directory.
    QTest::newRow("write fails midway") << QStringLiteral("out.mdb") << true;
#endif
}

void TestBuilder::unwritableOutput()
{
    QFETCH(QString, output);
    QFETCH(bool, noFileSpace);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("fixture.txt"));
    QVERIFY(writeFile(list, fixture));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("folder/inside")), "kept"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("out.mdb")), "old dictionary"));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    std::function<void()> childSetup;
#ifdef Q_OS_UNIX
    if (noFileSpace) {
        childSetup = [] {
            const rlimit none{0, 0};
            setrlimit(RLIMIT_FSIZE, &none);
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of killing
        };
    }
#else
    Q_UNUSED(noFileSpace);
#endif
    const Run run = runBuilder({list, dir.filePath(output)}, childSetup);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QLatin1String("kodrevina-builder: the dictionary ") + dir.filePath(output)
                              + QLatin1String(" was not written: ")),
             qPrintable(run.err));

    // Nothing replaced, nothing left behind.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("out.mdb"))), QByteArray("old dictionary"));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("folder/inside"))), QByteArray("kept"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

QTEST_GUILESS_MAIN(TestBuilder)
#include "test_builder.moc"
