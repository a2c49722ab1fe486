// The word-list reading of the dictionary builder, and the builder program itself.

#include "dictionary_writer.h"
#include "open_for_test.h"
#include "sanitizers.h"
#include "sql_fixture.h"
#include "wordlist.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

#ifdef Q_OS_LINUX
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif
#ifdef Q_OS_UNIX
#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace wordlist = kodrevina::wordlist;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runBuilder(const QStringList &arguments, const std::function<void()> &childSetup = {}, const QByteArray &input = {})
{
    QProcess process;
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    process.start(QStringLiteral(KODREVINA_BUILDER_PATH), arguments);
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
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

// The words kept, of every table, in byte order.
QStringList keptWords(const wordlist::WordList &list)
{
    QStringList words;
    for (std::size_t n = 0; n < list.tables.size(); ++n) {
        for (std::size_t at = 0; at < list.tables[n].size(); at += n)
            words.append(QString::fromStdString(list.tables[n].substr(at, n)));
    }
    words.sort();
    return words;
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

// What a refused or failed run must leave alone: every entry below root, by type, with the
// bytes of each file and the target of each link. Entries are not followed or opened.
std::map<QString, QByteArray> snapshot(const QString &root)
{
    std::map<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        QByteArray &entry = entries[QDir(root).relativeFilePath(path)];
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            entry = "unreadable";
        else if (S_ISLNK(info.st_mode))
            entry = "link to " + QFile::encodeName(QFile::symLinkTarget(path));
        else if (S_ISREG(info.st_mode))
            entry = "file " + QByteArray::number(info.st_mode & 07777, 8) + ' ' + readFile(path);
        else
            entry = "type " + QByteArray::number(info.st_mode & S_IFMT, 8);
    }
    return entries;
}

// A small dictionary as the builder makes it, standing where a new one is to be written.
bool writeOldDictionary(const QString &path)
{
    const QStringList words{"kuca", "automobil", "kompjuteri", "igraonicama", "medjunarodni", "racunari"};
    return !kodrevina::DictionaryWriter::write(path, words);
}

// Distinct words, lengths cycling 8 to 12 so that each table the game draws from gets some.
QByteArray manyWords(int count)
{
    QByteArray list;
    for (int i = 0; i < count; ++i) {
        QByteArray word(8 + i % 5, 'a');
        for (int k = 0, rest = i; rest > 0; ++k, rest /= 26)
            word[k] = char('a' + rest % 26);
        list += word + '\n';
    }
    return list;
}

#ifdef Q_OS_LINUX
// For a child about to start the builder: from now on, opening a file with O_TMPFILE fails
// with EOPNOTSUPP, as on a file system that has no unnamed files (on x86-64; elsewhere the
// filter lets everything through and the rows run as the others).
void refuseUnnamedFiles()
{
    constexpr unsigned openatNumber = __NR_openat;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, openatNumber, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // The flags, the third argument; O_TMPFILE's own bit (its other one is O_DIRECTORY's)
        // lies in their low 32 bits.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 2 * sizeof(__u64)),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        ::_exit(99);
}
#endif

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
    void folds_data();
    void folds();
    void usage_data();
    void usage();
    void refusedInput_data();
    void refusedInput();
    void unwritableOutput_data();
    void unwritableOutput();
    void replacesOutput_data();
    void replacesOutput();
    void interruptedBuild_data();
    void interruptedBuild();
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

    // A line is at most maxLineBytes long; beyond that only its length is counted.
    const QByteArray padding(wordlist::maxLineBytes - 4, ' ');
    QTest::newRow("line at the byte limit") << QByteArray("kuca" + padding + "\n") << QStringList{"kuca"} << QStringList{};
    QTest::newRow("line over the byte limit") << QByteArray("kuca" + padding + " \nsat\n") << QStringList{"sat"}
                                              << QStringList{"1 too long"};
    QTest::newRow("a line of megabytes") << QByteArray("kuca\n" + QByteArray(5 << 20, 'x') + "\nsat")
                                         << QStringList{"kuca", "sat"} << QStringList{"2 too long"};
    QTest::newRow("a comment of any length") << QByteArray("# " + QByteArray(100000, 'x') + "\nkuca\n") << QStringList{"kuca"}
                                             << QStringList{};
    QTest::newRow("byte order mark on an over-long comment") << QByteArray("\xEF\xBB\xBF# " + QByteArray(1000, 'x') + "\n")
                                                             << QStringList{} << QStringList{};
    // Read from a file, these lines fall across the pieces the reader takes.
    const QByteArray many = manyWords(20000);
    QStringList manyList = QString::fromLatin1(many).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QTest::newRow("lines across reading pieces") << many << manyList << QStringList{};
}

void TestBuilder::parse()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, words);
    QFETCH(QStringList, leftOut);

    // The words are a set: each once, in no order of the file's.
    words.sort();
    const wordlist::WordList list = wordlist::parse(data);
    QCOMPARE(keptWords(list), words);
    QCOMPARE(leftOutSummary(list), leftOut);
    qsizetype counted = 0;
    for (qsizetype count : list.leftOutCounts)
        counted += count;
    QCOMPARE(counted, leftOut.size());

    // The same from a file, read piece by piece.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(writeFile(path, data));
    wordlist::WordList read;
    const auto error = wordlist::readFile(path, &read);
    QVERIFY2(!error, error ? qPrintable(*error) : "");
    QCOMPARE(keptWords(read), words);
    QCOMPARE(leftOutSummary(read), leftOut);
    QCOMPARE(read.lines, list.lines);
    QCOMPARE(read.ignored, list.ignored);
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
    // The report can neither send the terminal escape sequences nor flood it.
    QTest::newRow("invisible characters escaped") << QByteArray("\x1b[31mcrveno\nkuca\xE2\x80\xAE\tsat\n") << 20
                                                  << QStringList{"f.txt:1: characters outside the alphabet: \\x1b[31mcrveno (U+001B)",
                                                                 "f.txt:2: characters outside the alphabet: kuca\\u202e\\x09sat (U+202E)"};
    QTest::newRow("long lines cut") << QByteArray(QByteArray(50, 'a') + "\n" + QByteArray(1000, 'b') + "\n") << 20
                                    << QStringList{"f.txt:1: too long: " + QString(40, u'a') + "... (50 letters)",
                                                   "f.txt:2: too long: " + QString(40, u'b') + "... (1000 bytes)"};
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

void TestBuilder::folds_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("standardInput");
    QTest::addColumn<QByteArray>("out");

    // Every length, each word once (letter case kept), in byte order; what the builder
    // refuses for its characters or its encoding is left out.
    const QByteArray folded = "Djak\na\nautomobil\nigraonicama\nkompjuteri\nkuca\nmedjunarodni\nmedjunarodnih\n"
                              "pisaci\nracunari\n";
    QTest::newRow("a file") << fixture << false << folded;
    QTest::newRow("standard input") << fixture << true << folded;
    QTest::newRow("only refused lines") << QByteArray("# c\nauto-\xC5\xA1kola\nku\xFF\n\n") << true << QByteArray();
    QTest::newRow("nothing") << QByteArray() << true << QByteArray();
}

void TestBuilder::folds()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, standardInput);
    QFETCH(QByteArray, out);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(writeFile(list, data));

    const Run run = runBuilder({QStringLiteral("--fold"), standardInput ? QStringLiteral("-") : list}, {},
                               standardInput ? data : QByteArray());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.toLatin1(), out);
    // No dictionary written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"list.txt"});
}

void TestBuilder::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a pattern standard output matches; empty: nothing there
    QTest::addColumn<QString>("err"); // likewise for standard error

    const QString usage = QStringLiteral("Upotreba: \\S*kodrevina-builder \\[opcije\\] <word-list.txt> <output.mdb>\\n");
    QTest::newRow("none") << QStringList{} << 2 << QString() << QStringLiteral("^kodrevina-builder: expected 2 arguments.*\\n\\n") + usage;
    QTest::newRow("one") << QStringList{"words.txt"} << 2 << QString() << usage;
    QTest::newRow("three") << QStringList{"words.txt", "out.mdb", "extra"} << 2 << QString() << usage;
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "words.txt", "out.mdb"} << 2 << QString()
                                    << QStringLiteral("^kodrevina-builder: Nepoznata opcija 'frobnicate'.\\n\\n") + usage;
    QTest::newRow("--force without files") << QStringList{"--force"} << 2 << QString() << usage;
    // What the terminal would take for a command is shown escaped.
    QTest::newRow("unknown option with escapes") << QStringList{"--\x1b]0;PWNED\a\x1b[2J"} << 2 << QString()
                                                 << QStringLiteral("^kodrevina-builder: Nepoznata opcija "
                                                                   "'\\\\x1b\\]0;PWNED\\\\x07\\\\x1b\\[2J'.\\n\\n") + usage;
    QTest::newRow("--fold without a list") << QStringList{"--fold"} << 2 << QString()
                                           << QStringLiteral("^kodrevina-builder: --fold takes one word list.*\\n\\n") + usage;
    QTest::newRow("--fold with an output") << QStringList{"--fold", "words.txt", "out.mdb"} << 2 << QString() << usage;
    QTest::newRow("--fold, missing list") << QStringList{"--fold", "words.txt"} << 1 << QString()
                                          << QStringLiteral("^kodrevina-builder: cannot read \\S*words.txt");
    QTest::newRow("--help") << QStringList{"--help", "words.txt"} << 0
                            << QStringLiteral("^") + usage + QStringLiteral("(.|\\n)*--force (.|\\n)*Exit status") << QString();
    // With Qt's own options, as the help says.
    QTest::newRow("--help-all") << QStringList{"--help-all", "words.txt"} << 0
                                << QStringLiteral("^") + usage + QStringLiteral("(.|\\n)*--force (.|\\n)*--qmljsdebugger") << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("^kodrevina-builder %1\\n$").arg(QRegularExpression::escape(QStringLiteral(KODREVINA_VERSION)))
                               << QString();
}

void TestBuilder::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (QString &argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-')))
            argument = dir.filePath(argument);
    }
    const Run run = runBuilder(arguments);
    QCOMPARE(run.exitCode, exitCode);
    for (const auto &[text, pattern] : {std::pair{run.out, out}, std::pair{run.err, err}}) {
        if (pattern.isEmpty())
            QVERIFY2(text.isEmpty(), qPrintable(text));
        else
            QVERIFY2(text.contains(QRegularExpression(pattern)), qPrintable(text));
    }
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestBuilder::refusedInput_data()
{
    QTest::addColumn<QString>("input"); // relative to the test's directory, or absolute
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QStringLiteral("missing.txt") << QStringLiteral("cannot read");
    QTest::newRow("a directory") << QStringLiteral("folder") << QStringLiteral("cannot read");
    QTest::newRow("no usable word") << QStringLiteral("useless.txt") << QStringLiteral("holds no word of 2 to 12 letters");
    // The game refuses a dictionary in which a table it draws from is empty.
    QTest::newRow("no word of 8 to 12 letters") << QStringLiteral("short.txt")
                                                << QStringLiteral("holds no word of 8, 10, 11, 12 letters, and the game draws from "
                                                                  "each of tables 8 to 12: it would refuse the file "
                                                                  "(\"tabela 8 nema nijednu rec.\")");
    // The name as the report shows it, not as the terminal would take it.
    const QString evil = QStringLiteral("evil\x1b]0;PWNED\a\x1b[2J.txt");
    QTest::newRow("a name with escapes") << evil << QStringLiteral("/evil\\x1b]0;PWNED\\x07\\x1b[2J.txt:1: too short: x (1 letter)");
#ifdef Q_OS_UNIX
    // One endless line: read in bounded memory, and given up on at the input limit.
    QTest::newRow("endless input") << QStringLiteral("/dev/zero") << QStringLiteral("holds more than 256 MiB");
#endif
    // Millions of lines left out take no more memory than a few: the first are kept to be
    // shown, the rest counted.
    QTest::newRow("40 MiB of one short line") << QStringLiteral("a-lines.txt")
                                             << QStringLiteral("a-lines.txt: 20971515 more lines left out (too short)");
    QTest::newRow("255 MiB of one-letter lines") << QStringLiteral("letters.txt")
                                                 << QStringLiteral("letters.txt: 133693435 more lines left out (too short)");
    QTest::newRow("255 MiB of one word") << QStringLiteral("one-word.txt")
                                         << QStringLiteral("one-word.txt: 26738682 more lines left out (duplicate)");
}

void TestBuilder::refusedInput()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("useless.txt")), "# nothing here\na\nabcdefghijklmnop\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("short.txt")), "ab\nkuca\nautomobil\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("evil\x1b]0;PWNED\a\x1b[2J.txt")), "x\n"));
    if (input == QLatin1String("a-lines.txt")) {
        QVERIFY(writeFile(dir.filePath(input), QByteArray("a\n").repeated(20 << 20)));
    } else if (input == QLatin1String("one-word.txt")) {
        QVERIFY(writeFile(dir.filePath(input), QByteArray("automobil\n").repeated((255 << 20) / 10)));
    } else if (input == QLatin1String("letters.txt")) {
        QByteArray piece(1 << 20, '\n');
        for (qsizetype i = 0; i < piece.size(); i += 2)
            piece[i] = char('a' + (i / 2) % 26);
        QFile file(dir.filePath(input));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int mebibyte = 0; mebibyte < 255; ++mebibyte)
            QCOMPARE(file.write(piece), piece.size());
    }
    const QString output = dir.filePath(QStringLiteral("out.mdb"));
    QVERIFY(writeOldDictionary(output));
    const QByteArray old = readFile(output);

    std::function<void()> childSetup;
    // Under AddressSanitizer a limit on the address space cannot be set: its shadow memory
    // alone takes terabytes of it.
#if defined(Q_OS_UNIX) && !defined(KODREVINA_ADDRESS_SANITIZER)
    // The builder needs some tens of megabytes; reading without bound would end here, at once.
    childSetup = [] {
        const rlimit space{512 << 20, 512 << 20};
        setrlimit(RLIMIT_AS, &space);
    };
#endif
    const Run run = runBuilder({QDir(dir.path()).filePath(input), output}, childSetup);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Nothing the terminal could take for a command but the line ends.
    QVERIFY2(!run.err.contains(QRegularExpression(QStringLiteral("[\\x00-\\x09\\x0b-\\x1f\\x7f]"))), qPrintable(run.err));
    QCOMPARE(readFile(output), old);
}

void TestBuilder::unwritableOutput_data()
{
    QTest::addColumn<QString>("input");  // relative to the test's directory
    QTest::addColumn<QString>("output"); // likewise, or absolute
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("noFileSpace");
    const QString list = QStringLiteral("fixture.txt");
    QTest::newRow("missing directory") << list << QStringLiteral("no/such/out.mdb") << QStringLiteral("cannot write in") << false;
    QTest::newRow("a directory in the way") << list << QStringLiteral("folder") << QStringLiteral("it is a folder") << false;
#ifdef Q_OS_UNIX
    // The file size limit holds for root too, unlike a read-only directory.
    QTest::newRow("write fails midway") << list << QStringLiteral("out.mdb") << QStringLiteral("cannot write") << true;

    const QString itself = QStringLiteral("it is the word list itself");
    QTest::newRow("the word list itself") << list << list << itself << false;
    QTest::newRow("the word list, spelt otherwise") << list << QStringLiteral("folder/../fixture.txt") << itself << false;
    QTest::newRow("the word list, read through a link") << QStringLiteral("link-to-list") << list << itself << false;
    QTest::newRow("a link to the word list") << list << QStringLiteral("link-to-list") << QStringLiteral("it is a symbolic link")
                                             << false;
    QTest::newRow("a link to a dictionary") << list << QStringLiteral("link-to-dictionary")
                                            << QStringLiteral("it is a symbolic link") << false;
    QTest::newRow("a text file") << list << QStringLiteral("notes.txt")
                                 << QStringLiteral("it exists and is not a dictionary: it is not an SQLite database (--force")
                                 << false;
    QTest::newRow("an SQLite file of another shape") << list << QStringLiteral("other.db")
                                                     << QStringLiteral("it exists and is not a dictionary: it has no table named by a word length")
                                                     << false;
    QTest::newRow("a FIFO") << list << QStringLiteral("fifo") << QStringLiteral("it is a FIFO") << false;
    QTest::newRow("a device") << list << QStringLiteral("device") << QStringLiteral("it is a device") << false;
#endif
}

void TestBuilder::unwritableOutput()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QFETCH(bool, noFileSpace);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("fixture.txt"));
    QVERIFY(writeFile(list, fixture));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("folder/inside")), "kept"));
    QVERIFY(writeOldDictionary(dir.filePath(QStringLiteral("out.mdb"))));
#ifdef Q_OS_UNIX
    QVERIFY(writeFile(dir.filePath(QStringLiteral("notes.txt")), "# My notes\nnot a dictionary\n"));
    testing::runSql(dir.filePath(QStringLiteral("other.db")),
                    {"CREATE TABLE people (name TEXT, Reci TEXT)", "INSERT INTO people VALUES ('Ana', 'zdravo')"});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QFile::link(QStringLiteral("fixture.txt"), dir.filePath(QStringLiteral("link-to-list"))));
    QVERIFY(QFile::link(QStringLiteral("out.mdb"), dir.filePath(QStringLiteral("link-to-dictionary"))));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0644), 0);
    // A device of our own where root may make one (a null device); elsewhere the system's,
    // which no one else may replace.
    if (output == QLatin1String("device")
        && ::mknod(QFile::encodeName(dir.filePath(output)).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        output = QStringLiteral("/dev/null");
#endif
    const auto before = snapshot(dir.path());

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
    const QString outputPath = QDir(dir.path()).filePath(output); // output may be absolute
    const Run run = runBuilder({dir.filePath(input), outputPath}, childSetup);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QLatin1String("kodrevina-builder: the dictionary ") + outputPath
                              + QLatin1String(" was not written: ")),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));

    // Nothing replaced, nothing left behind.
    QCOMPARE(snapshot(dir.path()), before);
#ifdef Q_OS_UNIX
    struct stat device {};
    QVERIFY(output != QLatin1String("/dev/null") || (::stat("/dev/null", &device) == 0 && S_ISCHR(device.st_mode)));
#endif
}

void TestBuilder::replacesOutput_data()
{
    QTest::addColumn<QString>("existing"); // what stands at the output before: none, dictionary, empty, text, foreign
    QTest::addColumn<int>("mode");         // its mode
    QTest::addColumn<bool>("otherOwner");  // whether it belongs to someone else (root only)
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("unnamedFiles"); // whether the file system has them

    QTest::newRow("no file yet") << QStringLiteral("none") << 0 << false << false << true;
    QTest::newRow("a dictionary, mode 0600") << QStringLiteral("dictionary") << 0600 << false << false << true;
    QTest::newRow("someone else's dictionary, mode 0640") << QStringLiteral("dictionary") << 0640 << true << false << true;
    QTest::newRow("an empty file") << QStringLiteral("empty") << 0600 << false << false << true;
    QTest::newRow("a dictionary made by other means") << QStringLiteral("foreign") << 0644 << false << false << true;
    QTest::newRow("a text file, with --force") << QStringLiteral("text") << 0664 << false << true << true;
#ifdef Q_OS_LINUX
    QTest::newRow("a dictionary, no unnamed files") << QStringLiteral("dictionary") << 0640 << false << false << false;
#endif
}

void TestBuilder::replacesOutput()
{
    QFETCH(QString, existing);
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(bool, force);
    QFETCH(bool, unnamedFiles);
#ifndef Q_OS_UNIX
    QSKIP("modes and owners are those of Unix");
#else
    if (otherOwner && ::geteuid() != 0)
        QSKIP("only root can give a file to someone else");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("fixture.txt"));
    const QString output = dir.filePath(QStringLiteral("out.mdb"));
    QVERIFY(writeFile(list, fixture));
    if (existing == QLatin1String("dictionary")) {
        QVERIFY(writeOldDictionary(output));
    } else if (existing == QLatin1String("empty")) {
        QVERIFY(writeFile(output, {}));
    } else if (existing == QLatin1String("text")) {
        QVERIFY(writeFile(output, "not a dictionary\n"));
    } else if (existing == QLatin1String("foreign")) {
        // Only the tables the game draws from, no indexes.
        testing::Rows rows;
        for (int n = 8; n <= 12; ++n)
            rows.append({n, QString(n, u'a')});
        testing::writeForeignFile(output, rows, {8, 9, 10, 11, 12});
        if (QTest::currentTestFailed())
            return;
    }
    const bool replacing = existing != QLatin1String("none");
    constexpr uid_t otherUser = 4321;
    constexpr gid_t otherGroup = 4322;
    if (replacing) {
        QCOMPARE(::chmod(QFile::encodeName(output).constData(), mode_t(mode)), 0);
        if (otherOwner)
            QCOMPARE(::chown(QFile::encodeName(output).constData(), otherUser, otherGroup), 0);
    }

    QStringList arguments{list, output};
    if (force)
        arguments.prepend(QStringLiteral("--force"));
    std::function<void()> childSetup;
#ifdef Q_OS_LINUX
    if (!unnamedFiles)
        childSetup = refuseUnnamedFiles;
#else
    Q_UNUSED(unnamedFiles);
#endif
    const Run run = runBuilder(arguments, childSetup);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.endsWith(QLatin1String("Written to ") + output + QLatin1String(".\n")), qPrintable(run.out));

    // The new dictionary, with the old file's mode and owner (a new file: 0644, ours).
    QString problem;
    const auto dictionary = testing::openFile(output, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    QCOMPARE(dictionary->wordAt(12, 0), std::string("medjunarodni"));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(output).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), replacing ? mode : 0644);
    QCOMPARE(info.st_uid, otherOwner ? otherUser : ::geteuid());
    QCOMPARE(info.st_gid, otherOwner ? otherGroup : ::getegid());
    QCOMPARE(readFile(list), fixture);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"fixture.txt", "out.mdb"}));
#endif
}

void TestBuilder::interruptedBuild_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("unnamedFiles"); // whether the file system has them
#ifdef Q_OS_UNIX
    // Those it handles, and one it cannot: nothing may stay either way.
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGKILL})
        QTest::newRow(sigabbrev_np(signalNumber)) << signalNumber << true;
#endif
#ifdef Q_OS_LINUX
    // With a hidden partial file instead, the handled signals remove it.
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ})
        QTest::addRow("%s, no unnamed files", sigabbrev_np(signalNumber)) << signalNumber << false;
#endif
}

void TestBuilder::interruptedBuild()
{
#ifndef Q_OS_UNIX
    QSKIP("signals are those of Unix");
#else
    QFETCH(int, signalNumber);
    QFETCH(bool, unnamedFiles);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("big.txt"));
    const QString output = dir.filePath(QStringLiteral("out.mdb"));
    // Some seconds of writing, long enough to be interrupted in the middle.
    QVERIFY(writeFile(list, manyWords(400000)));
    QVERIFY(writeOldDictionary(output));
    const auto before = snapshot(dir.path());

    QProcess builder;
    // No core file from SIGQUIT.
    builder.setChildProcessModifier([unnamedFiles] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
#ifdef Q_OS_LINUX
        if (!unnamedFiles)
            refuseUnnamedFiles();
#else
        Q_UNUSED(unnamedFiles);
#endif
    });
    builder.start(QStringLiteral(KODREVINA_BUILDER_PATH), {list, output});
    QVERIFY(builder.waitForStarted());
    // The signal goes as soon as the new file is there: a hidden partial file, or (where the
    // file system allows) an unnamed file in the folder that the builder holds open.
    const QString folder = QFileInfo(dir.path()).canonicalFilePath() + QLatin1Char('/');
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(builder.processId());
    auto newFileSeen = [&] {
        if (!QDir(dir.path()).entryList({QStringLiteral(".out.mdb.*")}, QDir::Files | QDir::Hidden).isEmpty())
            return true;
        DIR *open = ::opendir(QFile::encodeName(descriptors).constData());
        bool found = false;
        while (const dirent *entry = open ? ::readdir(open) : nullptr) {
            char target[PATH_MAX];
            const QByteArray link = QFile::encodeName(descriptors) + '/' + entry->d_name;
            const ssize_t size = ::readlink(link.constData(), target, sizeof target);
            const QString path = size > 0 ? QFile::decodeName(QByteArray(target, qsizetype(size))) : QString();
            found = found || (path.startsWith(folder) && path.endsWith(QLatin1String(" (deleted)")));
        }
        if (open)
            ::closedir(open);
        return found;
    };
    bool seen = false;
    while (!(seen = newFileSeen()) && !builder.waitForFinished(1)) {
    }
    QVERIFY2(seen, qPrintable(QStringLiteral("the build ended before its new file was seen: ")
                              + QString::fromLocal8Bit(builder.readAllStandardError())));
    QCOMPARE(::kill(pid_t(builder.processId()), signalNumber), 0);
    QVERIFY(builder.waitForFinished(120000));
    QCOMPARE(builder.exitStatus(), QProcess::CrashExit);
    QCOMPARE(builder.exitCode(), signalNumber);

    // The old dictionary as it was, and no partial file left.
    QCOMPARE(snapshot(dir.path()), before);
#endif
}

QTEST_GUILESS_MAIN(TestBuilder)
#include "test_builder.moc"
