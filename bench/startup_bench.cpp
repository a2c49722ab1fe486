// The whole process's start-up, as the player meets it, seen from outside: the game's program
// and a bare Qt window with the same controls (kodrevina-bare-window) are started in turn on a
// private X server, and nothing is asked of the programs themselves. For each run, from the
// exec:
//   - the window mapped: the MapNotify of a top-level window, seen on the X server;
//   - the first frame: slot 0's background, RGB(0xC0, 0xC0, 0xFF), first read from the window's
//     pixels (XGetImage, polled about every millisecond once the window is mapped);
//   - Start pressed at the map: as soon as the map is seen (or --press-after ms later), the
//     window is given the input focus, as a window manager would, and Space is pressed and
//     released through the XTEST extension, as from the keyboard (XSendEvent if the server has
//     no XTEST, or with --send-event: its events are marked as sent by a client, and toolkits
//     may treat them apart);
//   - Start answered: slot 0 first read with a letter, dark pixels on its background;
//   - the words read: the dictionary file's last close, told by inotify (the file opened and
//     closed as often; only the program measured runs meanwhile), which asks nothing of the
//     program and costs it nothing. With no --dictionary, the files *.mdb in the game's folder
//     are watched.
// A press not answered within --held-after ms (1 s) is counted as held, and so is one answered
// with more than one slot showing a letter in its first frame read. A held press is nudged
// by a pointer motion over the window (--no-nudge: not), so that it shows whether a later
// event lets it through.
//
// Run: build/kodrevina-bench-startup [--runs N] [--game PATH]... [--dictionary FILE]... [--bare PATH]
//      [--press-after MS] [--held-after MS] [--no-nudge] [--send-event]
// The first --dictionary is taken for the shipped one, which the 50 ms target for a Start
// pressed at the map is for; a larger one is held to the words read + 20 ms.
// Needs Xvfb (Debian package xvfb); built with Xlib and XTEST (libx11-dev, libxtst-dev).
// Each program is also read at 1.5 s after its exec: the CPU time it has used by then (all its
// threads, the flicker of the first game included) and its resident memory.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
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
#include <sched.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr double targetMappedRatio = 1.10;
constexpr double targetAnsweredMs = 50.0;           // Start at the map, the shipped dictionary
constexpr double targetAnsweredAfterReadMs = 20.0;  // the same after the words are read, any size
constexpr double targetResidentOverMiB = 6.0;
constexpr long long sampleAtMs = 1500;
constexpr int startTimeoutMs = 15000;   // exec to the window mapped and painted
constexpr int answerTimeoutMs = 4000;   // the press to slot 0's letter
constexpr int pollEveryUs = 1000;

// Where the slots stand in the window, in pixels at 96 dpi (src/ui/game_window_controls.cpp):
// a row at (10, 20) of 240 by 21 with a border of one pixel, the slots 20 pixels apart, each
// 21 square with its own border. Read: the row's inside, and of each slot its inside less a
// pixel all round, clear of both borders.
constexpr int slotCount = 12;
constexpr int rowX = 11;
constexpr int rowY = 21;
constexpr int rowWidth = 238;
constexpr int rowHeight = 19;
constexpr int slotPitch = 20;
constexpr int slotInsideX = 1;   // from the slot's left edge within the row's inside
constexpr int slotInsideSize = 17;
constexpr int slotInsideY = 1;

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

// The environment the programs run in: ours, on the private display and the xcb platform,
// without logging rules or a message pattern of ours (nothing is read from the programs).
std::vector<std::string> programEnvironment(int display)
{
    const std::map<std::string, std::string> set = {
        {"DISPLAY", ":" + std::to_string(display)},
        {"QT_QPA_PLATFORM", "xcb"},
    };
    const std::vector<std::string> dropped = {"QT_LOGGING_RULES", "QT_MESSAGE_PATTERN"};
    std::vector<std::string> env;
    for (const std::string &entry : currentEnvironment()) {
        const std::string name = entry.substr(0, entry.find('='));
        if (!set.count(name) && std::find(dropped.begin(), dropped.end(), name) == dropped.end())
            env.push_back(entry);
    }
    for (const auto &[name, value] : set)
        env.push_back(name + "=" + value);
    return env;
}

// What the slots show in one reading of the window's pixels.
struct SlotsSeen {
    bool painted = false;  // slot 0 shows its background
    std::array<bool, slotCount> letter{};
    int letters() const { return static_cast<int>(std::count(letter.begin(), letter.end(), true)); }
};

// A private X server on a free display, and our connection to it watching the top-level
// windows being mapped, reading their pixels and pressing their keys.
class PrivateServer {
public:
    // sendEvent: keys sent to the window (XSendEvent) even where the server has XTEST.
    explicit PrivateServer(bool sendEvent)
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
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        xtest_ = !sendEvent && XTestQueryExtension(x_, &event, &error, &major, &minor);
        space_ = XKeysymToKeycode(x_, XK_space);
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
    bool usesXtest() const { return xtest_; }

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

    // A press and release of Space in the window, as the player's: the focus is given to the
    // window first (there is no window manager to give it), then the key goes through XTEST
    // as from the keyboard, or, without XTEST, is sent to the window.
    void pressSpace(Window window)
    {
        XSetInputFocus(x_, window, RevertToPointerRoot, CurrentTime);
        if (xtest_) {
            XTestFakeKeyEvent(x_, space_, True, CurrentTime);
            XTestFakeKeyEvent(x_, space_, False, CurrentTime);
        } else {
            XKeyEvent key{};
            key.display = x_;
            key.window = window;
            key.root = DefaultRootWindow(x_);
            key.subwindow = None;
            key.time = CurrentTime;
            key.same_screen = True;
            key.keycode = space_;
            key.type = KeyPress;
            XSendEvent(x_, window, True, KeyPressMask, reinterpret_cast<XEvent *>(&key));
            key.type = KeyRelease;
            XSendEvent(x_, window, True, KeyReleaseMask, reinterpret_cast<XEvent *>(&key));
        }
        XFlush(x_);
    }

    // The pointer moved over the window (by XTEST, or warped without it): an event that
    // asks nothing of the game.
    void nudge(Window window, int step)
    {
        const int x = 200 + 10 * (step % 8);
        const int y = 150;
        if (xtest_) {
            int rootX = 0;
            int rootY = 0;
            Window child = None;
            XTranslateCoordinates(x_, window, DefaultRootWindow(x_), x, y, &rootX, &rootY, &child);
            XTestFakeMotionEvent(x_, DefaultScreen(x_), rootX, rootY, CurrentTime);
        } else {
            XWarpPointer(x_, None, window, 0, 0, 0, 0, x, y);
        }
        XFlush(x_);
    }

    // The slot row as it is on the screen now; nothing painted when the window is gone.
    SlotsSeen readSlots(Window window)
    {
        SlotsSeen seen;
        // A window going away between the map and this read would end the bench on
        // XGetImage's BadMatch; the error is taken here instead.
        XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        XImage *image = XGetImage(x_, window, rowX, rowY, rowWidth, rowHeight, AllPlanes, ZPixmap);
        XSetErrorHandler(previous);
        if (!image)
            return seen;
        for (int slot = 0; slot < slotCount; ++slot) {
            int background = 0;
            int dark = 0;
            const int left = slot * slotPitch + slotInsideX;
            for (int y = slotInsideY; y < slotInsideY + slotInsideSize; ++y) {
                for (int x = left; x < left + slotInsideSize && x < rowWidth; ++x) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    const int r = static_cast<int>((pixel >> 16) & 0xff);
                    const int g = static_cast<int>((pixel >> 8) & 0xff);
                    const int b = static_cast<int>(pixel & 0xff);
                    if (std::abs(r - 0xC0) <= 8 && std::abs(g - 0xC0) <= 8 && b >= 0xF0)
                        ++background;
                    else if (std::max({r, g, b}) < 0x80)
                        ++dark;
                }
            }
            // Most of the inside is the background; a letter is a few dark pixels on it (an
            // unpainted window may read black throughout).
            const bool onBackground = background * 2 >= slotInsideSize * slotInsideSize;
            if (slot == 0)
                seen.painted = onBackground;
            seen.letter[static_cast<std::size_t>(slot)] = onBackground && dark >= 4;
        }
        XDestroyImage(image);
        return seen;
    }

    // Drops what is left of a finished run, the focus back as it was.
    void settle()
    {
        XSetInputFocus(x_, PointerRoot, RevertToPointerRoot, CurrentTime);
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
    bool xtest_ = false;
    KeyCode space_ = 0;
};

// A program and its arguments; for a game, the dictionary it reads: a file, or a folder
// whose files *.mdb are watched.
struct Program {
    std::vector<std::string> argv;
    std::string label;
    std::string dictionary;
    bool isGame = false;
};

// The dictionary's opens and closes, by anyone: the first open, and the last time none was
// left open.
class ReadWatch {
public:
    explicit ReadWatch(const std::string &path)
    {
        if (path.empty())
            return;
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0)
            throw Failure("inotify: " + errorText(errno));
        struct stat info {};
        folder_ = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        if (inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE) < 0)
            throw Failure("inotify cannot watch " + path + ": " + errorText(errno));
    }
    ~ReadWatch()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    ReadWatch(const ReadWatch &) = delete;
    ReadWatch &operator=(const ReadWatch &) = delete;

    // Takes what has come in, as of now.
    void take(long long now)
    {
        if (fd_ < 0)
            return;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (folder_) {
                    const std::string name = event->len ? event->name : "";
                    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".mdb") != 0)
                        continue;
                }
                if (event->mask & IN_OPEN) {
                    ++open_;
                    if (!firstOpen)
                        firstOpen = now;
                } else if ((event->mask & IN_CLOSE) && open_ > 0 && --open_ == 0) {
                    lastClose = now;
                }
            }
        }
    }
    bool isOpen() const { return open_ > 0; }
    int fd() const { return fd_; }

    std::optional<long long> firstOpen;
    std::optional<long long> lastClose;

private:
    int fd_ = -1;
    bool folder_ = false;
    int open_ = 0;
};

// One start; times in milliseconds from the exec, -1 when not seen.
struct Run {
    double mappedMs = -1;
    double frameMs = -1;      // slot 0's background first read
    double pressedMs = -1;
    double answeredMs = -1;   // slot 0's first letter read
    double readOpenMs = -1;   // the dictionary first opened
    double readClosedMs = -1; // then none left open
    double nudgedMs = -1;
    int lettersAtAnswer = 0;
    bool held = false;
    double cpuMs = 0;       // user and system time of all threads, at sampleAtMs
    double residentKiB = 0; // at sampleAtMs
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
    const auto ms = [](const timeval &time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

struct Settings {
    long long pressAfterMs = 0;
    long long heldAfterMs = 1000;
    bool nudge = true;
};

Run measure(PrivateServer &server, const Program &program, const std::vector<std::string> &env,
            const Settings &settings)
{
    Pipe errors;
    server.settle();
    ReadWatch reading(program.isGame ? program.dictionary : std::string());
    const long long start = monotonicNanoseconds();
    const pid_t pid = spawn(program.argv, env, errors.write);
    errors.closeWrite();
    const auto at = [](long long ms) { return ms * 1000000LL; };

    std::optional<long long> mappedAt, frameAt, pressedAt, answeredAt, nudgedAt;
    Window window = None;
    int lettersAtAnswer = 0;
    int nudges = 0;
    std::string others;
    bool reaped = false;
    bool errorsOpen = true;
    auto failRun = [&](const std::string &why) {
        if (!reaped)
            stop(pid);
        throw Failure(program.label + ": " + why + (others.empty() ? std::string() : "; it wrote:\n" + others));
    };
    // Watching ends with the press answered (or given up) and the words' reading seen out.
    const auto readingSeen = [&] {
        return !program.isGame || (reading.lastClose && !reading.isOpen()) || (answeredAt && !reading.firstOpen);
    };
    for (;;) {
        const long long now = monotonicNanoseconds();
        if (const Window mapped = server.takeMapped(); mapped != None && !mappedAt) {
            mappedAt = now;
            window = mapped;
        }
        if (mappedAt && !pressedAt && now >= *mappedAt + at(settings.pressAfterMs)) {
            server.pressSpace(window);
            pressedAt = monotonicNanoseconds();
        }
        reading.take(now);
        if (mappedAt && (!frameAt || (program.isGame && !answeredAt))) {
            const SlotsSeen seen = server.readSlots(window);
            const long long readAt = monotonicNanoseconds();
            if (seen.painted && !frameAt)
                frameAt = readAt;
            if (pressedAt && seen.letter[0] && !answeredAt) {
                answeredAt = readAt;
                lettersAtAnswer = seen.letters();
            }
        }
        const bool answerDone = !program.isGame || answeredAt || (pressedAt && now >= *pressedAt + at(answerTimeoutMs));
        if (frameAt && answerDone && (readingSeen() || now >= start + at(sampleAtMs)))
            break;
        if (now >= start + at(startTimeoutMs) && !frameAt)
            failRun(!mappedAt ? "no window was mapped" : "slot 0 was never seen painted");
        // A press held: a later event, the pointer over the window, every half second.
        if (program.isGame && settings.nudge && pressedAt && !answeredAt
            && now >= *pressedAt + at(settings.heldAfterMs) + at(500) * nudges) {
            server.nudge(window, nudges++);
            if (!nudgedAt)
                nudgedAt = monotonicNanoseconds();
        }

        // Its standard error, kept to tell a failure.
        pollfd wait{errors.read, POLLIN, 0};
        if (errorsOpen && poll(&wait, 1, 0) > 0) {
            char buffer[4096];
            const ssize_t got = read(errors.read, buffer, sizeof buffer);
            if (got == 0 || (got < 0 && errno != EINTR)) {
                if (!frameAt)
                    failRun(endedHow(pid, reaped));
                errorsOpen = false;
            } else if (got > 0 && others.size() < 65536) {
                others.append(buffer, static_cast<std::size_t>(got));
            }
        }
        // Before the map, the X connection says when; after it, the pixels are read again.
        pollfd wake[2] = {{server.fd(), POLLIN, 0}, {reading.fd(), POLLIN, 0}};
        if (!mappedAt)
            poll(wake, 2, pollEveryUs / 1000);
        else
            usleep(pollEveryUs);
    }
    const long long sampleAt = start + at(sampleAtMs);
    for (long long now = monotonicNanoseconds(); now < sampleAt; now = monotonicNanoseconds())
        usleep(static_cast<useconds_t>(std::min<long long>((sampleAt - now) / 1000, 100000)));
    Run run;
    run.residentKiB = residentOf(pid);
    run.cpuMs = stopForCpuMs(pid);

    auto ms = [start](const std::optional<long long> &when) {
        return when ? static_cast<double>(*when - start) / 1e6 : -1.0;
    };
    run.mappedMs = ms(mappedAt);
    run.frameMs = ms(frameAt);
    run.pressedMs = ms(pressedAt);
    run.answeredMs = ms(answeredAt);
    reading.take(monotonicNanoseconds());
    run.readOpenMs = ms(reading.firstOpen);
    run.readClosedMs = reading.isOpen() ? -1.0 : ms(reading.lastClose);
    run.nudgedMs = ms(nudgedAt);
    run.lettersAtAnswer = lettersAtAnswer;
    run.held = program.isGame
               && (!answeredAt || *answeredAt - *pressedAt > at(settings.heldAfterMs) || lettersAtAnswer > 1);
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    std::vector<double> mapped, frame, frameAfterMap, cpu, resident;
    std::vector<double> answered;          // press to slot 0's letter, the presses answered
    std::vector<double> answeredAfterRead; // slot 0's letter after the later of the press and the read
    std::vector<double> readClosed, readAfterMap;
    int presses = 0;
    int held = 0;
    int neverAnswered = 0;
    int answeredAfterNudge = 0;
    int severalAtOnce = 0;

    void add(const Run &run)
    {
        mapped.push_back(run.mappedMs);
        frame.push_back(run.frameMs);
        frameAfterMap.push_back(run.frameMs - run.mappedMs);
        cpu.push_back(run.cpuMs);
        resident.push_back(run.residentKiB);
        if (run.readClosedMs >= 0) {
            readClosed.push_back(run.readClosedMs);
            readAfterMap.push_back(run.readClosedMs - run.mappedMs);
        }
        if (run.pressedMs < 0)
            return;
        ++presses;
        held += run.held;
        severalAtOnce += run.lettersAtAnswer > 1;
        if (run.answeredMs < 0) {
            ++neverAnswered;
            return;
        }
        answered.push_back(run.answeredMs - run.pressedMs);
        if (run.nudgedMs >= 0 && run.answeredMs >= run.nudgedMs)
            ++answeredAfterNudge;
        if (run.readClosedMs >= 0)
            answeredAfterRead.push_back(run.answeredMs - std::max(run.pressedMs, run.readClosedMs));
    }
};

void printRange(const char *what, const std::vector<double> &values, const char *unit = "ms")
{
    if (values.empty()) {
        std::printf("  %-34s %8s\n", what, "not seen");
        return;
    }
    std::printf("  %-34s %8.2f %s   (min %.2f, max %.2f)\n", what, median(values), unit,
                *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()));
}

void printSeries(const std::string &name, const Series &series, bool isGame)
{
    std::printf("%s\n", name.c_str());
    printRange("exec to the window mapped", series.mapped);
    printRange("exec to the first frame", series.frame);
    printRange("first frame after the map", series.frameAfterMap);
    if (isGame) {
        printRange("exec to the words read", series.readClosed);
        printRange("words read after the map", series.readAfterMap);
        printRange("Start to slot 0's letter", series.answered);
        printRange("slot 0's letter after the read", series.answeredAfterRead);
        std::printf("  %-34s %d of %d (never answered %d, answered after a later event %d, several slots at once %d)\n",
                    "presses held", series.held, series.presses, series.neverAnswered, series.answeredAfterNudge,
                    series.severalAtOnce);
    }
    std::printf("  %-34s %8.1f ms\n", "CPU time in the first 1.5 s", median(series.cpu));
    std::printf("  %-34s %8.2f MiB\n", "resident at 1.5 s", median(series.resident) / 1024.0);
}

const char *verdict(bool met) { return met ? "met" : "MISSED"; }

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Starts the game and a bare window with the same controls in turn on a private X server (Xvfb),\n"
        "presses Start (Space) at the map and reads slot 0 from the window's pixels; prints the medians\n"
        "of exec to the window mapped, the press to slot 0's first letter and the presses held."));
    parser.addHelpOption();
    const QString here = QCoreApplication::applicationDirPath();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each program (at least 1)."),
                                        QStringLiteral("n"), QStringLiteral("31"));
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
        QStringLiteral("press-after"),
        QStringLiteral("Press Space this many milliseconds after the window is mapped (default 0: at the map)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption heldOption(
        QStringLiteral("held-after"),
        QStringLiteral("A press not answered within this many milliseconds is counted as held (default 1000)."),
        QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption noNudgeOption(
        QStringLiteral("no-nudge"), QStringLiteral("Leave a held press alone (default: move the pointer over the "
                                                   "window every 0.5 s once it is held)."));
    const QCommandLineOption sendEventOption(
        QStringLiteral("send-event"),
        QStringLiteral("Send the keys to the window (XSendEvent, marked as sent by a client), and move the pointer "
                       "by warping it, instead of through XTEST."));
    parser.addOptions({runsOption, gameOption, dictionaryOption, bareOption, pressOption, heldOption, noNudgeOption,
                       sendEventOption});
    parser.process(app);

    const auto whole = [&parser](const QCommandLineOption &option, int least, long long &into) {
        bool number = false;
        into = parser.value(option).toLongLong(&number);
        if (number && into >= least)
            return true;
        std::fprintf(stderr, "kodrevina-bench-startup: --%s takes a whole number of at least %d\n",
                     qPrintable(option.names().constFirst()), least);
        return false;
    };
    long long runs = 0;
    Settings settings;
    if (!whole(runsOption, 1, runs) || !whole(pressOption, 0, settings.pressAfterMs)
        || !whole(heldOption, 1, settings.heldAfterMs))
        return 2;
    settings.nudge = !parser.isSet(noNudgeOption);
    QStringList games = parser.values(gameOption);
    if (games.isEmpty())
        games << QDir(here).filePath(QStringLiteral("kodrevina"));
    // The bare window first, then each game with each dictionary.
    const std::string bare = QFileInfo(parser.value(bareOption)).absoluteFilePath().toStdString();
    std::vector<Program> programs{{{bare}, bare, {}, false}};
    const QStringList dictionaries = parser.values(dictionaryOption);
    for (const QString &game : games) {
        const std::string path = QFileInfo(game).absoluteFilePath().toStdString();
        if (dictionaries.isEmpty())
            programs.push_back({{path}, path, QFileInfo(game).absolutePath().toStdString(), true});
        for (const QString &dictionary : dictionaries) {
            const QFileInfo info(dictionary);
            const std::string file = info.absoluteFilePath().toStdString();
            const std::string real = info.canonicalFilePath().toStdString();
            programs.push_back({{path, "--dictionary", file}, path + " --dictionary " + file, real.empty() ? file : real, true});
        }
    }
    for (const Program &program : programs) {
        if (access(program.argv[0].c_str(), X_OK) != 0) {
            std::fprintf(stderr, "kodrevina-bench-startup: %s is not a program that can be run\n", program.argv[0].c_str());
            return 2;
        }
    }

    try {
        PrivateServer server(parser.isSet(sendEventOption));
        const std::vector<std::string> env = programEnvironment(server.display());
        cpu_set_t cpus;
        const int cpuCount = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : -1;
        std::printf("Xvfb on :%d, %lld runs of each program after one unmeasured run, interleaved, on %d CPUs\n",
                    server.display(), runs, cpuCount);
        std::printf("Space %s, %lld ms after the map; a press held: not answered within %lld ms%s\n",
                    server.usesXtest()                 ? "by XTEST"
                    : parser.isSet(sendEventOption) ? "by XSendEvent"
                                                    : "by XSendEvent (the server has no XTEST)", settings.pressAfterMs,
                    settings.heldAfterMs, settings.nudge ? ", then the pointer moved over the window" : "");
        for (std::size_t p = 0; p < programs.size(); ++p)
            std::printf("  %s: %s\n", p == 0 ? "bare" : "game", programs[p].label.c_str());
        std::printf("\n");
        std::fflush(stdout);
        // One start of each first, not counted, so that the files are in the page cache.
        for (const Program &program : programs)
            measure(server, program, env, settings);
        std::vector<Series> series(programs.size());
        for (long long i = 0; i < runs; ++i) {
            // Each round starts with the next program, so none is always the one after another.
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const std::size_t p = (k + static_cast<std::size_t>(i)) % programs.size();
                series[p].add(measure(server, programs[p], env, settings));
            }
        }

        std::printf("Medians from the exec:\n");
        for (std::size_t p = 0; p < programs.size(); ++p)
            printSeries(p == 0 ? "bare window" : "game " + programs[p].label, series[p], programs[p].isGame);
        const double bareMapped = median(series[0].mapped);
        const double bareFrame = median(series[0].frame);
        const double bareCpu = median(series[0].cpu);
        const double bareResident = median(series[0].resident);
        std::printf("\nSummary (medians of %lld runs; target in brackets):\n", runs);
        for (std::size_t p = 1; p < programs.size(); ++p) {
            const Series &game = series[p];
            if (programs.size() > 2)
                std::printf("  %s\n", programs[p].label.c_str());
            const double mapped = median(game.mapped);
            const double ratio = mapped / bareMapped;
            std::printf("  exec to mapped, game / bare window  %6.2f / %6.2f ms: %.2fx [<= %.2fx] %s\n", mapped,
                        bareMapped, ratio, targetMappedRatio, verdict(ratio <= targetMappedRatio));
            const double frame = median(game.frame);
            std::printf("  exec to the first frame, game / bare window  %6.2f / %6.2f ms: %.2fx\n", frame, bareFrame,
                        frame / bareFrame);
            if (game.answered.empty()) {
                std::printf("  Start to slot 0's letter  never answered [<= %.0f ms] MISSED\n", targetAnsweredMs);
            } else {
                // The first dictionary is taken for the shipped one; a larger file's target is
                // the next line's, from the words read.
                const double answered = median(game.answered);
                if (p == 1)
                    std::printf("  Start to slot 0's letter  %.2f ms [<= %.0f ms, at the shipped size] %s\n", answered,
                                targetAnsweredMs, verdict(answered <= targetAnsweredMs));
                else
                    std::printf("  Start to slot 0's letter  %.2f ms\n", answered);
            }
            if (!game.answeredAfterRead.empty()) {
                const double afterRead = median(game.answeredAfterRead);
                std::printf("  slot 0's letter after the words read (and the press)  %.2f ms [<= %.0f ms] %s\n",
                            afterRead, targetAnsweredAfterReadMs, verdict(afterRead <= targetAnsweredAfterReadMs));
            }
            std::printf("  presses held  %d of %d [0] %s\n", game.held, game.presses, verdict(game.held == 0));
            const double cpu = median(game.cpu);
            std::printf("  CPU time in the first 1.5 s, game / bare window  %6.1f / %6.1f ms: %.2fx\n", cpu, bareCpu,
                        cpu / bareCpu);
            const double overMiB = (median(game.resident) - bareResident) / 1024.0;
            std::printf("  resident at 1.5 s over the bare window  %+.1f MiB [<= +%.0f MiB] %s\n", overMiB,
                        targetResidentOverMiB, verdict(overMiB <= targetResidentOverMiB));
        }
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "kodrevina-bench-startup: %s\n", failure.what());
        return 1;
    }
    return 0;
}
