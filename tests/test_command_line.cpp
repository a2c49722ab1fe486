// The program's command line, run as a player or a script would: each option, the mistakes,
// and --dictionary on a missing, a broken and a good file.

#include "dictionary_writer.h"
#include "sql_fixture.h"
#include "written_words.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a run must come to: an exit status, or still running (the window is open).
constexpr int keepsRunning = -1;

struct Run {
    int status = keepsRunning;
    QString out;
    QString err;
};

// An argument as bytes: \xHH in it stands for the byte HH, so that a row can name a file in
// a folder whose name is no UTF-8.
QByteArray bytesOf(const QString &argument)
{
    QByteArray bytes = QFile::encodeName(argument);
    static const QRegularExpression escape(QStringLiteral("\\\\x([0-9a-f]{2})"));
    for (QRegularExpressionMatch match = escape.match(QString::fromLatin1(bytes)); match.hasMatch();
         match = escape.match(QString::fromLatin1(bytes)))
        bytes.replace(match.capturedStart(), match.capturedLength(), QByteArray(1, char(match.captured(1).toInt(nullptr, 16))));
    return bytes;
}

// Runs the program with the arguments; a program still running after the grace period is
// stopped and counted as running. Without a display the program has no window system.
// A last argument ">FILE" sends the standard output there; x11Display, when given, is the
// DISPLAY of a program without the offscreen platform.
Run runProgram(QStringList arguments, bool display, const QString &dataHome, const QString &x11Display = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (display)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!x11Display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), x11Display);
    // No dictionary the machine has installed takes part.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataHome);
    process.setProcessEnvironment(environment);
    if (!arguments.isEmpty() && arguments.last().startsWith(QLatin1Char('>')))
        process.setStandardOutputFile(arguments.takeLast().mid(1));

    // QProcess passes its arguments as text; bytes that are no UTF-8 are passed by starting
    // the program directly, in the child, once QProcess has set up its channels.
    std::vector<QByteArray> raw{QByteArrayLiteral(KODREVINA_PROGRAM_PATH)};
    for (const QString &argument : std::as_const(arguments))
        raw.push_back(bytesOf(argument));
    std::vector<QByteArray> variables;
    for (const QString &variable : environment.toStringList())
        variables.push_back(variable.toLocal8Bit());
    std::vector<char *> argv;
    std::vector<char *> envp;
    for (QByteArray &argument : raw)
        argv.push_back(argument.data());
    for (QByteArray &variable : variables)
        envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    process.setChildProcessModifier([&] {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    });

    process.start(QStringLiteral(KODREVINA_PROGRAM_PATH), arguments);
    Run run;
    if (!process.waitForStarted())
        return run;
    if (process.waitForFinished(1500) && process.exitStatus() == QProcess::NormalExit) {
        run.status = process.exitCode();
    } else {
        process.kill();
        process.waitForFinished();
    }
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QStringList words = {"abecedar", "ispitivac", "raskrsnica", "dozvoljenje", "prelistavati", "kuca"};
        QVERIFY(!testing::writeWords(dir_.filePath(QStringLiteral("good.mdb")), words));
        // The same words and two more, one of them not to be shown, with forms and a name.
        const kodrevina::DictionaryWriter::Spellings shown = {{"abecedar", "abecedar"},       {"ispitivac", "ispitivač"},
                                                              {"raskrsnica", "raskrsnica"},   {"dozvoljenje", "dozvoljenje"},
                                                              {"prelistavati", "prelistavati"}, {"kuca", "kuća"},
                                                              {"knjiga", "knjiga"}};
        const kodrevina::DictionaryWriter::Forms forms = {{"knjige", "knjiga"}, {"beograd", ""}};
        QVERIFY(!testing::writeWords(dir_.filePath(QStringLiteral("known.mdb")), words + QStringList{"knjiga", "psovka"},
                                     std::nullopt, {&shown, &forms}));
        QFile text(dir_.filePath(QStringLiteral("bad.mdb")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a dictionary\n");
        text.close();
        // A folder whose name is no UTF-8, holding the broken file.
        const QByteArray odd = QFile::encodeName(dir_.path()) + "/nu\xff\xfeX";
        QVERIFY(::mkdir(odd.constData(), 0755) == 0);
        std::error_code error;
        std::filesystem::copy_file(QFile::encodeName(text.fileName()).toStdString(), (odd + "/bad.mdb").toStdString(), error);
        QVERIFY2(!error, error.message().c_str());
        const std::string good = QFile::encodeName(dir_.filePath(QStringLiteral("good.mdb"))).toStdString();
        std::filesystem::copy_file(good, (odd + "/good.mdb").toStdString(), error);
        QVERIFY2(!error, error.message().c_str());
        // A dictionary at a path of 4,033 bytes, longer than SQLite takes a file's name.
        const QByteArray file = "/good.mdb";
        QByteArray deep = QFile::encodeName(dir_.path());
        while (deep.size() + file.size() < 4033) {
            const qsizetype left = 4033 - file.size() - deep.size() - 1;
            const QByteArray folder(std::min<qsizetype>(200, std::max<qsizetype>(left, 1)), 'd');
            deep += '/' + folder;
            QVERIFY(::mkdir(deep.constData(), 0755) == 0);
        }
        QCOMPARE(deep.size() + file.size(), 4033);
        std::filesystem::copy_file(good, (deep + file).toStdString(), error);
        QVERIFY2(!error, error.message().c_str());
        longPath_ = QFile::decodeName(deep.mid(QFile::encodeName(dir_.path()).size() + 1) + file);

        // Names in the file that SQLite quotes when it refuses it: a schema entry it cannot
        // parse, and a function a generated column calls that it does not have.
        const QString hostile = QStringLiteral("\x1b]0;PWNED\x07\x1b[31mRED");
        QStringList tables;
        for (int n = 2; n <= 12; ++n)
            tables << QStringLiteral("CREATE TABLE \"%1\" (Reci TEXT)").arg(n)
                   << QStringLiteral("INSERT INTO \"%1\" VALUES ('%2')").arg(n).arg(QStringLiteral("prelistavati").left(n));
        testing::runSql(dir_.filePath(QStringLiteral("schema-name.mdb")),
                        QStringList(tables) << QStringLiteral("PRAGMA writable_schema = ON")
                                            << QStringLiteral("INSERT INTO sqlite_master VALUES ('table', '%1', '%1', 0, "
                                                              "'CREATE TABLE \"%1\" (')")
                                                   .arg(hostile));
        testing::runSql(dir_.filePath(QStringLiteral("function-name.mdb")),
                        QStringList(tables) << QStringLiteral("PRAGMA writable_schema = ON")
                                            << QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE TABLE \"12\" (Reci TEXT,"
                                                              " Izvlaci INTEGER GENERATED ALWAYS AS (\"%1\"(Reci)))'"
                                                              " WHERE name = '12'")
                                                   .arg(hostile));
    }

    // Qt's own removal stops at the folder whose name is no UTF-8 and at the longest path.
    void cleanupTestCase() { std::filesystem::remove_all(QFile::encodeName(dir_.path()).toStdString()); }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString usage = QStringLiteral("Upotreba:");
        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << "--dictionary <DATOTEKA>" << "";
        QTest::newRow("-h") << QStringList{"-h"} << false << 0 << "--best <SLOVA>" << "";
        QTest::newRow("--version") << QStringList{"--version"} << false << 0
                                   << QStringLiteral("kodrevina " KODREVINA_VERSION) << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << false << 2 << "" << usage;
        QTest::newRow("unknown option, with a display") << QStringList{"--bogus"} << true << 2 << "" << usage;
        QTest::newRow("missing argument") << QStringList{"--dictionary"} << false << 2 << "" << usage;
        QTest::newRow("an argument too many") << QStringList{"kuca"} << false << 2 << "" << usage;
        QTest::newRow("Qt's own option") << QStringList{"-style", "fusion", "--dictionary", "@good.mdb"} << true
                                         << keepsRunning << "" << "";
        QTest::newRow("--dictionary, good file") << QStringList{"--dictionary", "@good.mdb"} << true << keepsRunning
                                                 << "" << "";

        // The start-up error names the file; the message box then waits for the player.
        QTest::newRow("--dictionary, missing file")
            << QStringList{"--dictionary", "@missing.mdb"} << true << keepsRunning << ""
            << "missing.mdb\" nije pronadjen.";
        // The best words of twelve letters, from the dictionary chosen: its words only.
        const QString best = QStringLiteral("PRELISTAVATI\n");
        QTest::newRow("--best") << QStringList{"--dictionary", "@good.mdb", "--best", "PRELISTAVATI"} << false << 0
                                << best << "";
        QTest::newRow("--best, small letters") << QStringList{"--best", "prelistavati", "--dictionary", "@good.mdb"}
                                               << false << 0 << best << "";
        QTest::newRow("--best, no word") << QStringList{"--dictionary", "@good.mdb", "--best", "QQQQQQQQQQQQ"} << false
                                         << 0 << "" << "";
        QTest::newRow("--best, eleven letters") << QStringList{"--best", "PRELISTAVCI"} << false << 2 << ""
                                                << "tacno 12 slova";
        QTest::newRow("--best, a letter outside A-Z")
            << QStringList{"--best", "PRELISTAVCI\u010d"} << false << 2 << "" << "tacno 12 slova";
        QTest::newRow("--best, a digit") << QStringList{"--best", "PRELISTAVCI1"} << false << 2 << "" << "tacno 12 slova";
        QTest::newRow("--best, missing letters") << QStringList{"--best"} << false << 2 << "" << usage;
        QTest::newRow("--best, missing dictionary")
            << QStringList{"--dictionary", "@missing.mdb", "--best", "PRELISTAVCIT"} << false << 1 << ""
            << "missing.mdb\" nije pronadjen.";
        // The round of the day: a real date opens the window; a day that does not exist, a
        // date in another form, or --date alone is a wrong command line.
        QTest::newRow("--help names the round of the day") << QStringList{"--help"} << false << 0
                                                           << "--date <GGGG-MM-DD>" << "";
        QTest::newRow("--daily") << QStringList{"--daily", "--dictionary", "@good.mdb"} << true << keepsRunning << ""
                                 << "";
        QTest::newRow("--daily --date") << QStringList{"--dictionary", "@good.mdb", "--daily", "--date", "2026-12-24"}
                                        << true << keepsRunning << "" << "";
        QTest::newRow("--daily --date, leap day") << QStringList{"--daily", "--date", "2028-02-29", "--dictionary",
                                                                 "@good.mdb"}
                                                  << true << keepsRunning << "" << "";
        QTest::newRow("--daily --date, impossible date")
            << QStringList{"--daily", "--date", "2026-02-30", "--dictionary", "@good.mdb"} << true << 2 << ""
            << "Nema takvog datuma: \"2026-02-30\"";
        QTest::newRow("--daily --date, day first") << QStringList{"--daily", "--date", "24.12.2026"} << false << 2 << ""
                                                   << usage;
        QTest::newRow("--daily --date, missing value") << QStringList{"--daily", "--date"} << false << 2 << "" << usage;
        QTest::newRow("--date without --daily")
            << QStringList{"--date", "2026-12-24", "--dictionary", "@good.mdb"} << true << 2 << ""
            << "--date ide samo uz --daily.";
        QTest::newRow("--date without --daily, no display") << QStringList{"--date", "2026-12-24"} << false << 2 << ""
                                                            << usage;
        QTest::newRow("--dictionary, broken file")
            << QStringList{"--dictionary", "@bad.mdb"} << true << keepsRunning << "" << "bad.mdb\" ne moze da se koristi";
        // Found by the bytes the command line gave, and opened: what is wrong is the file.
        QTest::newRow("--dictionary in a folder named with bytes that are no UTF-8")
            << QStringList{"--dictionary", "@nu\\xff\\xfeX/bad.mdb"} << true << keepsRunning << ""
            << "bad.mdb\" ne moze da se koristi";
        QTest::newRow("--best, the dictionary in a folder named with bytes that are no UTF-8")
            << QStringList{"--dictionary", "@nu\\xff\\xfeX/good.mdb", "--best", "PRELISTAVATI"} << false << 0
            << "PRELISTAVATI\n" << "";
        // Longer than SQLite's file layer takes a name: refused with a reason of its own.
        QTest::newRow("--best, the dictionary at a path of 4,033 bytes")
            << QStringList{"--dictionary", QLatin1Char('@') + longPath_, "--best", "PRELISTAVATI"} << false << 1
            << "" << "putanja do datoteke je preduga.";
        QTest::newRow("--dictionary empty") << QStringList{"--dictionary", ""} << true << 2 << ""
                                            << "--dictionary trazi ime datoteke.\n\nUpotreba:";
        QTest::newRow("--dictionary twice")
            << QStringList{"--dictionary", "@good.mdb", "--dictionary", "@bad.mdb"} << true << 2 << ""
            << "--dictionary je zadat vise puta.\n\nUpotreba:";
        QTest::newRow("--help-all") << QStringList{"--help-all"} << false << 0 << "--platform <PRIKLJUCAK[:OPCIJE]>" << "";
        QTest::newRow("Qt's own option, then a mistake") << QStringList{"-reverse", "--bogus"} << false << 2 << ""
                                                         << "Nepoznata opcija 'bogus'.\n\nUpotreba:";
        // The letters' mistake, then the usage.
        QTest::newRow("--best, three letters") << QStringList{"--best", "ABC"} << false << 2 << ""
                                               << "dobio je \"ABC\".\n\nUpotreba:";
        // Letters that upper-case into A-Z are not of A-Z.
        QTest::newRow("--best, dotless i") << QStringList{"--best", "PRELISTAVAT\u0131"} << false << 2 << ""
                                           << "tacno 12 slova";
        QTest::newRow("--best, sharp s") << QStringList{"--best", "PRELISTAVA\u00df"} << false << 2 << ""
                                         << "tacno 12 slova";
        QTest::newRow("--best, ff ligature") << QStringList{"--best", "PRELISTAVA\ufb00"} << false << 2 << ""
                                             << "tacno 12 slova";
        // The terminal shows the escapes, and runs none.
        QTest::newRow("--best, terminal escapes") << QStringList{"--best", "PRELIST\x1b]0;X\a\x1b[2J"} << false << 2 << ""
                                                  << "\"PRELIST\\x1b]0;X\\x07\\x1b[2J\"";
        // Qt's options: a value missing at the end is a mistake; X11's are the platform's to
        // take, and let through where it does not (here the offscreen platform).
        QTest::newRow("-platform without its value") << QStringList{"-platform"} << false << 2 << ""
                                                     << "Nedostaje vrednost posle '-platform'.\n\nUpotreba:";
        QTest::newRow("-geometry last, without its value")
            << QStringList{"--dictionary", "@good.mdb", "-geometry"} << true << 2 << ""
            << "Nedostaje vrednost posle '-geometry'.";
        QTest::newRow("-qwindowtitle last, without its value")
            << QStringList{"--daily", "-qwindowtitle"} << false << 2 << "" << "Nedostaje vrednost posle '-qwindowtitle'.";
        QTest::newRow("X11's own options") << QStringList{"-display", ":1", "-name", "igra", "-sync", "--dictionary",
                                                          "@good.mdb"}
                                           << true << keepsRunning << "" << "";
        QTest::newRow("Qt's own option with its value after =")
            << QStringList{"-style=fusion", "--dictionary", "@good.mdb"} << true << keepsRunning << "" << "";
        QTest::newRow("--date twice") << QStringList{"--daily", "--date", "2026-12-24", "--date", "2026-12-25"} << false
                                      << 2 << "" << "--date je zadat vise puta.\n\nUpotreba:";
        QTest::newRow("--best twice") << QStringList{"--best", "PRELISTAVATI", "--best", "PRELISTAVACI"} << false << 2
                                      << "" << "--best je zadat vise puta.";
        // What the command line echoes shows its control characters as escapes.
        QTest::newRow("--date, terminal escapes") << QStringList{"--daily", "--date", "2026\x1b[2J"} << false << 2 << ""
                                                  << "\"2026\\x1b[2J\"";
        QTest::newRow("an unknown option, terminal escapes") << QStringList{"--bo\x1b[2Jgus"} << false << 2 << ""
                                                             << "'bo\\x1b[2Jgus'.";
        QTest::newRow("an argument too many, terminal escapes") << QStringList{"ku\x1b[2Jca"} << false << 2 << ""
                                                                << "Visak argumenata: ku\\x1b[2Jca";
        QTest::newRow("--dictionary, terminal escapes in the path")
            << QStringList{"--dictionary", "@mis\x1b[2Jsing.mdb", "--best", "PRELISTAVATI"} << false << 1 << ""
            << "mis\\x1b[2Jsing.mdb\" nije pronadjen.";
        // What SQLite quotes of the file is shown escaped, marked as SQLite's, on the
        // terminal and in the window's log line.
        const QString hostileShown = QStringLiteral("\\x1b]0;PWNED\\x07\\x1b[31mRED");
        QTest::newRow("--best, a schema entry named with terminal escapes")
            << QStringList{"--dictionary", "@schema-name.mdb", "--best", "PRELISTAVATI"} << false << 1 << ""
            << "(SQLite: malformed database schema (" + hostileShown;
        QTest::newRow("--best, a generated column calling a function named with terminal escapes")
            << QStringList{"--dictionary", "@function-name.mdb", "--best", "PRELISTAVATI"} << false << 1 << ""
            << "(SQLite: unknown function: " + hostileShown;
        QTest::newRow("--dictionary, a schema entry named with terminal escapes")
            << QStringList{"--dictionary", "@schema-name.mdb"} << true << keepsRunning << ""
            << "kodrevina.window: " + QStringLiteral("baza je ostecena (SQLite: malformed database schema (") + hostileShown;
        // -visual crashes Qt's X11 platform on an id the display lacks: not one of the
        // program's options, refused before any platform starts.
        QTest::newRow("-visual") << QStringList{"-visual", "0x1234", "--dictionary", "@good.mdb"} << true << 2 << ""
                                 << "Nepoznata opcija 'visual'.\n\nUpotreba:";
        // Whatever prints, prints all or fails.
        for (const char *option : {"--help", "--help-all", "--version"})
            QTest::newRow(qPrintable(QStringLiteral("%1, the output full").arg(QLatin1String(option))))
                << QStringList{QLatin1String(option), ">/dev/full"} << false << 1 << ""
                << "Tekst nije ispisan: izlaz ne prima vise (na disku nema vise mesta).";
        // A word judged as an answer is, and a refused one explained from what the file knows.
        QTest::newRow("--check, a word") << QStringList{"--dictionary", "@known.mdb", "--check", "kuca"} << false << 0
                                         << "KUCA je rec.\n" << "";
        QTest::newRow("--check, letters of both cases") << QStringList{"--check", "KuCa", "--dictionary", "@known.mdb"}
                                                        << false << 0 << "KUCA je rec.\n" << "";
        QTest::newRow("--check, a word not shown is still an answer")
            << QStringList{"--dictionary", "@known.mdb", "--check", "psovka"} << false << 0 << "PSOVKA je rec.\n" << "";
        QTest::newRow("--check, a form") << QStringList{"--dictionary", "@known.mdb", "--check", "knjige"} << false << 1
                                         << "KNJIGE je oblik reci KNJIGA.\n" << "";
        QTest::newRow("--check, a name") << QStringList{"--dictionary", "@known.mdb", "--check", "beograd"} << false << 1
                                         << "BEOGRAD je ime.\n" << "";
        QTest::newRow("--check, unknown") << QStringList{"--dictionary", "@known.mdb", "--check", "xyzq"} << false << 1
                                          << "Recnik ne zna rec XYZQ.\n" << "";
        QTest::newRow("--check, a file that keeps no forms")
            << QStringList{"--dictionary", "@good.mdb", "--check", "knjige"} << false << 1 << "KNJIGE nije u recniku.\n" << "";
        // The answer box takes 2 to 12 of A-Z and nothing else.
        QTest::newRow("--check, a letter with a diacritic") << QStringList{"--check", "ku\u0107a"} << false << 2 << ""
                                                            << "od 2 do 12 slova od A do Z";
        QTest::newRow("--check, one letter") << QStringList{"--check", "k"} << false << 2 << "" << "od 2 do 12 slova";
        QTest::newRow("--check, thirteen letters") << QStringList{"--check", "prelistavatia"} << false << 2 << ""
                                                   << "od 2 do 12 slova";
        QTest::newRow("--check, a full stop") << QStringList{"--check", "ku.a"} << false << 2 << "" << "od 2 do 12 slova";
        QTest::newRow("--check, missing word") << QStringList{"--check"} << false << 2 << "" << usage;
        QTest::newRow("--check twice") << QStringList{"--check", "kuca", "--check", "knjiga"} << false << 2 << ""
                                       << "--check je zadat vise puta.";
        QTest::newRow("--check with --best") << QStringList{"--check", "kuca", "--best", "PRELISTAVATI"} << false << 2 << ""
                                             << "--best i --check ne idu zajedno.";
        // A verdict that cannot be given is neither of the two.
        QTest::newRow("--check, missing dictionary") << QStringList{"--dictionary", "@missing.mdb", "--check", "kuca"}
                                                     << false << 3 << "" << "missing.mdb\" nije pronadjen.";
        QTest::newRow("--check, the output full")
            << QStringList{"--dictionary", "@known.mdb", "--check", "kuca", ">/dev/full"} << false << 3 << ""
            << "Sud nije ispisan";
        QTest::newRow("--best, the output full")
            << QStringList{"--dictionary", "@good.mdb", "--best", "PRELISTAVATI", ">/dev/full"} << false << 1 << ""
            << "Reci nisu ispisane";
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        for (QString &argument : arguments) {
            if (argument.startsWith(QLatin1Char('@')))
                argument = dir_.filePath(argument.mid(1));
        }
        const Run run = runProgram(arguments, display, dir_.filePath(QStringLiteral("data")));
        QVERIFY2(run.status == status, qPrintable(QStringLiteral("exit %1: %2").arg(run.status).arg(run.err)));
        if (out.isEmpty() || out.endsWith(QLatin1Char('\n')))
            QCOMPARE(run.out, out);
        else
            QVERIFY2(run.out.contains(out), qPrintable(run.out));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QChar(0x1b)), qPrintable(run.err));
    }

    // A game needs a window system: with none named, or one that does not answer, the
    // program says so in Serbian and ends, instead of Qt's abort.
    void noWindowSystem_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("x11Display");
        QTest::addColumn<QString>("err");
        const QString none = QStringLiteral("trazi graficko okruzenje: nije postavljena ni promenljiva DISPLAY ni "
                                            "WAYLAND_DISPLAY.");
        const QString silent = QStringLiteral("graficko okruzenje iz promenljive DISPLAY ili WAYLAND_DISPLAY se ne "
                                              "odaziva.");
        QTest::newRow("none") << QStringList{"--dictionary", "@good.mdb"} << QString() << none;
        QTest::newRow("none, the round of the day") << QStringList{"--daily"} << QString() << none;
        QTest::newRow("a DISPLAY that names no display") << QStringList{"--dictionary", "@good.mdb"}
                                                         << "no-such-display" << silent;
    }
    void noWindowSystem()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, x11Display);
        QFETCH(QString, err);
        for (QString &argument : arguments) {
            if (argument.startsWith(QLatin1Char('@')))
                argument = dir_.filePath(argument.mid(1));
        }
        const Run run = runProgram(arguments, false, dir_.filePath(QStringLiteral("data")), x11Display);
        QVERIFY2(run.status == 1, qPrintable(QStringLiteral("exit %1: %2").arg(run.status).arg(run.err)));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    }

    // Qt's own texts in the help and the errors are Serbian too.
    void noEnglish_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said"); // a text Qt gives, in Serbian
        QTest::newRow("--help") << QStringList{"--help"} << "Prikazuje pomoc za opcije komandne linije.";
        QTest::newRow("--help-all") << QStringList{"--help-all"} << "Ime primerka prema ICCCM 4.1.2.5.";
        QTest::newRow("an unknown option") << QStringList{"--bogus"} << "Nepoznata opcija 'bogus'.";
        QTest::newRow("two unknown options") << QStringList{"--bogus", "-x"} << "Nepoznate opcije: bogus, x.";
        QTest::newRow("a value missing") << QStringList{"--dictionary"} << "Nedostaje vrednost posle '--dictionary'.";
        QTest::newRow("a value not wanted") << QStringList{"--daily=da"} << "Neocekivana vrednost posle '--daily'.";
    }
    void noEnglish()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        const Run run = runProgram(arguments, false, dir_.filePath(QStringLiteral("data")));
        const QString all = run.out + run.err;
        QVERIFY2(all.contains(said), qPrintable(all));
        QVERIFY2(all.contains(QLatin1String("Upotreba: ")) && all.contains(QLatin1String("[opcije]"))
                     && all.contains(QLatin1String("Opcije:")),
                 qPrintable(all));
        for (const char *english : {"Usage", "Options", "options", "Displays", "Unknown", "Missing", "Unexpected",
                                    "help on", "version information", "Activates", "<value>",
                                    "<path>", "XDG_RUNTIME_DIR"})
            QVERIFY2(!all.contains(QLatin1String(english)), english);
    }

private:
    QTemporaryDir dir_;
    QString longPath_; // within dir_
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
