// The word-list reading of the dictionary builder, the builder program itself, and the
// system's reasons for a failure as it and the game give them.

#include "dictionary_writer.h"
#include "open_for_test.h"
#include "sanitizers.h"
#include "sql_fixture.h"
#include "wordlist.h"
#include "written_words.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace wordlist = kodrevina::wordlist;

namespace {

// What one run of the builder gave. The defaults stand for a run that did not end by itself: after
// a crash or a run past its bound exitCode stays -1, which no program ending normally on Unix
// returns, so a comparison with 0, 1 or 2 fails. After a run past its bound, err says so.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// How long a build of a small list may take (under AddressSanitizer on a loaded machine
// too); the hundreds of MiB some tests feed it get largeInputMs.
constexpr int builderBoundMs = 10000;
constexpr int largeInputMs = 120000;

// Starts the builder, gives it the input, waits for its end and collects both outputs. childSetup
// runs in the child process before the builder is loaded, so a limit or a redirection made there
// holds for the builder and not for the test.
Run runBuilder(const QStringList &arguments, const std::function<void()> &childSetup = {}, const QByteArray &input = {},
               int boundMs = builderBoundMs)
{
    // Destroyed on every return. If the builder is still running after its bound, the destructor
    // kills it and waits for it, so no process outlives the temporary folder of the test that
    // started it.
    QProcess process;
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    process.start(QStringLiteral(KODREVINA_BUILDER_PATH), arguments);
    if (!input.isEmpty())
        process.write(input);
    // Gives the builder the end of its standard input, once the bytes written above have gone out.
    // A run reading its list from "-" would otherwise wait for more until the bound.
    process.closeWriteChannel();
    Run run;
    // Both output channels are gathered while waiting, so a builder that writes a long report does
    // not stop at a full pipe.
    if (!process.waitForFinished(boundMs)) {
        run.err = QStringLiteral("the builder did not end within %1 ms").arg(boundMs);
        return run;
    }
    // A builder ended by a signal returns the defaults, with exitCode -1 and no text, so its test
    // fails at the exit code.
    if (process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// True only when the file opened and took every byte; a shorter write counts as a failure. An
// existing file is cut to nothing first. Empty data succeeds too, as 0 bytes written equal a size
// of 0, and leaves an empty file, which some tests want.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The whole content, or nothing when the file cannot be opened. An empty result therefore does not
// tell an empty file from a missing one; snapshot() records each entry by name and type, so there
// the two differ.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The words kept, of every table, in byte order.
QStringList keptWords(const wordlist::WordList &list)
{
    QStringList words;
    // The index is also the word length: table n is one string of words of n bytes each, end to
    // end with no separator. "kucareka" in table 4 is read as "kuca" at 0 and "reka" at 4. Tables
    // 0 and 1 have to be empty, and for table 0 this matters to the loop too, as a step of 0 would
    // never end.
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
    // The short wording of the reason, without the length limits the builder's report adds, so a
    // row reads "4 predugacka rec". The order is the list's own and is not sorted here: a reader
    // that noted lines out of order would fail the comparison.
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
    // Keyed by the path below root, so two snapshots compare equal whatever order the folder lists
    // its entries in. An entry added, removed, renamed or changed in type, mode or content makes
    // them differ.
    std::map<QString, QByteArray> entries;
    // Hidden brings in names with a leading dot, such as the builder's temporary files, and System
    // the FIFOs, devices and broken links. Without them a leftover could go unseen. Links to
    // folders are not descended into, as FollowSymlinks is not asked for.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        QByteArray &entry = entries[QDir(root).relativeFilePath(path)];
        // lstat describes a link itself, where stat would describe its target. The link test then
        // has to come before the regular-file test, and a link swapped for a copy of its target
        // shows as a change.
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
    // Besides "kuca", one word for each table a game draws from: racunari has 8 letters, automobil
    // 9, kompjuteri 10, igraonicama 11 and medjunarodni 12. With one of them missing the file
    // would not open as a dictionary.
    const QStringList words{"kuca", "automobil", "kompjuteri", "igraonicama", "medjunarodni", "racunari"};
    // writeWords() returns an error text or nothing, so the negation is true when the file was
    // written.
    return !testing::writeWords(path, words);
}

// Distinct words, lengths cycling 8 to 12 so that each table the game draws from gets some.
QByteArray manyWords(int count)
{
    QByteArray list;
    for (int i = 0; i < count; ++i) {
        QByteArray word(8 + i % 5, 'a');
        // Writes i in base 26, lowest digit first, over a word of 'a's, where 'a' is the digit 0.
        // For i = 27 the length is 8 + 27 % 5 = 10 and the digits are 1 and 1, giving
        // "bbaaaaaaaa". Two words of one length and the same letters would have the same i, so
        // none repeats. An int has at most 7 such digits, so the shortest word, of 8 letters, has
        // room.
        for (int k = 0, rest = i; rest > 0; ++k, rest /= 26)
            word[k] = char('a' + rest % 26);
        list += word + '\n';
    }
    return list;
}

#ifdef Q_OS_UNIX
// Another program's SQLite connection to a file, in a process of its own: it runs the
// statements and writes what they changed out of its cache (into the file, its journal or
// its WAL); then it either keeps the connection open until this object goes, or ends at
// once without closing it, as a program that crashed.
class OtherProgram {
public:
    // What the process does once its statements have run: stay with its connection open, or end at
    // once with the connection unclosed.
    enum class Then { holds, crashes };

    // Forks the process and returns once it has answered, so the file and its side files are in
    // place when the constructor ends. A failure in a pipe, the fork or the SQL leaves done()
    // false, and the caller has to check it before relying on the files.
    OtherProgram(const QString &file, const QStringList &statements, Then then)
    {
        std::vector<std::string> sql;
        for (const QString &statement : statements)
            sql.push_back(statement.toStdString());
        const std::string path = QFile::encodeName(file).toStdString();
        // Two one-way channels. On ready the child sends one byte, 'y' or 'n', when its statements
        // have run or failed. On release nothing is ever sent: the parent closing its end is the
        // signal for the child to finish.
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        // When fork fails, the code below runs with pid_ at -1. The parent has then closed the one
        // write end of ready, so the wait sees a hang-up, read returns 0 and done_ stays false.
        pid_ = ::fork();
        // The child from here on. It closed the pipe ends it does not use just below; its copy of
        // release[1] matters most, since with that open its own read would never see the end of
        // the pipe.
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            char answer = 'y';
            try {
                // Opened after the fork, in the process that uses it: an SQLite connection must
                // not be carried across fork(). SQLite's locks on the file then belong to this
                // child and not to the test.
                auto db = kodrevina::sqlite::Connection::create(path);
                for (const std::string &statement : sql)
                    db.exec(statement);
                // Sends changed pages to disk even inside an open transaction. Without it the
                // change could still sit in this process's memory when it ends, and there would be
                // no half-made change for the builder to meet.
                db.flushCache();
                // Told only after the flush, so the parent goes on when the files already hold
                // what the statements did.
                [[maybe_unused]] const ssize_t told = ::write(ready[1], &answer, 1);
                // Blocks until the parent closes its end, when read returns 0. The _exit that
                // follows runs no destructors, so the connection is not closed: its locks go with
                // the process, while a WAL or journal stays on disk.
                if (then == Then::holds)
                    [[maybe_unused]] const ssize_t released = ::read(release[0], &answer, 1);
                ::_exit(0); // the connection never closed
            } catch (const kodrevina::sqlite::Error &) {
                // A failing statement is reported to the parent and not thrown further, since an
                // exception leaving this branch would run the test's own code a second time in the
                // child.
                answer = 'n';
                [[maybe_unused]] const ssize_t told = ::write(ready[1], &answer, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        // Kept open for the life of the object: as long as it is, a holding child stays in its
        // read. end() closes it.
        release_ = release[1];
        char answer = 'n';
        // The wait is bounded, so a child stuck on a lock fails its test and does not hang it.
        // done_ takes all three: something to read in time, one byte actually read, and that byte
        // being 'y'.
        pollfd answered{ready[0], POLLIN, 0};
        done_ = ::poll(&answered, 1, builderBoundMs) == 1 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
        // Waits here for the child's end, so that its locks are gone before the builder looks at
        // the file. Otherwise the builder might still find the file in use.
        if (then == Then::crashes)
            end();
    }
    ~OtherProgram() { end(); }
    // A copy would close the same descriptor and wait for the same process a second time.
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // Whether it did its part.
    bool done() const { return done_; }

private:
    // Lets the child go and waits for its end. It may run twice, from the constructor for a crash
    // and again from the destructor; the second call finds both members at -1 and does nothing.
    void end()
    {
        // Closed before the wait below: a holding child ends only when its read sees this end
        // closed, so the opposite order would wait for good.
        if (release_ >= 0)
            ::close(release_);
        release_ = -1;
        // The test for a positive pid matters, as waitpid(-1) would take any child of the test, a
        // QProcess's builder among them, and kill(-1) would go to every process it may signal. The
        // kill is for a wait that failed.
        if (pid_ > 0 && ::waitpid(pid_, nullptr, 0) != pid_)
            ::kill(pid_, SIGKILL);
        pid_ = -1;
    }

    // The child, or -1 when none was made or it has already been waited for.
    pid_t pid_ = -1;
    // The parent's end of the release pipe; -1 before it is made and after end().
    int release_ = -1;
    // Set once in the constructor, from the child's answer; false in every case of failure.
    bool done_ = false;
};
#endif

} // namespace

// Qt Test runs each private slot as a test, once for each row its _data slot makes. The folding,
// parsing and message tests call the word-list code in this process, and most of the others start
// the real builder and judge its exit code, its two outputs and the files around it. A test that
// needs files makes a temporary folder of its own, so no test depends on another having run.
class TestBuilder : public QObject {
    Q_OBJECT

private slots:
    void fold_data();
    void fold();
    void parse_data();
    void parse();
    void messages_data();
    void messages();
    void countsAgree_data();
    void countsAgree();
    void buildsFixture();
    void folds_data();
    void folds();
    void usage_data();
    void usage();
    void outputFull_data();
    void outputFull();
    void refusedInput_data();
    void refusedInput();
    void unwritableOutput_data();
    void unwritableOutput();
    void replacesOutput_data();
    void replacesOutput();
    void drawColumn_data();
    void drawColumn();
    void drawRefused_data();
    void drawRefused();
    void writerRefusesADrawWordItLacks();
    void knowledge_data();
    void knowledge();
    void knowledgeRefused_data();
    void knowledgeRefused();
    void interruptedBuild_data();
    void interruptedBuild();
    void pathsAsGiven_data();
    void pathsAsGiven();
    void longTarget_data();
    void longTarget();
    void oldSideFiles_data();
    void oldSideFiles();
    void removesLeftovers();
    void systemReasons_data();
    void systemReasons();
};

void TestBuilder::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");

    QTest::newRow("small letters") << QStringLiteral("čćšžđ") << QStringLiteral("ccszdj");
    // The capital Đ becomes "Dj", with a small j, and not "DJ". Letter case is otherwise kept, and
    // since a word is one word in any letter case this decides only how it is spelt.
    QTest::newRow("capitals") << QStringLiteral("ČĆŠŽĐ") << QStringLiteral("CCSZDj");
    QTest::newRow("in words") << QStringLiteral("Đurđevdan ćevapčići") << QStringLiteral("Djurdjevdan cevapcici");
    // The same letter may come as a base letter and a separate combining mark. Both ways of
    // writing it have to fold alike, or one word could enter the list twice.
    QTest::newRow("combining caron") << QStringLiteral("c\u030Cas") << QStringLiteral("cas");
    QTest::newRow("a-z untouched") << QStringLiteral("Kuca") << QStringLiteral("Kuca");
    // Folding touches the five Serbian letters and leaves other marks alone, so "é" does not turn
    // into "e". Refusing such letters is left to the parser, which reports them.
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
    // Length is judged after folding: the word is written with 11 letters, and đ turning into dj
    // makes it 12, just inside the limit. The next row starts from 12 written letters and comes
    // out at 13.
    QTest::newRow("đ makes 12 letters") << QByteArray("međunarodni\n") << QStringList{"medjunarodni"} << QStringList{};
    QTest::newRow("đ makes 13 letters") << QByteArray("međunarodnih\n") << QStringList{} << QStringList{"1 predugacka rec"};
    // One written letter passes the lower limit of 2, since it is two letters once folded.
    QTest::newRow("đ alone makes 2 letters") << QByteArray("đ\n") << QStringList{"dj"} << QStringList{};
    // Both sides of both limits: 1 letter out, 2 in, 12 in, 13 out.
    QTest::newRow("length limits") << QByteArray("a\nab\nabcdefghijkl\nabcdefghijklm\n")
                                   << QStringList{"ab", "abcdefghijkl"} << QStringList{"1 prekratka rec", "4 predugacka rec"};
    // Lines of spaces or a tab are blank, and a # opens a comment after leading spaces too. None
    // of them counts as a line left out.
    QTest::newRow("blank and comment lines") << QByteArray("# header\n\n   \n\t\nkuca\n  # indented\n#\n")
                                             << QStringList{"kuca"} << QStringList{};
    QTest::newRow("CRLF") << QByteArray("kuca\r\nsat\r\n\r\n# c\r\n") << QStringList{"kuca", "sat"} << QStringList{};
    QTest::newRow("no final line end") << QByteArray("kuca\nsat") << QStringList{"kuca", "sat"} << QStringList{};
    // The bytes C2 A0 are a no-break space, which is trimmed from the ends like an ordinary one.
    QTest::newRow("surrounding whitespace") << QByteArray("  kuca\t \n\xC2\xA0sat\xC2\xA0\n")
                                            << QStringList{"kuca", "sat"} << QStringList{};
    // Were the mark kept as part of the first line, "kuca" would be refused for a character
    // outside the alphabet.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFkuca\n") << QStringList{"kuca"} << QStringList{};
    // A hyphen, an underscore, a digit, a letter that does not fold, a space inside the line and
    // another alphabet: each refuses the whole line. The character is not dropped to make a word
    // of the rest.
    QTest::newRow("other characters") << QByteArray("auto-škola\nbolji_\nab1\ngauß\ndve reči\nκαλά\n")
                                      << QStringList{}
                                      << QStringList{"1 znakovi van abecede", "2 znakovi van abecede",
                                                     "3 znakovi van abecede", "4 znakovi van abecede",
                                                     "5 znakovi van abecede", "6 znakovi van abecede"};
    // A byte that occurs nowhere in UTF-8, a two-byte sequence cut off by the line end, and an
    // overlong form. The cut sequence must not swallow the line end, or the last line would be
    // numbered 3. The literal is split after \xFF because the letters "ca" would be read as more
    // hex digits.
    QTest::newRow("invalid UTF-8") << QByteArray("ku\xFF" "ca\nkuća\nku\xC4\n\xC0\xAF\n") << QStringList{"kuca"}
                                   << QStringList{"1 nije ispravan UTF-8", "3 nije ispravan UTF-8", "4 nije ispravan UTF-8"};
    // One word whatever its letter case, spelt as the first line has it.
    QTest::newRow("duplicates once folded") << QByteArray("kuća\nkuca\nKuca\nkuča\nKUĆA\n") << QStringList{"kuca"}
                                            << QStringList{"2 ponovljena rec", "3 ponovljena rec", "4 ponovljena rec",
                                                           "5 ponovljena rec"};
    QTest::newRow("the first spelling kept") << QByteArray("Beograd\nBEOGRAD\nbeograd\nsat\nSat\n")
                                             << QStringList{"Beograd", "sat"}
                                             << QStringList{"2 ponovljena rec", "3 ponovljena rec", "5 ponovljena rec"};
    // Comments and blank lines have numbers too, so the bad line is the third, as an editor would
    // show it.
    QTest::newRow("ignored lines are counted") << QByteArray("# c\n\nab1\r\nkuca\n") << QStringList{"kuca"}
                                               << QStringList{"3 znakovi van abecede"};

    // A line is at most maxLineBytes long; beyond that only its length is counted.
    const QByteArray padding(wordlist::maxLineBytes - 4, ' ');
    // "kuca" and the padding together make exactly maxLineBytes, with the line end not counted.
    // The padding is then trimmed and the word kept.
    QTest::newRow("line at the byte limit") << QByteArray("kuca" + padding + "\n") << QStringList{"kuca"} << QStringList{};
    // One space more. Trimmed, the line would be the same word, but the limit holds for the bytes
    // as they stand, so it is refused as too long. The next line is still read from its own start.
    QTest::newRow("line over the byte limit") << QByteArray("kuca" + padding + " \nsat\n") << QStringList{"sat"}
                                              << QStringList{"1 predugacka rec"};
    // A line of 5 MiB between two good words, the last of them without a line end: the reader has
    // to find the end of the long line and go on in step.
    QTest::newRow("a line of megabytes") << QByteArray("kuca\n" + QByteArray(5 << 20, 'x') + "\nsat")
                                         << QStringList{"kuca", "sat"} << QStringList{"2 predugacka rec"};
    // Whether a line is a comment is decided before its length, so this one is ignored and not
    // reported as too long.
    QTest::newRow("a comment of any length") << QByteArray("# " + QByteArray(100000, 'x') + "\nkuca\n") << QStringList{"kuca"}
                                             << QStringList{};
    // The mark has to be passed over on a line longer than the limit as well, or its # would not
    // be seen and the comment would be reported as a word too long.
    QTest::newRow("byte order mark on an over-long comment") << QByteArray("\xEF\xBB\xBF# " + QByteArray(1000, 'x') + "\n")
                                                             << QStringList{} << QStringList{};
    // Read from a file, these lines fall across the pieces the reader takes.
    const QByteArray many = manyWords(20000);
    // 20000 words of 10 letters on average, each with its line end, come to 220000 bytes.
    // SkipEmptyParts drops the empty piece after the last line end.
    QStringList manyList = QString::fromLatin1(many).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QTest::newRow("lines across reading pieces") << many << manyList << QStringList{};
    // Found once the words of two collapses are merged.
    const QByteArray more = manyWords(70000);
    // "AAAAAAAA" is the very first word of manyWords(), eight 'a's, in other letter case. The
    // reader has to find it again 70000 lines later and name the later line, 70001, as the repeat.
    QTest::newRow("a repeat in capitals, far on") << QByteArray(more + "AAAAAAAA\n")
                                                  << QString::fromLatin1(more).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                                  << QStringList{"70001 ponovljena rec"};
}

void TestBuilder::parse()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, words);
    QFETCH(QStringList, leftOut);

    // The words are a set: each once, in no order of the file's.
    words.sort();
    // First from memory; the same data goes through a file further down, and the two results are
    // compared with the same expectations.
    const wordlist::WordList list = wordlist::parse(data);
    QCOMPARE(keptWords(list), words);
    QCOMPARE(leftOutSummary(list), leftOut);
    qsizetype counted = 0;
    // The counts are kept for each reason, apart from the list of lines. Here each row leaves out
    // only a few lines, so all of them are listed and the counts have to add up to the list's
    // size.
    for (qsizetype count : list.leftOutCounts)
        counted += count;
    QCOMPARE(counted, leftOut.size());

    // The same from a file, read piece by piece.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(writeFile(path, data));
    wordlist::WordList read;
    const auto error = wordlist::readFile(QFile::encodeName(path), &read);
    // The error is read only when there is one; an optional holding nothing must not be
    // dereferenced for the message.
    QVERIFY2(!error, error ? qPrintable(*error) : "");
    QCOMPARE(keptWords(read), words);
    QCOMPARE(leftOutSummary(read), leftOut);
    // The totals must not depend on the way of reading either: a line cut by the end of a piece
    // and counted twice would show here.
    QCOMPARE(read.lines, list.lines);
    QCOMPARE(read.ignored, list.ignored);
}

void TestBuilder::messages_data()
{
    QTest::addColumn<QByteArray>("data");
    // How many lines of one reason are shown one by one; what is beyond it comes as a number.
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("messages");

    // The line is shown as the file has it, "KUĆA", and not folded to "KUCA", with the number of
    // the line that had the word first.
    QTest::newRow("a repeat in other letters") << QByteArray("Kuca\nKUĆA\n") << 20
                                               << QStringList{"f.txt:2: ponovljena rec iz reda 1: KUĆA"};
    // The count in brackets is of the folded word: međunarodnih has 12 letters as written and is
    // given 13. For a foreign character its code point is named, and the bad byte shows as U+FFFD.
    QTest::newRow("each reason") << QByteArray("kuca\nx\nkuća\nauto-škola\nmeđunarodnih\nku\xFF" "ca\n") << 20
                                 << QStringList{"f.txt:2: prekratka rec: x (1 slovo)",
                                                "f.txt:3: ponovljena rec iz reda 1: kuća",
                                                "f.txt:4: znakovi van abecede: auto-škola (U+002D -)",
                                                "f.txt:5: predugacka rec: međunarodnih (13 slova)",
                                                "f.txt:6: nije ispravan UTF-8: ku\uFFFDca"};
    QTest::newRow("first few of a reason") << QByteArray("abcdefghijklm\nabcdefghijklmn\nx\nabcdefghijklmno\nnopqrstuvwxyza\n")
                                           << 2
                                           << QStringList{"f.txt:1: predugacka rec: abcdefghijklm (13 slova)",
                                                          "f.txt:2: predugacka rec: abcdefghijklmn (14 slova)",
                                                          "f.txt:3: prekratka rec: x (1 slovo)",
                                                          "f.txt: jos izostavljenih redova (predugacka rec): 2"};
    // The report can neither send the terminal escape sequences nor flood it.
    QTest::newRow("invisible characters escaped") << QByteArray("\x1b[31mcrveno\nkuca\xE2\x80\xAE\tsat\n") << 20
                                                  << QStringList{"f.txt:1: znakovi van abecede: \\x1b[31mcrveno (U+001B)",
                                                                 "f.txt:2: znakovi van abecede: kuca\\u202e\\x09sat (U+202E)"};
    // A word is cut after 40 characters and its full size given after it: 50 letters for a line
    // inside maxLineBytes. Of a longer line only the number of bytes is known, so the second says
    // 1000 bytes.
    QTest::newRow("long lines cut") << QByteArray(QByteArray(50, 'a') + "\n" + QByteArray(1000, 'b') + "\n") << 20
                                    << QStringList{"f.txt:1: predugacka rec: " + QString(40, u'a') + "... (50 slova)",
                                                   "f.txt:2: predugacka rec: " + QString(40, u'b') + "... (1000 bajtova)"};
}

void TestBuilder::messages()
{
    QFETCH(QByteArray, data);
    QFETCH(int, limit);
    QFETCH(QStringList, messages);
    // Parsed from memory and named "f.txt", so the expected messages do not hold a folder's path.
    QCOMPARE(wordlist::leftOutMessages(wordlist::parse(data), QStringLiteral("f.txt"), limit), messages);
}

// Serbian number agreement of the count an over-long line is given in: letters up to
// maxLineBytes bytes, bytes past it. A count ending in 1 takes the one-form, in 2 to 4 the
// few-form, except 11 to 14, which take the many-form like the rest.
void TestBuilder::countsAgree_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("count");

    for (const auto &[length, count] : std::initializer_list<std::pair<int, const char *>>{
             {21, "21 slovo"}, {101, "101 slovo"}, {111, "111 slova"}, {262, "262 bajta"}, {301, "301 bajt"},
             {311, "311 bajtova"}, {312, "312 bajtova"}, {313, "313 bajtova"}, {314, "314 bajtova"},
             {315, "315 bajtova"}, {321, "321 bajt"}, {322, "322 bajta"}})
        QTest::newRow(count) << length << QString::fromLatin1(count);
}

void TestBuilder::countsAgree()
{
    QFETCH(int, length);
    QFETCH(QString, count);
    // A line of one repeated letter, longer than 12 in every row, so it makes exactly one message,
    // "too long".
    const QStringList messages = wordlist::leftOutMessages(wordlist::parse(QByteArray(length, 'a') + '\n'), QStringLiteral("f.txt"), 20);
    QCOMPARE(messages.size(), 1);
    const QString &message = messages.constFirst();
    // From the last opening bracket to the end of the message, so the comparison also fails if
    // anything follows the count.
    QCOMPARE(message.mid(message.lastIndexOf(u'(')), u'(' + count + u')');
}

// One full run on the fixture, looked at from each side: the exit code, the report on standard
// output, the left-out lines on standard error, and the file as the game opens it.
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
    // Takes the length and the count from each line such as "8 slova: 1". MultilineOption lets ^
    // match at the start of every line, not just of the whole report.
    const QRegularExpression tableLine(QStringLiteral("^\\s*(\\d+) slova:\\s*(\\d+)"), QRegularExpression::MultilineOption);
    for (auto match = tableLine.globalMatch(run.out); match.hasNext();) {
        const auto found = match.next();
        perTable[found.captured(1).toInt()] = found.captured(2).toInt();
    }
    // From the fixture: kuca and Djak in table 4, pisaci in 6, and one word in each of 8 to 12, 8
    // in all. The empty tables have to be reported too, as the maps are compared whole.
    const std::map<int, int> expected{{2, 0}, {3, 0}, {4, 2}, {5, 0}, {6, 1}, {7, 0}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}};
    QCOMPARE(perTable, expected);
    // The 5 that can be drawn are the words of 8 to 12 letters; without a draw list each of them
    // counts.
    QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("ukupno:\\s*8, za izvlacenje:\\s*5\\n"))), qPrintable(run.out));
    for (const char *reason : {"nije ispravan UTF-8: 0", "znakovi van abecede: 1", "prekratka rec (manje od 2 slova): 1",
                               "predugacka rec (vise od 12 slova): 1", "ponovljena rec: 1", "Izostavljeni redovi: 4"})
        QVERIFY2(run.out.contains(QLatin1String(reason)), reason);

    const QStringList errors = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // In the order of the file and each beginning with the list's path as it was given, then the
    // line number. Comparing the whole list also shows that nothing else went to standard error.
    QCOMPARE(errors, (QStringList{list + ":4: prekratka rec: a (1 slovo)",
                                  list + ":11: znakovi van abecede: auto-škola (U+002D -)",
                                  list + ":12: ponovljena rec iz reda 2: kuca",
                                  list + ":13: predugacka rec: međunarodnih (13 slova)"}));

    // The game can open what was written, and finds the folded words.
    QString problem;
    const auto dictionary = testing::openFile(output, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    QCOMPARE(dictionary->count(12), 1);
    // The word is stored folded in its own letter case, here small letters; the lookups below ask
    // in capitals, as the game does.
    QCOMPARE(dictionary->wordAt(12, 0), std::string("medjunarodni"));
    for (const char *word : {"KUCA", "DJAK", "RACUNARI", "PISACI"})
        QVERIFY2(dictionary->contains(word), word);
    // None of the refused lines got in under another form. "AUTOSKOLA" is what "auto-škola" would
    // be if its hyphen were dropped.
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
    // Having nothing to print is still a success: the output is empty and the exit code 0, as for
    // an empty input.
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
    // Written for the rows that read standard input as well, so the check of the folder at the end
    // holds for both.
    QVERIFY(writeFile(list, data));

    const Run run = runBuilder({QStringLiteral("--fold"), standardInput ? QStringLiteral("-") : list}, {},
                               standardInput ? data : QByteArray());
    // The fixture has a line with a hyphen, which is left out here without a word: with --fold
    // standard output is the result and standard error stays empty.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // Lengths are not limited with --fold, so "a" and "medjunarodnih" are printed. Byte order puts
    // the capital of "Djak" first.
    QCOMPARE(run.out.toLatin1(), out);
    // No dictionary written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"list.txt"});
}

void TestBuilder::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    // 2 is a command line the builder cannot follow, 1 a proper command that failed, 0 success.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a pattern standard output matches; empty: nothing there
    QTest::addColumn<QString>("err"); // likewise for standard error

    // Qt's own words ("Usage:", "[options]") in the program's Serbian catalogue.
    const QString usage = QStringLiteral("Upotreba: \\S*kodrevina-builder \\[opcije\\] SPISAK-RECI RECNIK\\n");
    QTest::newRow("none") << QStringList{} << 2 << QString()
                          << QStringLiteral("^kodrevina-builder: ocekuju se 2 argumenta.*, a dato je 0\\n\\n") + usage;
    QTest::newRow("one") << QStringList{"words.txt"} << 2 << QString() << usage;
    QTest::newRow("three") << QStringList{"words.txt", "out.mdb", "extra"} << 2 << QString() << usage;
    // A bad option is named without its dashes, and the usage text follows after a blank line.
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "words.txt", "out.mdb"} << 2 << QString()
                                    << QStringLiteral("^kodrevina-builder: Nepoznata opcija 'frobnicate'.\\n\\n") + usage;
    QTest::newRow("--force without files") << QStringList{"--force"} << 2 << QString() << usage;
    // What the terminal would take for a command is shown escaped.
    QTest::newRow("unknown option with escapes") << QStringList{"--\x1b]0;PWNED\a\x1b[2J"} << 2 << QString()
                                                 << QStringLiteral("^kodrevina-builder: Nepoznata opcija "
                                                                   "'\\\\x1b\\]0;PWNED\\\\x07\\\\x1b\\[2J'.\\n\\n") + usage;
    QTest::newRow("--draw without a list") << QStringList{"words.txt", "out.mdb", "--draw"} << 2 << QString() << usage;
    // An option given an empty value is told apart from one with no value at all, and has its own
    // message.
    QTest::newRow("--draw, an empty name") << QStringList{"--draw=", "words.txt", "out.mdb"} << 2 << QString()
                                           << QStringLiteral("^kodrevina-builder: --draw trazi ime datoteke\\n\\n") + usage;
    // Refused, where many programs would let the last one count: a user who gives two lists is
    // told that one would go unused.
    QTest::newRow("--draw twice") << QStringList{"--draw", "a.txt", "--draw", "b.txt", "words.txt", "out.mdb"} << 2 << QString()
                                  << QStringLiteral("^kodrevina-builder: --draw je zadat vise puta\\n\\n") + usage;
    const QString empty = QStringLiteral("^kodrevina-builder: ime spiska reci i ime datoteke recnika ne mogu biti prazni\\n\\n");
    QTest::newRow("an empty output name") << QStringList{"words.txt", ""} << 2 << QString() << empty + usage;
    QTest::newRow("an empty list name") << QStringList{"", "out.mdb"} << 2 << QString() << empty + usage;
    QTest::newRow("--fold, an empty name") << QStringList{"--fold", ""} << 2 << QString() << usage;
    QTest::newRow("--shown twice") << QStringList{"--shown", "a.txt", "--shown", "b.txt", "words.txt", "out.mdb"} << 2 << QString()
                                   << QStringLiteral("^kodrevina-builder: --shown je zadat vise puta\\n\\n") + usage;
    QTest::newRow("--forms, an empty name") << QStringList{"--forms=", "words.txt", "out.mdb"} << 2 << QString()
                                            << QStringLiteral("^kodrevina-builder: --forms trazi ime datoteke\\n\\n") + usage;
    // --fold takes one list and prints; the options that add something to a dictionary have no
    // meaning beside it and are refused, not ignored.
    QTest::newRow("--fold with --forms") << QStringList{"--fold", "--forms", "a.txt", "words.txt"} << 2 << QString() << usage;
    QTest::newRow("--fold without a list") << QStringList{"--fold"} << 2 << QString()
                                           << QStringLiteral("^kodrevina-builder: --fold trazi jedan spisak reci.*\\n\\n") + usage;
    QTest::newRow("--fold with an output") << QStringList{"--fold", "words.txt", "out.mdb"} << 2 << QString() << usage;
    QTest::newRow("--fold with --draw") << QStringList{"--fold", "--draw", "a.txt", "words.txt"} << 2 << QString() << usage;
    // The command is well formed, so it fails with 1 and without the usage text: the $ after the
    // line end allows nothing more.
    QTest::newRow("--fold, missing list") << QStringList{"--fold", "words.txt"} << 1 << QString()
                                          << QStringLiteral("^kodrevina-builder: \\S*words.txt ne moze da se cita: nema takve "
                                                            "datoteke ni foldera\\n$");
    // Help wins over the stray argument beside it. The pattern uses (.|\n)* to go across lines,
    // since a plain dot does not match a line end.
    QTest::newRow("--help") << QStringList{"--help", "words.txt"} << 0
                            << QStringLiteral("^") + usage
                                   + QStringLiteral("(.|\\n)*Izlazni status(.|\\n)*--force (.|\\n)*--draw <SPISAK-ZA-IZVLACENJE> ")
                            << QString();
    // The builder has no use for Qt's own options (its QML debugger's, in English): the same
    // help, and nothing of Qt's.
    QTest::newRow("--help-all") << QStringList{"--help-all", "words.txt"} << 0
                                << QStringLiteral("^") + usage + QStringLiteral("(.|\\n)*--force (?!(.|\\n)*(qmljsdebugger|help-all))")
                                << QString();
    // The version is escaped because its full stops would otherwise match any character.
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
    // File names are put into the test's folder, the values of options among them, so that
    // whatever the builder made by mistake would land where the last check looks. Options and the
    // deliberately empty names stay as they are.
    for (QString &argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-')) && !argument.isEmpty())
            argument = dir.filePath(argument);
    }
    const Run run = runBuilder(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // An empty pattern means the stream must be empty. A usage error that also printed to standard
    // output, or help that also wrote to standard error, fails here.
    for (const auto &[text, pattern] : {std::pair{run.out, out}, std::pair{run.err, err}}) {
        if (pattern.isEmpty())
            QVERIFY2(text.isEmpty(), qPrintable(text));
        else
            QVERIFY2(text.contains(QRegularExpression(pattern)), qPrintable(text));
    }
    // The lists named do not exist and no run may create anything, not even a file it removes too
    // late.
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Whatever prints, prints all or fails: a full disk is no success.
void TestBuilder::outputFull_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("--help-all") << QStringList{"--help-all"};
    QTest::newRow("--version") << QStringList{"--version"};
    // Reads the fixture from standard input. Every row is given it, though the others have no use
    // for it.
    QTest::newRow("--fold") << QStringList{"--fold", "-"};
}

void TestBuilder::outputFull()
{
    QFETCH(QStringList, arguments);
    const Run run = runBuilder(
        arguments,
        [] {
            // On Linux each write to /dev/full fails as on a disk with no room. The builder gets
            // it as its standard output, while standard error still goes to the test.
            const int full = ::open("/dev/full", O_WRONLY);
            // When the device cannot be put in place the child ends with 126 before the builder
            // starts, so the test fails at the exit code and does not judge an ordinary run.
            if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0)
                ::_exit(126);
        },
        fixture);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("na standardni izlaz ne moze da se pise: na disku nema vise mesta")),
             qPrintable(run.err));
}

void TestBuilder::refusedInput_data()
{
    QTest::addColumn<QString>("input"); // relative to the test's directory, or absolute
    QTest::addColumn<QString>("message");
    // The system's reason in Serbian, whatever the locale.
    QTest::newRow("missing") << QStringLiteral("missing.txt")
                             << QStringLiteral("missing.txt ne moze da se cita: nema takve datoteke ni foldera\n");
    QTest::newRow("a directory") << QStringLiteral("folder") << QStringLiteral("folder ne moze da se cita: to je folder\n");
    // The file has a comment, a word of 1 letter and one of 16, so nothing is left to write.
    QTest::newRow("no usable word") << QStringLiteral("useless.txt") << QStringLiteral("nema nijednu rec od 2 do 12 slova");
    // The game refuses a dictionary in which a table it draws from is empty.
    QTest::newRow("no word of 8 to 12 letters") << QStringLiteral("short.txt")
                                                << QStringLiteral("nema nijednu rec od 8, 10, 11, 12 slova, a igra izvlaci iz "
                                                                  "svake tabele od 8 do 12: odbila bi datoteku "
                                                                  "(\"tabela 8 nema nijednu rec.\")");
    // The name as the report shows it, not as the terminal would take it.
    const QString evil = QStringLiteral("evil\x1b]0;PWNED\a\x1b[2J.txt");
    // The escape and bell characters of the name appear as \x1b and \x07 in the message about its
    // first line.
    QTest::newRow("a name with escapes") << evil << QStringLiteral("/evil\\x1b]0;PWNED\\x07\\x1b[2J.txt:1: prekratka rec: x (1 slovo)");
#ifdef Q_OS_UNIX
    // One endless line: read in bounded memory, and given up on at the input limit.
    QTest::newRow("endless input") << QStringLiteral("/dev/zero") << QStringLiteral("ima vise od 256 MiB");
#endif
    // Millions of lines left out take no more memory than a few: the first are kept to be
    // shown, the rest counted.
    QTest::newRow("40 MiB of one short line") << QStringLiteral("a-lines.txt")
                                             << QStringLiteral("a-lines.txt: jos izostavljenih redova (prekratka rec): 20971515");
    // 255 MiB of two-byte lines are 133693440 lines. The first 5 are shown and 133693435 counted.
    // The size stays just under the input limit of 256 MiB, so the refusal comes from the words
    // and not from the size.
    QTest::newRow("255 MiB of one-letter lines") << QStringLiteral("letters.txt")
                                                 << QStringLiteral("letters.txt: jos izostavljenih redova (prekratka rec): 133693435");
    // 255 MiB hold 26738688 whole lines of 10 bytes. The first is the word itself and 26738687
    // repeat it; 5 of those are shown, which leaves 26738682.
    QTest::newRow("255 MiB of one word") << QStringLiteral("one-word.txt")
                                         << QStringLiteral("one-word.txt: jos izostavljenih redova (ponovljena rec): 26738682");
}

void TestBuilder::refusedInput()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("useless.txt")), "# nothing here\na\nabcdefghijklmnop\n"));
    // Of the lengths a game draws from it has only 9, with "automobil", so the message names 8,
    // 10, 11 and 12.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("short.txt")), "ab\nkuca\nautomobil\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("evil\x1b]0;PWNED\a\x1b[2J.txt")), "x\n"));
    if (input == QLatin1String("a-lines.txt")) {
        // 20 << 20 is 20971520 lines of two bytes, 40 MiB. With 5 shown one by one, 20971515
        // remain to be counted.
        QVERIFY(writeFile(dir.filePath(input), QByteArray("a\n").repeated(20 << 20)));
    } else if (input == QLatin1String("one-word.txt")) {
        QVERIFY(writeFile(dir.filePath(input), QByteArray("automobil\n").repeated((255 << 20) / 10)));
    } else if (input == QLatin1String("letters.txt")) {
        // One MiB filled with line ends, in which the loop below sets each even place to a letter,
        // a to z in turn: "a\nb\nc\n" and so on, 524288 lines in a piece.
        QByteArray piece(1 << 20, '\n');
        for (qsizetype i = 0; i < piece.size(); i += 2)
            piece[i] = char('a' + (i / 2) % 26);
        QFile file(dir.filePath(input));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The same piece 255 times, so the test does not hold the whole file in memory.
        for (int mebibyte = 0; mebibyte < 255; ++mebibyte)
            QCOMPARE(file.write(piece), piece.size());
    }
    const QString output = dir.filePath(QStringLiteral("out.mdb"));
    QVERIFY(writeOldDictionary(output));
    // Compared again at the end: a refused list must leave the dictionary already standing at the
    // output byte for byte.
    const QByteArray old = readFile(output);

    std::function<void()> childSetup;
    // Under AddressSanitizer a limit on the address space cannot be set: its shadow memory
    // alone takes terabytes of it.
#if defined(Q_OS_UNIX) && !defined(KODREVINA_ADDRESS_SANITIZER)
    // The builder needs some tens of megabytes; reading without bound would end here, at once.
    childSetup = [] {
        // The soft and the hard limit, both 512 MiB of address space. It is set in the child, so
        // the test itself is not bound by it.
        const rlimit space{512 << 20, 512 << 20};
        setrlimit(RLIMIT_AS, &space);
    };
#endif
    // Tens of MiB, or the endless input, take longer than a small list.
    const QFileInfo read(QDir(dir.path()).filePath(input));
    // A device reports a size of 0, so the endless input has to be named beside the test of the
    // size. Missing files and folders keep the short bound.
    const bool large = read.size() > (1 << 20) || read.filePath() == QLatin1String("/dev/zero");
    const Run run = runBuilder({read.filePath(), output}, childSetup, {}, large ? largeInputMs : builderBoundMs);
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
    // The reason is the system's for a missing folder: the builder does not make the folders on
    // the way to its output.
    QTest::newRow("missing directory") << list << QStringLiteral("no/such/out.mdb")
                                       << QStringLiteral("ne moze da se pise: nema takve datoteke ni foldera\n") << false;
    QTest::newRow("a directory in the way") << list << QStringLiteral("folder") << QStringLiteral("to je folder") << false;
#ifdef Q_OS_UNIX
    // The file size limit holds for root too, unlike a read-only directory.
    QTest::newRow("write fails midway") << list << QStringLiteral("out.mdb")
                                        << QStringLiteral("ne moze da se upise: datoteka je prevelika\n") << true;

    const QString itself = QStringLiteral("to je sam spisak reci");
    QTest::newRow("the word list itself") << list << list << itself << false;
    // The same file under another path, so comparing the two names as text would not find it.
    QTest::newRow("the word list, spelt otherwise") << list << QStringLiteral("folder/../fixture.txt") << itself << false;
    // The other way round: the list is read through the link, and the output is the file it leads
    // to. Writing would destroy the list being read.
    QTest::newRow("the word list, read through a link") << QStringLiteral("link-to-list") << list << itself << false;
    QTest::newRow("a link to the word list") << list << QStringLiteral("link-to-list") << QStringLiteral("to je simbolicka veza")
                                             << false;
    // Any link at the output is refused, even one leading to a dictionary the builder would
    // replace under its own name.
    QTest::newRow("a link to a dictionary") << list << QStringLiteral("link-to-dictionary")
                                            << QStringLiteral("to je simbolicka veza") << false;
    // The message names --force, with which the same kind of file is replaced, as replacesOutput()
    // shows.
    QTest::newRow("a text file") << list << QStringLiteral("notes.txt")
                                 << QStringLiteral("postoji i nije recnik: to nije SQLite baza (--force")
                                 << false;
    // The file is a database and even has a column Reci, but its table is named "people". A
    // dictionary is known by tables named after word lengths.
    QTest::newRow("an SQLite file of another shape") << list << QStringLiteral("other.db")
                                                     << QStringLiteral("postoji i nije recnik: nema tabelu nazvanu po duzini reci")
                                                     << false;
    QTest::newRow("a FIFO") << list << QStringLiteral("fifo") << QStringLiteral("to je FIFO") << false;
    QTest::newRow("a device") << list << QStringLiteral("device") << QStringLiteral("to je uredjaj") << false;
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
    // A check that fails inside a helper returns from the helper only. The test has to ask here
    // and stop by itself, or it would go on with files that were not made.
    if (QTest::currentTestFailed())
        return;
    // The links hold bare names, which resolve in the folder they stand in.
    QVERIFY(QFile::link(QStringLiteral("fixture.txt"), dir.filePath(QStringLiteral("link-to-list"))));
    QVERIFY(QFile::link(QStringLiteral("out.mdb"), dir.filePath(QStringLiteral("link-to-dictionary"))));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0644), 0);
    // A device of our own where root may make one (a null device); elsewhere the system's,
    // which no one else may replace.
    if (output == QLatin1String("device")
        && ::mknod(QFile::encodeName(dir.filePath(output)).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        output = QStringLiteral("/dev/null");
#endif
    // Taken after the last file is made and before the builder starts, so any difference at the
    // end is the builder's doing.
    const auto before = snapshot(dir.path());

    std::function<void()> childSetup;
#ifdef Q_OS_UNIX
    if (noFileSpace) {
        childSetup = [] {
            // With a limit of 0 the builder cannot make any regular file grow. Standard error is a
            // pipe, which the limit does not cover, so the message still arrives.
            const rlimit none{0, 0};
            setrlimit(RLIMIT_FSIZE, &none);
            // An ignored signal stays ignored when the builder is loaded in place of this child,
            // so the setting reaches it.
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of killing
        };
    }
#else
    Q_UNUSED(noFileSpace);
#endif
    const QString outputPath = QDir(dir.path()).filePath(output); // output may be absolute
    const Run run = runBuilder({dir.filePath(input), outputPath}, childSetup);
    QCOMPARE(run.exitCode, 1);
    // The message names the output exactly as it was given, before the reason.
    QVERIFY2(run.err.contains(QLatin1String("kodrevina-builder: recnik ") + outputPath + QLatin1String(" nije upisan: ")),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));

    // Nothing replaced, nothing left behind.
    QCOMPARE(snapshot(dir.path()), before);
#ifdef Q_OS_UNIX
    // The device lies outside the test's folder, so the snapshot does not cover it. It has to be a
    // character device still, and not a dictionary put in its place.
    struct stat device {};
    QVERIFY(output != QLatin1String("/dev/null") || (::stat("/dev/null", &device) == 0 && S_ISCHR(device.st_mode)));
#endif
}

void TestBuilder::replacesOutput_data()
{
    QTest::addColumn<QString>("existing"); // what stands at the output before: none, dictionary, empty, text, foreign
    // Set by chmod before the run, so the umask plays no part. For a file that does not exist yet
    // it is not used.
    QTest::addColumn<int>("mode");         // its mode
    QTest::addColumn<bool>("otherOwner");  // whether it belongs to someone else (root only)
    QTest::addColumn<bool>("force");

    QTest::newRow("no file yet") << QStringLiteral("none") << 0 << false << false;
    QTest::newRow("a dictionary, mode 0600") << QStringLiteral("dictionary") << 0600 << false << false;
    QTest::newRow("someone else's dictionary, mode 0640") << QStringLiteral("dictionary") << 0640 << true << false;
    // An empty file is replaced without --force, unlike one with text in it.
    QTest::newRow("an empty file") << QStringLiteral("empty") << 0600 << false << false;
    QTest::newRow("a dictionary made by other means") << QStringLiteral("foreign") << 0644 << false << false;
    QTest::newRow("a text file, with --force") << QStringLiteral("text") << 0664 << false << true;
}

void TestBuilder::replacesOutput()
{
    QFETCH(QString, existing);
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(bool, force);
#ifndef Q_OS_UNIX
    QSKIP("modes and owners are those of Unix");
#else
    // Giving a file away takes root's rights, so for other users the row is skipped and not
    // failed.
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
        // One word of n 'a's for each table, the least with which the file counts as a dictionary.
        for (int n = 8; n <= 12; ++n)
            rows.append({n, QString(n, u'a')});
        testing::writeForeignFile(output, rows, {8, 9, 10, 11, 12});
        if (QTest::currentTestFailed())
            return;
    }
    const bool replacing = existing != QLatin1String("none");
    // Two different numbers, so that a user and a group exchanged by mistake would show.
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
    const Run run = runBuilder(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.endsWith(QLatin1String("Recnik je upisan u ") + output + QLatin1String(".\n")), qPrintable(run.out));

    // The new dictionary, with the old file's mode and owner (a new file: 0644, ours).
    QString problem;
    const auto dictionary = testing::openFile(output, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    QCOMPARE(dictionary->wordAt(12, 0), std::string("medjunarodni"));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(output).constData(), &info), 0);
    // 07777 takes the permission bits with the set-id and sticky bits and leaves out the file
    // type.
    QCOMPARE(int(info.st_mode & 07777), replacing ? mode : 0644);
    QCOMPARE(info.st_uid, otherOwner ? otherUser : ::geteuid());
    QCOMPARE(info.st_gid, otherOwner ? otherGroup : ::getegid());
    QCOMPARE(readFile(list), fixture);
    // No temporary file left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"fixture.txt", "out.mdb"}));
#endif
}

void TestBuilder::drawColumn_data()
{
    QTest::addColumn<QByteArray>("words");
    // A null array and an empty one differ here: QByteArray() gives a run without --draw, while
    // any other value is written to a file, an empty one too.
    QTest::addColumn<QByteArray>("draw");          // the draw list; null: no --draw
    QTest::addColumn<QStringList>("drawn");        // the words of tables 8 to 12 marked drawable
    QTest::addColumn<QStringList>("answersOnly");  // those marked not
    QTest::addColumn<QString>("report");           // a pattern the report holds

    const QStringList fixtureLong{"automobil", "igraonicama", "kompjuteri", "medjunarodni", "racunari"};
    QTest::newRow("no draw list: every word") << fixture << QByteArray() << fixtureLong << QStringList{}
                                              << QStringLiteral("ukupno:\\s*8, za izvlacenje:\\s*5\\n");
    // As a draw list the fixture brings kuca, Djak and pisaci along. They are shorter than 8
    // letters, so they are counted as not drawn and not refused.
    QTest::newRow("the word list as its draw list") << fixture << fixture << fixtureLong << QStringList{}
                                                    << QStringLiteral("Reci krace od 8 slova, koje se ne izvlace: 3\\n");
    // Folded as the word list is; shorter words, comments and repeats pass.
    const QByteArray folded = "# the draw pool\n"
                              "kuća\n"
                              "međunarodni\n"
                              "automobil\n"
                              "automobil\n"
                              "kompjuteri\n"
                              "igraonicama\n"
                              "računari\n";
    // The figures the pattern asks for: 8 lines read, 1 of them the comment; kuća the one word too
    // short to draw; the second automobil the one repeat.
    QTest::newRow("a draw list to fold") << fixture << folded << fixtureLong << QStringList{}
                                         << QStringLiteral("9 slova:\\s*1, za izvlacenje:\\s*1\\n(.|\\n)*"
                                                           "procitano redova: 8 \\(praznih ili komentara: 1\\)(.|\\n)*"
                                                           "koje se ne izvlace: 1\\n(.|\\n)*ponovljena rec: 1\\n");
    // One more word for each drawn length: abecedar has 8 letters, abecedari 9, abecedarac 10,
    // abecedarima 11, abecedarcima 12. With the fixture's 8 words this makes 13.
    const QByteArray more = fixture + "abecedar\nabecedari\nabecedarac\nabecedarima\nabecedarcima\n";
    const QStringList moreLong{"abecedar", "abecedari", "abecedarac", "abecedarima", "abecedarcima"};
    // All 13 words are answers the game accepts, and only the 5 of the draw list carry a 1; the
    // others stay in the tables with a 0.
    QTest::newRow("answers that are not drawn") << more << QByteArray("medjunarodni\nautomobil\nkompjuteri\nigraonicama\nracunari\n")
                                                << fixtureLong << moreLong
                                                << QStringLiteral("ukupno:\\s*13, za izvlacenje:\\s*5\\n");
    // A word in any letter case is the word list's word, as its line spells it.
    QTest::newRow("a draw list in capitals") << more << QByteArray("MEDJUNARODNI\nAutomobil\nKOMPJUTERI\nIGRAONICAMA\nRacunari\n")
                                             << fixtureLong << moreLong
                                             << QStringLiteral("ukupno:\\s*13, za izvlacenje:\\s*5\\n");
    QTest::newRow("no draw list, more words") << more << QByteArray() << (fixtureLong + moreLong) << QStringList{}
                                              << QStringLiteral("ukupno:\\s*13, za izvlacenje:\\s*10\\n");
}

void TestBuilder::drawColumn()
{
    QFETCH(QByteArray, words);
    QFETCH(QByteArray, draw);
    QFETCH(QStringList, drawn);
    QFETCH(QStringList, answersOnly);
    QFETCH(QString, report);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("words.txt"));
    const QString drawList = dir.filePath(QStringLiteral("draw.txt"));
    const QString output = dir.filePath(QStringLiteral("out.mdb"));
    QVERIFY(writeFile(list, words));
    QStringList arguments{list, output};
    if (!draw.isNull()) {
        QVERIFY(writeFile(drawList, draw));
        arguments = QStringList{QStringLiteral("--draw"), drawList} + arguments;
    }
    const Run run = runBuilder(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QRegularExpression(report)), qPrintable(run.out));

    // Read back as any program reads it: tables 8 to 12 declare the flag, the others have none.
    std::map<QString, std::int64_t> flags;
    try {
        auto db = kodrevina::sqlite::Connection::openReadOnly(QFile::encodeName(output).toStdString());
        for (int n = 2; n <= 12; ++n) {
            auto column = db.prepare("SELECT type, \"notnull\" FROM pragma_table_info('" + std::to_string(n)
                                     + "') WHERE name = 'Izvlaci'");
            // The short tables must not have the column at all; one filled with zeros would not
            // do.
            if (n < 8) {
                QVERIFY2(!column.step(), "a table the game does not draw from has the column Izvlaci");
                continue;
            }
            QVERIFY(column.step());
            QCOMPARE(QString::fromUtf8(column.text(0).data(), qsizetype(column.text(0).size())), QStringLiteral("INTEGER"));
            QCOMPARE(column.integer(1), std::int64_t(1));
            // The table's name is in double quotes because it is a number; without them SQL would
            // read a value.
            auto rows = db.prepare("SELECT Reci, Izvlaci FROM \"" + std::to_string(n) + '"');
            while (rows.step()) {
                // SQLite lets a column hold values of other types than the one declared, so the
                // type is checked row by row.
                QCOMPARE(rows.type(1), kodrevina::sqlite::Type::integer);
                flags[QString::fromLatin1(rows.text(0).data(), qsizetype(rows.text(0).size()))] = rows.integer(1);
            }
        }
    } catch (const kodrevina::sqlite::Error &error) {
        QFAIL(error.what());
    }
    std::map<QString, std::int64_t> expected;
    for (const QString &word : drawn)
        expected[word] = 1;
    for (const QString &word : answersOnly)
        expected[word] = 0;
    // Comparing the maps whole catches a wrong flag, a word missing from the tables and a word too
    // many alike.
    QCOMPARE(flags, expected);
}

void TestBuilder::drawRefused_data()
{
    QTest::addColumn<QByteArray>("draw");
    QTest::addColumn<QString>("output"); // in the test's directory
    QTest::addColumn<QString>("message");

    const QString out = QStringLiteral("out.mdb");
    // A word to draw has to be an answer too; the message gives the draw list's line, here the
    // third.
    QTest::newRow("a word missing from the word list")
        << QByteArray("automobil\nkompjuteri\nnepoznata\n") << out
        << QStringLiteral("draw.txt:3: rec za izvlacenje \"nepoznata\" nije u spisku reci ");
    // Named by its line, not by its place in the tables.
    QTest::newRow("the first missing word by line")
        << QByteArray("# pool\nzzzzzzzzzz\nautomobil\naaaaaaaa\n") << out
        << QStringLiteral("draw.txt:2: rec za izvlacenje \"zzzzzzzzzz\" nije u spisku reci ");
    // Lengths 8 to 11 have a word each, and "kuca" is too short to draw, so 12 is the one length
    // named.
    QTest::newRow("a length left without a word")
        << QByteArray("racunari\nautomobil\nkompjuteri\nigraonicama\nkuca\n") << out
        << QStringLiteral("spisak za izvlacenje \\S*draw.txt nema nijednu rec od 12 slova, a igra izvlaci iz svake tabele od 8 do 12: "
                          "odbila bi datoteku \\(\"tabela 12 nema nijednu rec.\"\\); \\S*out.mdb nije upisan\\n");
    QTest::newRow("only shorter words") << QByteArray("kuca\nDjak\n") << out
                                        << QStringLiteral("nema nijednu rec od 8, 9, 10, 11, 12 slova");
    // An empty file, given with --draw, is a draw list with no words. It is not taken as if the
    // option had been left out.
    QTest::newRow("an empty draw list") << QByteArray("") << out << QStringLiteral("nema nijednu rec od 8, 9, 10, 11, 12 slova");
    // In this table a null array means that the file is not made; --draw still names it.
    QTest::newRow("a missing draw list") << QByteArray() << out
                                         << QStringLiteral("\\S*draw.txt ne moze da se cita: nema takve datoteke ni foldera\\n");
    // The content is a good list, so the refusal is for the file's place and not for its words.
    QTest::newRow("the output is the draw list") << fixture << QStringLiteral("draw.txt")
                                                 << QStringLiteral("nije upisan: to je spisak za izvlacenje\\n");
}

void TestBuilder::drawRefused()
{
    QFETCH(QByteArray, draw);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("fixture.txt"));
    const QString drawList = dir.filePath(QStringLiteral("draw.txt"));
    QVERIFY(writeFile(list, fixture));
    if (!draw.isNull())
        QVERIFY(writeFile(drawList, draw));
    QVERIFY(writeOldDictionary(dir.filePath(QStringLiteral("out.mdb"))));
    const auto before = snapshot(dir.path());

    const Run run = runBuilder({QStringLiteral("--draw"), drawList, list, dir.filePath(output)});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QRegularExpression(message)), qPrintable(run.err));
    // Neither the old dictionary nor any list has changed, and no temporary file stands beside
    // them.
    QCOMPARE(snapshot(dir.path()), before);
}

// Asks the writer directly, without the builder, whose own check of the draw list would refuse
// such a word first.
void TestBuilder::writerRefusesADrawWordItLacks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString output = dir.filePath(QStringLiteral("out.mdb"));
    const QStringList words{"automobil", "igraonicama", "kompjuteri", "medjunarodni", "racunari"};
    // The third argument is the words to draw. "abecedari" has 9 letters and is not among the
    // words, so the writer names table 9, where it would have to be.
    const auto error = testing::writeWords(output, words, QStringList{"automobil", "abecedari"});
    QVERIFY(error);
    QVERIFY2(error->contains(QLatin1String("\"abecedari\" nije u tabeli 9")), qPrintable(*error));
    // No dictionary and no temporary file is left from the failed write.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestBuilder::knowledge_data()
{
    QTest::addColumn<QByteArray>("shown");     // null: no --shown
    QTest::addColumn<QByteArray>("forms");     // null: no --forms
    QTest::addColumn<QStringList>("spelt");    // word=Prikaz of every row, NULL for none; empty: no column
    QTest::addColumn<QStringList>("oblici");   // Oblik=Osnova, NULL for a name; empty: no table
    QTest::addColumn<QString>("report");       // a pattern standard output holds
    QTest::addColumn<QString>("leftOut");      // a pattern standard error holds; empty: nothing there

    // All the fixture's words but "pisaci", so 7 are to be shown and the one left gets NULL as its
    // spelling.
    const QByteArray shown = "# words to show\n"
                             "kuća\n"
                             "Đak\n"
                             "međunarodni\n"
                             "računari\n"
                             "automobil\n"
                             "kompjuteri\n"
                             "igraonicama\n";
    // The column keeps the Serbian letters while the word beside it is folded, and "Đak" is kept
    // as "đak". The list has to stay in sorted order, as the rows read back are sorted before the
    // comparison.
    const QStringList spelt{"Djak=đak",          "automobil=automobil", "igraonicama=igraonicama", "kompjuteri=kompjuteri",
                            "kuca=kuća",         "medjunarodni=međunarodni", "pisaci=NULL",         "racunari=računari"};
    QTest::newRow("spellings, and a word not to show") << shown << QByteArray() << spelt << QStringList{}
                                                       << QStringLiteral("reci za prikaz: 7\\.\\n") << QString();
    QStringList first = spelt;
    first.replace(first.indexOf(QStringLiteral("kuca=kuća")), QStringLiteral("kuca=kuca"));
    // Đak above is kept in small letters.
    QTest::newRow("of spellings alike the first stays")
        << "kuca\n" + shown << QByteArray() << first << QStringList{} << QStringLiteral("reci za prikaz: 7\\.\\n")
        << QStringLiteral("^\\S*shown.txt:3: ponovljena rec iz reda 1: kuća\\n$");
    // Of the 7 lines one is a comment. The form "kuca" is itself a word and is skipped, and the
    // last line folds to the same form as the one above it, so the earlier base stays. That leaves
    // 4 forms, one of them a name, marked by "-" in place of a base.
    const QByteArray forms = "kuće\tkuća\n"
                             "kuca\tkuca\n"
                             "đaci\tĐak\n"
                             "# a name\n"
                             "Beograd\t-\n"
                             "računara\tračunari\n"
                             "racunara\tkuca\n";
    // Forms and bases are stored folded and in small letters. They are compared in the order the
    // table gives them, without sorting.
    const QStringList oblici{"beograd=NULL", "djaci=djak", "kuce=kuca", "racunara=racunari"};
    QTest::newRow("forms and a name; a word and a form alike left out")
        << QByteArray() << forms << QStringList{} << oblici
        << QStringLiteral("procitano redova: 7 \\(praznih ili komentara: 1\\)\\.\\n  Oblici: 4, od toga imena: 1\\n"
                          "  Preskoceni jer su i sami reci: 1, jer se svode na raniji oblik: 1\\n  Izostavljeni redovi: 0\\n")
        << QString();
    // The two lists do not affect each other: the spellings and the forms come out as in the rows
    // with one list alone.
    QTest::newRow("both") << shown << forms << spelt << oblici << QStringLiteral("reci za prikaz: 7\\.(.|\\n)*Oblici: 4")
                          << QString();
    // Each line that is no pair is named, as a word list's are, and the rest is kept.
    QTest::newRow("lines that are no form")
        << QByteArray() << QByteArray("one field\n"
                                      "kuce\t\n"
                                      "ku ce\tkuca\n"
                                      "k\tkuca\n"
                                      "kuce\tnema\n"
                                      "kuce\tkuca\t3\n"
                                      "ku\xff" "ce\tkuca\n"
                                      "kuce\tkuca\n")
        << QStringList{} << QStringList{"kuce=kuca"} << QStringLiteral("Oblici: 1, od toga imena: 0\\n(.|\\n)*redovi: 7\\n")
        << QStringLiteral("^\\S*forms.txt:1: nije oblik, tabulator i osnova: one field\\n"
                          "\\S*forms.txt:2: nije oblik, tabulator i osnova: kuce\\n"
                          "\\S*forms.txt:3: oblik nije rec od 2 do 12 slova: ku ce\\\\x09kuca\\n"
                          "\\S*forms.txt:4: oblik nije rec od 2 do 12 slova: k\\\\x09kuca\\n"
                          "\\S*forms.txt:5: osnova nije u spisku reci: kuce\\\\x09nema\\n"
                          "\\S*forms.txt:6: nije oblik, tabulator i osnova: kuce\\\\x09kuca\\\\x093\\n"
                          "\\S*forms.txt:7: nije ispravan UTF-8: ku\uFFFDce\\\\x09kuca\\n$");
}

void TestBuilder::knowledge()
{
    QFETCH(QByteArray, shown);
    QFETCH(QByteArray, forms);
    QFETCH(QStringList, spelt);
    QFETCH(QStringList, oblici);
    QFETCH(QString, report);
    QFETCH(QString, leftOut);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("words.txt"));
    const QString output = dir.filePath(QStringLiteral("out.mdb"));
    QVERIFY(writeFile(list, fixture));
    QStringList arguments{list, output};
    // Each option with its file name and content, taken only when the content is not null. They
    // are put before the two file arguments, so the order on the command line is --forms, --shown,
    // the list, the output.
    for (const auto &[option, name, data] : {std::tuple{"--shown", "shown.txt", shown}, std::tuple{"--forms", "forms.txt", forms}}) {
        if (data.isNull())
            continue;
        QVERIFY(writeFile(dir.filePath(QLatin1String(name)), data));
        arguments = QStringList{QLatin1String(option), dir.filePath(QLatin1String(name))} + arguments;
    }
    const Run run = runBuilder(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QRegularExpression(report)), qPrintable(run.out));
    // Of what is left out, only the lines of the other lists matter here.
    QString own = run.err;
    // The fixture has left-out lines of its own, which would hide whether the other lists made any
    // message. Without them an empty rest means those lists were taken whole.
    own.remove(QRegularExpression(QStringLiteral("^\\S*words.txt:.*\\n"), QRegularExpression::MultilineOption));
    if (leftOut.isEmpty())
        QVERIFY2(own.isEmpty(), qPrintable(own));
    else
        QVERIFY2(own.contains(QRegularExpression(leftOut)), qPrintable(own));

    // Read back as any program reads it.
    const auto text = [](std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); };
    QStringList rows;
    QStringList forms_;
    try {
        auto db = kodrevina::sqlite::Connection::openReadOnly(QFile::encodeName(output).toStdString());
        for (int n = 2; n <= 12; ++n) {
            auto column = db.prepare("SELECT type FROM pragma_table_info('" + std::to_string(n) + "') WHERE name = 'Prikaz'");
            // The column is in each of the tables 2 to 12 or in none, so the short tables are
            // checked as well.
            QCOMPARE(column.step(), !spelt.isEmpty());
            if (spelt.isEmpty())
                continue;
            QCOMPARE(text(column.text(0)), QStringLiteral("TEXT"));
            auto all = db.prepare("SELECT Reci, Prikaz FROM \"" + std::to_string(n) + '"');
            // A missing spelling is written as NULL here, to keep it apart from an empty text in
            // the comparison.
            while (all.step())
                rows << text(all.text(0)) + u'=' + (all.type(1) == kodrevina::sqlite::Type::null ? QStringLiteral("NULL") : text(all.text(1)));
        }
        auto table = db.prepare("SELECT 1 FROM sqlite_master WHERE name = 'Oblici'");
        // Without --forms the table must not exist at all, rather than exist and be empty.
        QCOMPARE(table.step(), !oblici.isEmpty());
        if (!oblici.isEmpty()) {
            auto all = db.prepare("SELECT Oblik, Osnova FROM Oblici");
            while (all.step())
                forms_ << text(all.text(0)) + u'=' + (all.type(1) == kodrevina::sqlite::Type::null ? QStringLiteral("NULL") : text(all.text(1)));
        }
    } catch (const kodrevina::sqlite::Error &error) {
        QFAIL(error.what());
    }
    rows.sort();
    QCOMPARE(rows, spelt);
    QCOMPARE(forms_, oblici);
}

void TestBuilder::knowledgeRefused_data()
{
    // Three cases in one column: null leaves the option out, empty gives the option but does not
    // make its file, and anything else is written to it.
    QTest::addColumn<QByteArray>("shown"); // null: no --shown; empty: a missing file
    QTest::addColumn<QByteArray>("draw");  // null: no --draw
    QTest::addColumn<QString>("output");   // in the test's directory
    QTest::addColumn<QString>("message");

    const QString out = QStringLiteral("out.mdb");
    const QByteArray all = "kuća\nđak\nmeđunarodni\nračunari\nautomobil\nkompjuteri\nigraonicama\n";
    QTest::newRow("a word to show missing from the word list") << QByteArray("kuća\nnepoznata\n") << QByteArray() << out
                                                               << QStringLiteral("shown.txt:2: rec za prikaz \"nepoznata\" nije u spisku reci ");
    // "racunari" is a word and may be drawn, but the list to show lacks it. The message points to
    // its line in the draw list, the fifth.
    QTest::newRow("a word to draw not to be shown")
        << QByteArray("kuća\nautomobil\nkompjuteri\nigraonicama\nmeđunarodni\n") << QByteArray("automobil\nkompjuteri\nigraonicama\nmedjunarodni\nracunari\n")
        << out << QStringLiteral("draw.txt:5: rec za izvlacenje \"racunari\" nije u spisku za prikaz \\S*shown.txt; \\S*out.mdb nije upisan\\n");
    QTest::newRow("a missing list to show") << QByteArray("") << QByteArray() << out
                                            << QStringLiteral("shown.txt ne moze da se cita: nema takve datoteke ni foldera\\n");
    // The list is complete and would be accepted; it is refused because the dictionary would be
    // written over it.
    QTest::newRow("the output is the list to show") << all << QByteArray() << QStringLiteral("shown.txt")
                                                    << QStringLiteral("nije upisan: to je spisak reci za prikaz\\n");
    QTest::newRow("the output is the list of forms") << QByteArray() << QByteArray() << QStringLiteral("forms.txt")
                                                     << QStringLiteral("nije upisan: to je spisak oblika\\n");
}

void TestBuilder::knowledgeRefused()
{
    QFETCH(QByteArray, shown);
    QFETCH(QByteArray, draw);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("fixture.txt"));
    QVERIFY(writeFile(list, fixture));
    // The forms are given in every row and are good, so a refusal comes from what the row changes.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("forms.txt")), "kuce\tkuca\n"));
    QStringList arguments{QStringLiteral("--forms"), dir.filePath(QStringLiteral("forms.txt")), list, dir.filePath(output)};
    if (!shown.isNull()) {
        if (!shown.isEmpty())
            QVERIFY(writeFile(dir.filePath(QStringLiteral("shown.txt")), shown));
        arguments = QStringList{QStringLiteral("--shown"), dir.filePath(QStringLiteral("shown.txt"))} + arguments;
    }
    if (!draw.isNull()) {
        QVERIFY(writeFile(dir.filePath(QStringLiteral("draw.txt")), draw));
        arguments = QStringList{QStringLiteral("--draw"), dir.filePath(QStringLiteral("draw.txt"))} + arguments;
    }
    QVERIFY(writeOldDictionary(dir.filePath(QStringLiteral("out.mdb"))));
    // Includes the old dictionary, so each refusal is also checked not to touch it, even when the
    // output named is another file.
    const auto before = snapshot(dir.path());

    const Run run = runBuilder(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QRegularExpression(message)), qPrintable(run.err));
    QCOMPARE(snapshot(dir.path()), before);
}

void TestBuilder::interruptedBuild_data()
{
    QTest::addColumn<int>("signalNumber");
#ifdef Q_OS_UNIX
    // Those it handles, and one it cannot, which leaves the temporary file but the old
    // dictionary as it was all the same.
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGKILL})
        QTest::newRow(sigabbrev_np(signalNumber)) << signalNumber;
#endif
}

void TestBuilder::interruptedBuild()
{
#ifndef Q_OS_UNIX
    QSKIP("signals are those of Unix");
#else
    QFETCH(int, signalNumber);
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
    builder.setChildProcessModifier([] {
        // Set to 0 in the child, since a core file in the folder would also count as a difference
        // in the snapshot.
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    });
    builder.start(QStringLiteral(KODREVINA_BUILDER_PATH), {list, output});
    QVERIFY(builder.waitForStarted());
    // The signal goes as soon as the temporary file is there.
    const QStringList temporaryName{QStringLiteral(".out.mdb.*")};
    // The name is matched by its fixed beginning. Hidden is needed because it starts with a dot.
    auto temporaryFiles = [&] { return QDir(dir.path()).entryList(temporaryName, QDir::Files | QDir::Hidden); };
    bool seen = false;
    const QDeadlineTimer deadline(builderBoundMs);
    // Ends in one of three ways: the file was seen, the builder ended, or the time ran out. The
    // wait of 1 ms is also the pause between two looks. Only the first way sets seen, which the
    // next check asks for.
    while (!(seen = !temporaryFiles().isEmpty()) && !builder.waitForFinished(1) && !deadline.hasExpired()) {
    }
    QVERIFY2(seen, qPrintable(QStringLiteral("the build ended, or ran for %1 ms, before its temporary file was seen: ")
                                  .arg(builderBoundMs)
                              + QString::fromLocal8Bit(builder.readAllStandardError())));
    QCOMPARE(::kill(pid_t(builder.processId()), signalNumber), 0);
    QVERIFY(builder.waitForFinished(builderBoundMs));
    // The builder must end by the signal itself, after removing its file, and not with an exit
    // code of its own: for such an end QProcess reports a crash, with the signal's number as the
    // code. A shell that started it then knows it was interrupted.
    QCOMPARE(builder.exitStatus(), QProcess::CrashExit);
    QCOMPARE(builder.exitCode(), signalNumber);

    // The old dictionary as it was, and no temporary file left (but by a signal no program
    // can handle).
    if (signalNumber == SIGKILL) {
        const QStringList left = temporaryFiles();
        QCOMPARE(left.size(), 1);
        // Taken away by the test, so that one comparison serves all the signals.
        QVERIFY(QFile::remove(dir.filePath(left.first())));
    }
    QCOMPARE(snapshot(dir.path()), before);
#endif
}

void TestBuilder::pathsAsGiven_data()
{
    // Each as the builder is given it, relative to the test's folder, where a link leads to
    // real/sub. A file stands at each place a name could mean; the builder must read and
    // write the one the kernel opens.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("draw");   // empty: no --draw
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("written"); // where the dictionary must be
    // Bytes that are not UTF-8 have no exact form as text. A builder that decoded a name and
    // encoded it again would look for another file.
    QTest::newRow("names not UTF-8") << QByteArray("\xff\xfe.txt") << QByteArray("dr\xe6w.txt") << QByteArray("\xff\xfe.mdb")
                                     << QByteArray("\xff\xfe.mdb");
    // The kernel follows the link first, so link/.. is the parent of real/sub, that is real.
    // Shortening the name as text would give the test's folder instead.
    QTest::newRow("through a link and ..") << QByteArray("link/../list.txt") << QByteArray("link/../draw.txt")
                                           << QByteArray("link/../out.mdb") << QByteArray("real/out.mdb");
    // A name with a leading dash passes as a file after "--". The draw list's name starts with
    // "=", so the argument has two of them, and only the first ends the option's name.
    QTest::newRow("--draw=, then --") << QByteArray("-list.txt") << QByteArray("=\xff.txt") << QByteArray("-\xfe.mdb")
                                      << QByteArray("-\xfe.mdb");
}

void TestBuilder::pathsAsGiven()
{
#ifndef Q_OS_UNIX
    QSKIP("file names as bytes are Unix's");
#else
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, draw);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real/sub")));
    QCOMPARE(::symlink("real/sub", (root + "link").constData()), 0);
    // Opens by the bytes of the name, which a QString could not carry unchanged; the QFile then
    // takes the open handle and closes it when it goes.
    const auto put = [](const QByteArray &path, const QByteArray &data) {
        QFile file;
        return file.open(std::fopen(path.constData(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
            && file.write(data) == data.size();
    };
    // The list and the draw list where the kernel finds them, and a list the builder refuses
    // where a lexical reading of the name would look.
    const QByteArray drawList("automobil\nkompjuteri\nigraonicama\nmedjunarodni\nracunari\n");
    for (const QByteArray &name : {list, draw}) {
        // Puts the link's target in place of "link/": "link/../list.txt" becomes
        // "real/sub/../list.txt", which is real/list.txt.
        const QByteArray real = name.startsWith("link/") ? "real/sub/" + name.mid(5) : name;
        QVERIFY(put(root + real, name == list ? fixture : drawList));
        // Dropping the 8 characters of "link/../" leaves the name a lexical reading would open in
        // the test's folder. Its one word is too short, so a builder reading this file would fail
        // and not pass unnoticed.
        if (name.startsWith("link/"))
            QVERIFY(put(root + name.mid(8), "a\n"));
    }
    QVERIFY(put(root + "nothing", ""));

    // Started by its bytes: QProcess takes the arguments as text.
    QByteArrayList arguments{KODREVINA_BUILDER_PATH, "--draw=" + draw, "--", list, output};
    // The usual form, with the option's value as an argument of its own. The form set above, with
    // "--draw=" and "--", is kept for the row whose names need it.
    if (!draw.startsWith('='))
        arguments = {KODREVINA_BUILDER_PATH, "--draw", draw, list, output};
    // Pointers into the byte arrays above, ended by a null as posix_spawn requires. The arguments
    // must stay unchanged and alive until the spawn.
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // What the child does before the builder is loaded, in this order. The files are named from
    // root, and the change of folder comes last, so that the relative names in the arguments are
    // found from the test's folder.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, (root + "nothing").constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (root + "out.log").constData(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (root + "err.log").constData(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addchdir_np(&files, root.constData());
    pid_t pid = -1;
    QCOMPARE(::posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    // Waits without a bound for the builder's end, as its outputs are read from the two log files
    // afterwards.
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    const QByteArray err = readFile(QFile::decodeName(root + "err.log"));
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, err.constData());

    // The dictionary is where it was named, the draw list's words drawn, nothing else made.
    QString problem;
    // Opened by the same bytes the kernel was given; a path as QString would not lead to the names
    // that are not UTF-8.
    const auto dictionary = testing::tryOpening([&] { return testing::openAndWait((root + written).toStdString()); }, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    QCOMPARE(dictionary->count(12), 1);
    QVERIFY(dictionary->contains("KUCA"));
    struct stat info {};
    // Applies to the row with the link alone: no dictionary may stand at the name the lexical
    // reading gives.
    if (written != output)
        QVERIFY(::lstat((root + output.mid(8)).constData(), &info) != 0);
    // U+FFFD in a name would be the trace of one decoded as UTF-8 with its bad bytes replaced,
    // then written out again.
    QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*\uFFFD*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
#endif
}

void TestBuilder::longTarget_data()
{
    QTest::addColumn<int>("bytes"); // of the target's absolute path
    QTest::addColumn<bool>("written");
    // SQLite takes 512 bytes: the temporary file's name, 8 longer, and its journal's, 8 more.
    QTest::newRow("the longest SQLite takes") << 496 << true;
    // 497 + 8 + 8 is 513, one more than SQLite takes, although the target's own path would fit.
    QTest::newRow("a byte longer") << 497 << false;
    QTest::newRow("512 bytes") << 512 << false;
    QTest::newRow("the longest the system takes") << 4095 << false;
}

// A target too long a path is refused before the list is read: here a FIFO no one writes,
// which reading would wait on for good.
void TestBuilder::longTarget()
{
#ifndef Q_OS_UNIX
    QSKIP("a FIFO is Unix's");
#else
    QFETCH(int, bytes);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("list"));
    if (written)
        QVERIFY(writeFile(list, fixture));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(list).constData(), 0644), 0);
    // Folders of up to 200 bytes down to the length asked for, made only for a target written.
    QString output = dir.path();
    const QString name = QStringLiteral("/out.mdb");
    // Each round adds a slash and a folder name of at most 200 letters. From a path of 20 bytes to
    // a target of 496 the names have 200, 200 and 65 letters: 20 + 201 + 201 + 66 is 488, and
    // "/out.mdb" makes 496. A folder's name has at least one letter, so the check after the loop
    // confirms that the length came out exactly.
    while (output.size() + name.size() < bytes) {
        const int room = bytes - int(output.size() + name.size()) - 1;
        output += u'/' + QString(std::min(200, std::max(room, 1)), u'd');
    }
    output += name;
    QCOMPARE(int(QFile::encodeName(output).size()), bytes);
    // The refused targets have no folders, so a builder that tried the path first would give the
    // system's reason and not the one expected.
    if (written)
        QVERIFY(QDir().mkpath(QFileInfo(output).path()));

    const Run run = runBuilder({list, output});
    if (written) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(QFileInfo(output).isFile());
        return;
    }
    QCOMPARE(run.exitCode, 1);
    // The whole of standard error, so no other message, such as one about the list, may come with
    // it.
    QCOMPARE(run.err, QLatin1String("kodrevina-builder: recnik ") + output
                          + QLatin1String(" nije upisan: putanja do njega je preduga za SQLite; izaberite kraci folder ili ime\n"));
    QCOMPARE(run.out, QString());
#endif
}

void TestBuilder::oldSideFiles_data()
{
    QTest::addColumn<QString>("old");        // what stands at the output: dictionary, text, none
    QTest::addColumn<QStringList>("change"); // what another program does to it; empty: none
    // A program that holds the file still has its locks, and the builder refuses. After a crash
    // only the files remain, and the builder can deal with them.
    QTest::addColumn<bool>("holds");         // whether that program keeps it open (else it crashed)
    QTest::addColumn<QString>("stray");      // a side file put there as it is, or empty
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("refusal");    // what the builder says refusing; empty: it writes

    // The changes a reader would apply to any file at the output's name: in the WAL, or
    // written into the file with what undoes them in the journal.
    const QStringList inWal{QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA wal_autocheckpoint = 0"),
                            QStringLiteral("DELETE FROM \"12\" WHERE Reci > 'm'")};
    // The change begins and is never committed. The small cache and the flush bring its pages into
    // the file itself, so the journal holds what is needed to take them back.
    const QStringList halfDone{QStringLiteral("PRAGMA cache_size = 1"), QStringLiteral("BEGIN IMMEDIATE"),
                               QStringLiteral("DELETE FROM \"12\" WHERE Reci > 'm'"), QStringLiteral("DELETE FROM \"8\"")};
    const QString inUse = QStringLiteral("out.mdb-wal, dnevnik izmena programa koji sada drzi tu datoteku otvorenu");
    // Each case with and without --force, with the same outcome: the option lets the builder
    // replace a file that is no dictionary, not one that another program is changing.
    for (const bool force : {false, true}) {
        const char *with = force ? ", --force" : "";
        QTest::addRow("WAL of a program that has it open%s", with)
            << QStringLiteral("dictionary") << inWal << true << QString() << force << inUse;
        QTest::addRow("WAL of a program that crashed%s", with)
            << QStringLiteral("dictionary") << inWal << false << QString() << force << QString();
        QTest::addRow("journal of a program that crashed in a change%s", with)
            << QStringLiteral("dictionary") << halfDone << false << QString() << force << QString();
        QTest::addRow("journal of a change in progress%s", with)
            << QStringLiteral("dictionary") << halfDone << true << QString() << force
            << QStringLiteral("out.mdb-journal, dnevnik izmena programa koji sada drzi");
    }
    // Kept by SQLite in journal_mode PERSIST: nothing to play back, only left behind.
    QTest::newRow("a kept empty journal") << QStringLiteral("dictionary")
                                          << QStringList{QStringLiteral("PRAGMA journal_mode = PERSIST"),
                                                         QStringLiteral("DELETE FROM \"12\" WHERE Reci > 'l'")}
                                          << false << QString() << false << QString();
    // Nothing SQLite can play it into: moving it aside is the user's to decide.
    QTest::newRow("a journal beside a text file, --force")
        << QStringLiteral("text") << QStringList{} << false << QStringLiteral("out.mdb-journal") << true
        << QStringLiteral("out.mdb-journal, dnevnik izmena koji ne moze da se primeni na tu datoteku (");
    // There is no file to apply the changes to, and a new dictionary under that name would have
    // them beside it as if they were its own.
    QTest::newRow("a WAL with no file") << QStringLiteral("none") << QStringList{} << false << QStringLiteral("out.mdb-wal")
                                        << false << QStringLiteral("(nema datoteke kojoj pripada), a nova datoteka");
}

void TestBuilder::oldSideFiles()
{
#ifndef Q_OS_UNIX
    QSKIP("another program's process is made by fork()");
#else
    QFETCH(QString, old);
    QFETCH(QStringList, change);
    QFETCH(bool, holds);
    QFETCH(QString, stray);
    QFETCH(bool, force);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("fixture.txt"));
    const QString output = dir.filePath(QStringLiteral("out.mdb"));
    QVERIFY(writeFile(list, fixture));
    if (old == QLatin1String("dictionary"))
        QVERIFY(writeOldDictionary(output));
    else if (old == QLatin1String("text"))
        QVERIFY(writeFile(output, "not a dictionary\n"));
    if (!stray.isEmpty()) {
        // A journal's header and a page, as one made in a change of some file.
        QVERIFY(writeFile(dir.filePath(stray), QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + QByteArray(4096, '\x5a')));
    }
    // Declared out here so that a holding process lives through the builder's run. It is made in
    // place by emplace(), as an OtherProgram cannot be copied.
    std::optional<OtherProgram> other;
    if (!change.isEmpty()) {
        other.emplace(output, change, holds ? OtherProgram::Then::holds : OtherProgram::Then::crashes);
        QVERIFY2(other->done(), "the other program could not do its part");
    }
    const QStringList sideFiles{QStringLiteral("out.mdb-wal"), QStringLiteral("out.mdb-journal")};
    // A condition of the test itself: had the statements left neither side file, the builder would
    // have nothing to deal with and the row would show nothing.
    QVERIFY(std::ranges::any_of(sideFiles, [&](const QString &name) { return QFileInfo::exists(dir.filePath(name)); }));
    // This opens and closes the database in the test's process. The locks are the other process's,
    // so closing it here drops none of them.
    const auto before = snapshot(dir.path());

    QStringList arguments{list, output};
    if (force)
        arguments.prepend(QStringLiteral("--force"));
    const Run run = runBuilder(arguments);
    if (!refusal.isEmpty()) {
        // Refused as a failure, with every file as it was.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("kodrevina-builder: recnik ") + output + QLatin1String(" nije upisan: pored njega je ")
                                  + dir.path()),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(refusal), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        // The side file is kept as well: it may hold changes that exist nowhere else.
        QCOMPARE(snapshot(dir.path()), before);
        return;
    }
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Waits for the other program's end, so nothing of it can touch the folder while the result is
    // checked.
    other.reset();
    // The new file alone, whole, as the game and SQLite read it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"fixture.txt", "out.mdb"}));
    QString problem;
    const auto dictionary = testing::openFile(output, &problem);
    QVERIFY2(dictionary, qPrintable(problem));
    // The other program's statements delete from tables 12 and 8. An old WAL or journal played
    // into the new file would show as a missing word or as damage in the check below.
    QCOMPARE(dictionary->count(12), 1);
    QCOMPARE(dictionary->wordAt(12, 0), std::string("medjunarodni"));
    QCOMPARE(dictionary->count(8), 1);
    try {
        auto db = kodrevina::sqlite::Connection::openReadOnly(QFile::encodeName(output).toStdString());
        auto check = db.prepare("PRAGMA integrity_check");
        QVERIFY(check.step());
        QCOMPARE(check.text(0), std::string_view("ok"));
    } catch (const kodrevina::sqlite::Error &error) {
        QFAIL(error.what());
    }
#endif
}

// The temporary files of a killed run are removed by the next run on the same target,
// never the one of a run still writing, nor any other file.
void TestBuilder::removesLeftovers()
{
#ifndef Q_OS_UNIX
    QSKIP("signals are those of Unix");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    const QString list = dir.filePath(QStringLiteral("fixture.txt"));
    const QString output = dir.filePath(QStringLiteral("out.mdb"));
    QVERIFY(writeFile(big, manyWords(400000)));
    QVERIFY(writeFile(list, fixture));
    // Names like a temporary file's, but not one of this target's.
    const QStringList others{QStringLiteral(".out.mdb.notes"), QStringLiteral(".out.mdb.ABC12"), QStringLiteral(".other.mdb.ABC123"),
                             QStringLiteral("out.mdb.ABC123")};
    for (const QString &name : others)
        QVERIFY(writeFile(dir.filePath(name), "kept"));
    // The name fits the temporary file's pattern, but the entry is a link. It has to stay, and so
    // does the list it leads to.
    QVERIFY(QFile::link(QStringLiteral("big.txt"), dir.filePath(QStringLiteral(".out.mdb.LINK00"))));
    const QStringList kept = QStringList{".out.mdb.LINK00", "big.txt", "fixture.txt", "out.mdb"} + others;
    // Six characters after the last dot, as the builder's names have. The link fits the pattern
    // too and counts as a file through its target, so it is taken out by name.
    auto temporaryFiles = [&] {
        QStringList files = QDir(dir.path()).entryList({QStringLiteral(".out.mdb.??????")}, QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral(".out.mdb.LINK00"));
        return files;
    };

    // A long build, seen writing.
    QProcess writing;
    writing.start(QStringLiteral(KODREVINA_BUILDER_PATH), {big, output});
    QVERIFY(writing.waitForStarted());
    const QDeadlineTimer deadline(builderBoundMs);
    // As in interruptedBuild(): looks again every millisecond until the file is seen, the build
    // ends or the time runs out. The check of exactly one file tells which it was.
    while (temporaryFiles().isEmpty() && !writing.waitForFinished(1) && !deadline.hasExpired()) {
    }
    const QStringList itsFile = temporaryFiles();
    QCOMPARE(itsFile.size(), 1);

    // Another run meanwhile leaves it alone.
    Run run = runBuilder({list, output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The long build has to be running still, or the next check would not show that the file of a
    // live run is left alone.
    QCOMPARE(writing.state(), QProcess::Running);
    QCOMPARE(temporaryFiles(), itsFile);

    // Killed, it leaves it; the next run removes it.
    QCOMPARE(::kill(pid_t(writing.processId()), SIGKILL), 0);
    // Waits for the process to be gone, and its hold on the file with it, before the next run
    // decides whether the file is a leftover.
    QVERIFY(writing.waitForFinished(builderBoundMs));
    QCOMPARE(temporaryFiles(), itsFile);
    run = runBuilder({list, output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The names are compared whole: the killed run's file has gone, and the files with similar
    // names, the link and the dictionary are all still there.
    QStringList expected = kept;
    entries.sort();
    expected.sort();
    QCOMPARE(entries, expected);
#endif
}

void TestBuilder::systemReasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("ENOENT") << ENOENT << QStringLiteral("nema takve datoteke ni foldera");
    QTest::newRow("EACCES") << EACCES << QStringLiteral("pristup nije dozvoljen");
    QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("na disku nema vise mesta");
    QTest::newRow("EROFS") << EROFS << QStringLiteral("sistem datoteka je samo za citanje");
    QTest::newRow("EISDIR") << EISDIR << QStringLiteral("to je folder");
    // One without Serbian words is named by its number, never in the system's words.
    QTest::newRow("unknown") << 4095 << QStringLiteral("sistemska greska 4095");
}

void TestBuilder::systemReasons()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    const QString text = kodrevina::systemReason(error);
    // The pattern is anchored at both ends, so the reason has to be the entire text. Without that,
    // Serbian words with the system's English ones added would pass.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(reason)).match(text).hasMatch(), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestBuilder)
#include "test_builder.moc"
