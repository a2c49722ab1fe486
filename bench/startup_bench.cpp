// The whole process's start-up, as the player meets it: the game's program and a bare Qt
// window with the same controls (kodrevina-bare-window) are started in turn on a private X
// server, and for each run two times are taken from the exec: until the program's window is
// mapped, and until the first frame showing the first game (or, for the bare window, its
// first frame) has been painted. The program tells the second time itself on the logging
// category kodrevina.startup (see src/ui/startup_probe.h); the map is seen on the X server.
//
// Run: build/kodrevina-bench-startup [--runs N] [--game PATH]... [--dictionary FILE]... [--bare PATH]
// Needs Xvfb (Debian package xvfb). Prints the medians and the ratios beside their targets.
// Each program is also read at 1.5 s after its exec: the CPU time it has used by then (all
// its threads) and its resident memory, then idle. With --press-start, Space is sent to each
// game's window 0.25 s after it is mapped, as a player pressing Start, and the time until
// slot 0 is painted with a letter is taken (told by the program, "slot 0 letter"); the
// figures at 1.5 s then include the flicker.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr double targetMappedRatio = 1.05;
constexpr double targetFrameRatio = 1.10;
constexpr double targetFrameAfterMapMs = 5.0;
constexpr double targetCpuRatio = 1.6;
constexpr double targetResidentOverMiB = 6.0;
constexpr long long sampleAtMs = 1500;
constexpr long long pressAfterMapMs = 250;
constexpr int timeoutMs = 15000;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string errorText(int code) { return std::strerror(code); }

// A pipe whose ends are closed in the children, unless a child is given one explicitly.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw Failure("pipe: " + errorText(errno));
        read = ends[0];
        write = ends[1];
    }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;
    void closeRead()
    {
        if (read >= 0)
            close(read);
        read = -1;
    }
    void closeWrite()
    {
        if (write >= 0)
            close(write);
        write = -1;
    }
};

// Starts a program with its standard output on /dev/null and its standard error on the
// given descriptor (or /dev/null as well); extra descriptors stay open under their numbers.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, int errorFd,
            const std::vector<int> &keep = {})
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errorFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // dup2 onto itself clears close-on-exec.
    for (const int fd : keep)
        posix_spawn_file_actions_adddup2(&actions, fd, fd);

    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &entry : env)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);

    pid_t pid = -1;
    const int result = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        throw Failure("cannot start " + argv[0] + ": " + errorText(result));
    return pid;
}

// Why a program's standard error closed: how it ended, if it ends within a second (then
// it has been waited for, and reaped is set).
std::string endedHow(pid_t pid, bool &reaped)
{
    for (int waited = 0; waited < 100; ++waited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            reaped = true;
            if (WIFSIGNALED(status))
                return std::string("it was ended by signal ") + strsignal(WTERMSIG(status)) + " during start-up";
            return "it exited with status " + std::to_string(WEXITSTATUS(status)) + " during start-up";
        }
        usleep(10000);
    }
    return "it closed its standard error during start-up";
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

std::vector<std::string> currentEnvironment()
{
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry)
        env.emplace_back(*entry);
    return env;
}

// The environment the programs run in: ours, on the private display, on the xcb platform,
// with the start-up category on and its lines in a fixed form.
std::vector<std::string> programEnvironment(int display)
{
    const std::map<std::string, std::string> set = {
        {"DISPLAY", ":" + std::to_string(display)},
        {"QT_QPA_PLATFORM", "xcb"},
        {"QT_LOGGING_RULES", "kodrevina.startup.debug=true"},
        {"QT_MESSAGE_PATTERN", "%{category}: %{message}"},
    };
    std::vector<std::string> env;
    for (const std::string &entry : currentEnvironment()) {
        if (!set.count(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto &[name, value] : set)
        env.push_back(name + "=" + value);
    return env;
}

// A private X server on a free display, and our connection to it watching the top-level
// windows being mapped.
class PrivateServer {
public:
    PrivateServer()
    {
        Pipe number;
        try {
            pid_ = spawn({"Xvfb", "-displayfd", std::to_string(number.write), "-screen", "0", "1024x768x24", "-dpi",
                          "96", "-nolisten", "tcp"},
                         currentEnvironment(), -1, {number.write});
        } catch (const Failure &failure) {
            throw Failure(std::string(failure.what()) + " (is the xvfb package installed?)");
        }
        number.closeWrite();
        std::string text;
        const long long deadline = monotonicNanoseconds() + 10000000000LL;
        while (text.find('\n') == std::string::npos) {
            pollfd wait{number.read, POLLIN, 0};
            const int left = static_cast<int>((deadline - monotonicNanoseconds()) / 1000000);
            if (left <= 0 || poll(&wait, 1, left) <= 0)
                fail("Xvfb gave no display number");
            char buffer[64];
            const ssize_t got = read(number.read, buffer, sizeof buffer);
            if (got <= 0)
                fail("Xvfb ended without a display");
            text.append(buffer, static_cast<std::size_t>(got));
        }
        display_ = std::stoi(text);
        const std::string name = ":" + std::to_string(display_);
        x_ = XOpenDisplay(name.c_str());
        if (!x_)
            fail("cannot connect to Xvfb on " + name);
        XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
        XSync(x_, False);
    }
    ~PrivateServer()
    {
        if (x_)
            XCloseDisplay(x_);
        stop(pid_);
    }
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    int display() const { return display_; }
    int fd() const { return ConnectionNumber(x_); }

    // The top-level window mapped among the events that have come in; None when none was.
    Window takeMapped()
    {
        Window mapped = None;
        while (XPending(x_) > 0) {
            XEvent event;
            XNextEvent(x_, &event);
            if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(x_) && !event.xmap.override_redirect)
                mapped = event.xmap.window;
        }
        return mapped;
    }

    // A press and release of Space, sent to the window as the X server would deliver them.
    void pressSpace(Window window)
    {
        XKeyEvent key{};
        key.display = x_;
        key.window = window;
        key.root = DefaultRootWindow(x_);
        key.subwindow = None;
        key.time = CurrentTime;
        key.same_screen = True;
        key.keycode = XKeysymToKeycode(x_, XK_space);
        key.type = KeyPress;
        XSendEvent(x_, window, True, KeyPressMask, reinterpret_cast<XEvent *>(&key));
        key.type = KeyRelease;
        XSendEvent(x_, window, True, KeyReleaseMask, reinterpret_cast<XEvent *>(&key));
        XFlush(x_);
    }

    // Drops what is left of a finished run.
    void settle()
    {
        XSync(x_, False);
        takeMapped();
    }

private:
    [[noreturn]] void fail(const std::string &why)
    {
        if (x_)
            XCloseDisplay(x_);
        stop(pid_);
        throw Failure(why);
    }

    pid_t pid_ = -1;
    int display_ = -1;
    Display *x_ = nullptr;
};

// One start: milliseconds from the exec to the window mapped and to the first frame, and to
// each other mark the program logged.
struct Run {
    double mappedMs = 0;
    double frameMs = 0;
    double cpuMs = 0;      // user and system time of all threads, at sampleAtMs
    double residentKiB = 0; // at sampleAtMs
    double startMs = -1;     // from Space sent to slot 0's first letter; -1 when not pressed
    std::map<std::string, double> marksMs;
};

// A program and its arguments.
struct Program {
    std::vector<std::string> argv;
    std::string label;
};

// The process's resident set, in KiB.
double residentOf(pid_t pid)
{
    double residentKiB = -1;
    if (FILE *status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            long kib = 0;
            if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1)
                residentKiB = static_cast<double>(kib);
        }
        std::fclose(status);
    }
    return residentKiB;
}

// Ends the process and returns the CPU time it used, all its threads (those that ended
// too), in milliseconds.
double stopForCpuMs(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    rusage use{};
    while (wait4(pid, &status, 0, &use) < 0 && errno == EINTR) {
    }
    const auto ms = [](const timeval &time) { return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

Run measure(PrivateServer &server, const Program &program, const std::vector<std::string> &env, bool pressStart)
{
    Pipe errors;
    server.settle();
    const long long start = monotonicNanoseconds();
    const pid_t pid = spawn(program.argv, env, errors.write);
    errors.closeWrite();

    std::optional<long long> mappedAt;
    std::optional<long long> frameAt;
    std::optional<long long> pressedAt;
    Window window = None;
    std::map<std::string, long long> marks;
    std::string pending;
    std::string others;
    const long long deadline = start + timeoutMs * 1000000LL;
    bool reaped = false;
    auto failRun = [&](const std::string &why) {
        if (!reaped)
            stop(pid);
        throw Failure(program.label + ": " + why + (others.empty() ? std::string() : "; it wrote:\n" + others));
    };
    const auto done = [&] { return mappedAt && frameAt && (!pressStart || marks.count("slot 0 letter")); };
    while (!done()) {
        if (const Window mapped = server.takeMapped(); mapped != None && !mappedAt) {
            mappedAt = monotonicNanoseconds();
            window = mapped;
        }
        if (done())
            break;
        const long long now = monotonicNanoseconds();
        if (pressStart && mappedAt && frameAt && !pressedAt && now >= *mappedAt + pressAfterMapMs * 1000000LL) {
            server.pressSpace(window);
            pressedAt = monotonicNanoseconds();
        }
        pollfd wait[2] = {{server.fd(), POLLIN, 0}, {errors.read, POLLIN, 0}};
        long long left = (deadline - now) / 1000000;
        if (left <= 0)
            failRun(!mappedAt  ? "no window was mapped"
                    : !frameAt ? "no frame was reported (is the start-up probe called?)"
                               : "no letter was reported in slot 0 after Start");
        if (pressStart && mappedAt && frameAt && !pressedAt)
            left = std::clamp((*mappedAt + pressAfterMapMs * 1000000LL - now) / 1000000, 0LL, left);
        if (poll(wait, 2, static_cast<int>(left)) < 0 && errno != EINTR)
            failRun("poll: " + errorText(errno));
        if (!(wait[1].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[4096];
        const ssize_t got = read(errors.read, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            failRun(endedHow(pid, reaped));
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            static const std::string prefix = "kodrevina.startup: ";
            const std::size_t space = line.rfind(' ');
            if (line.compare(0, prefix.size(), prefix) != 0 || space < prefix.size()) {
                others += line + "\n";
                continue;
            }
            const std::string what = line.substr(prefix.size(), space - prefix.size());
            const long long at = std::stoll(line.substr(space + 1));
            if (what == "frame")
                frameAt = at;
            else
                marks[what] = at;
        }
    }
    // Its standard error is left unread from here on: what it writes fits the pipe.
    const long long sampleAt = start + sampleAtMs * 1000000LL;
    for (long long now = monotonicNanoseconds(); now < sampleAt; now = monotonicNanoseconds())
        usleep(static_cast<useconds_t>(std::min<long long>((sampleAt - now) / 1000, 100000)));
    const double residentKiB = residentOf(pid);
    const double cpuMs = stopForCpuMs(pid);

    auto ms = [start](long long at) { return static_cast<double>(at - start) / 1e6; };
    Run run{ms(*mappedAt), ms(*frameAt), cpuMs, residentKiB, -1, {}};
    if (pressedAt)
        run.startMs = static_cast<double>(marks["slot 0 letter"] - *pressedAt) / 1e6;
    for (const auto &[what, at] : marks)
        run.marksMs[what] = ms(at);
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    std::vector<double> mapped, frame, frameAfterMap, cpu, resident, start;
    std::map<std::string, std::vector<double>> marks;

    void add(const Run &run)
    {
        mapped.push_back(run.mappedMs);
        frame.push_back(run.frameMs);
        cpu.push_back(run.cpuMs);
        resident.push_back(run.residentKiB);
        frameAfterMap.push_back(run.frameMs - run.mappedMs);
        if (run.startMs >= 0)
            start.push_back(run.startMs);
        for (const auto &[what, ms] : run.marksMs)
            marks[what].push_back(ms);
    }
};

void printSeries(const std::string &name, const Series &series)
{
    std::printf("%s\n", name.c_str());
    // The program's own marks, in the order of their medians.
    std::vector<std::pair<double, std::string>> marks;
    for (const auto &[what, values] : series.marks)
        marks.emplace_back(median(values), what);
    std::sort(marks.begin(), marks.end());
    for (const auto &[ms, what] : marks)
        std::printf("  %-28s %8.2f ms\n", what.c_str(), ms);
    std::printf("  %-28s %8.2f ms   (min %.2f, max %.2f)\n", "window mapped", median(series.mapped),
                *std::min_element(series.mapped.begin(), series.mapped.end()),
                *std::max_element(series.mapped.begin(), series.mapped.end()));
    std::printf("  %-28s %8.2f ms\n", "first frame painted", median(series.frame));
    std::printf("  %-28s %8.2f ms\n", "first frame after the map", median(series.frameAfterMap));
    std::printf("  %-28s %8.2f ms\n", "CPU time in the first 1.5 s", median(series.cpu));
    std::printf("  %-28s %8.2f MiB\n", "resident at 1.5 s", median(series.resident) / 1024.0);
    if (!series.start.empty())
        std::printf("  %-28s %8.2f ms   (min %.2f, max %.2f)\n", "Start to slot 0's letter", median(series.start),
                    *std::min_element(series.start.begin(), series.start.end()),
                    *std::max_element(series.start.begin(), series.start.end()));
}

const char *verdict(bool met) { return met ? "met" : "MISSED"; }

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Starts the game and a bare window with the same controls in turn on a private X server (Xvfb)\n"
        "and prints the medians of exec to the window mapped and to the first game drawn."));
    parser.addHelpOption();
    const QString here = QCoreApplication::applicationDirPath();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each program (at least 1)."),
                                        QStringLiteral("n"), QStringLiteral("301"));
    const QCommandLineOption gameOption(
        QStringLiteral("game"),
        QStringLiteral("The game's program (default: kodrevina beside this one). Given more than once, each is "
                       "measured, in the same rounds."),
        QStringLiteral("path"));
    const QCommandLineOption bareOption(QStringLiteral("bare"), QStringLiteral("The bare window's program."),
                                        QStringLiteral("path"),
                                        QDir(here).filePath(QStringLiteral("kodrevina-bare-window")));
    const QCommandLineOption dictionaryOption(
        QStringLiteral("dictionary"),
        QStringLiteral("A dictionary each game plays with (--dictionary FILE); given more than once, each game is "
                       "measured with each, in the same rounds. Default: the one it finds."),
        QStringLiteral("file"));
    const QCommandLineOption pressOption(
        QStringLiteral("press-start"),
        QStringLiteral("Send Space to each game's window 0.25 s after it is mapped, and time slot 0's first letter."));
    parser.addOptions({runsOption, gameOption, dictionaryOption, bareOption, pressOption});
    parser.process(app);

    bool number = false;
    const int runs = parser.value(runsOption).toInt(&number);
    if (!number || runs < 1) {
        std::fprintf(stderr, "kodrevina-bench-startup: --runs takes a whole number of at least 1\n");
        return 2;
    }
    QStringList games = parser.values(gameOption);
    if (games.isEmpty())
        games << QDir(here).filePath(QStringLiteral("kodrevina"));
    // The bare window first, then each game with each dictionary.
    const std::string bare = QFileInfo(parser.value(bareOption)).absoluteFilePath().toStdString();
    std::vector<Program> programs{{{bare}, bare}};
    const QStringList dictionaries = parser.values(dictionaryOption);
    for (const QString &game : games) {
        const std::string path = QFileInfo(game).absoluteFilePath().toStdString();
        if (dictionaries.isEmpty())
            programs.push_back({{path}, path});
        for (const QString &dictionary : dictionaries) {
            const std::string file = QFileInfo(dictionary).absoluteFilePath().toStdString();
            programs.push_back({{path, "--dictionary", file}, path + " --dictionary " + file});
        }
    }
    for (const Program &program : programs) {
        if (access(program.argv[0].c_str(), X_OK) != 0) {
            std::fprintf(stderr, "kodrevina-bench-startup: %s is not a program that can be run\n", program.argv[0].c_str());
            return 2;
        }
    }

    try {
        PrivateServer server;
        const std::vector<std::string> env = programEnvironment(server.display());
        std::printf("Xvfb on :%d, %d runs of each program after one unmeasured run, interleaved\n", server.display(),
                    runs);
        for (std::size_t p = 0; p < programs.size(); ++p)
            std::printf("  %s: %s\n", p == 0 ? "bare" : "game", programs[p].label.c_str());
        std::printf("\n");
        std::fflush(stdout);
        // One start of each first, not counted, so that the files are in the page cache.
        const bool pressStart = parser.isSet(pressOption);
        for (std::size_t p = 0; p < programs.size(); ++p)
            measure(server, programs[p], env, pressStart && p > 0);
        std::vector<Series> series(programs.size());
        for (int i = 0; i < runs; ++i) {
            // Each round starts with the next program, so none is always the one after another.
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const std::size_t p = (k + static_cast<std::size_t>(i)) % programs.size();
                series[p].add(measure(server, programs[p], env, pressStart && p > 0));
            }
        }

        std::printf("Medians from the exec:\n");
        for (std::size_t p = 0; p < programs.size(); ++p)
            printSeries(p == 0 ? "bare window" : "game " + programs[p].label, series[p]);
        const double bareMapped = median(series[0].mapped);
        const double bareFrame = median(series[0].frame);
        const double bareCpu = median(series[0].cpu);
        const double bareResident = median(series[0].resident);
        std::printf("\nSummary (medians of %d runs; target in brackets):\n", runs);
        for (std::size_t p = 1; p < programs.size(); ++p) {
            if (programs.size() > 2)
                std::printf("  %s\n", programs[p].label.c_str());
            const double mapped = median(series[p].mapped);
            const double ratio = mapped / bareMapped;
            const double afterMap = median(series[p].frameAfterMap);
            std::printf("  exec to mapped, game / bare window  %6.2f / %6.2f ms: %.2fx [<= %.2fx] %s\n", mapped,
                        bareMapped, ratio, targetMappedRatio, verdict(ratio <= targetMappedRatio));
            std::printf("  first game drawn after the map      %6.2f ms [<= %.0f ms] %s\n", afterMap,
                        targetFrameAfterMapMs, verdict(afterMap <= targetFrameAfterMapMs));
            const double frame = median(series[p].frame);
            const double frameRatio = frame / bareFrame;
            std::printf("  exec to frame with the first game, over the bare window's first frame  %6.2f / %6.2f ms: "
                        "%.2fx [<= %.2fx] %s\n",
                        frame, bareFrame, frameRatio, targetFrameRatio, verdict(frameRatio <= targetFrameRatio));
            const double cpu = median(series[p].cpu);
            const double cpuRatio = cpu / bareCpu;
            std::printf("  CPU time in the first 1.5 s, game / bare window  %6.1f / %6.1f ms: %.2fx [<= %.1fx] %s\n", cpu,
                        bareCpu, cpuRatio, targetCpuRatio, verdict(cpuRatio <= targetCpuRatio));
            const double overMiB = (median(series[p].resident) - bareResident) / 1024.0;
            std::printf("  resident at 1.5 s over the bare window  %+.1f MiB [<= +%.0f MiB] %s\n", overMiB,
                        targetResidentOverMiB, verdict(overMiB <= targetResidentOverMiB));
        }
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "kodrevina-bench-startup: %s\n", failure.what());
        return 1;
    }
    return 0;
}
