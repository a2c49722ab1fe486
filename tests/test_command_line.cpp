// The program's command line, run as a player or a script would: each option, the mistakes,
// and --dictionary on a missing, a broken and a good file.

#include "dictionary_writer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What a run must come to: an exit status, or still running (the window is open).
constexpr int keepsRunning = -1;

struct Run {
    int status = keepsRunning;
    QString out;
    QString err;
};

// Runs the program with the arguments; a program still running after the grace period is
// stopped and counted as running. Without a display the program has no window system.
Run runProgram(const QStringList &arguments, bool display, const QString &dataHome)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (display)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // No dictionary the machine has installed takes part.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataHome);
    process.setProcessEnvironment(environment);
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
        QVERIFY(!kodrevina::DictionaryWriter::write(dir_.filePath(QStringLiteral("good.mdb")), words));
        QFile text(dir_.filePath(QStringLiteral("bad.mdb")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a dictionary\n");
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString usage = QStringLiteral("Usage:");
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
    }

private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
