// Measures the program against two floors from outside, on a private Xvfb: a window of the main
// window's kinds of widget in plain Qt ("same kinds") and a bare window of loose buttons. Start to the
// first frame the X server sees painted (the DAMAGE extension), CPU and peak memory up to then
// (wait4), and the CPU a stretch of animation costs (the threads' scheduler time), the three taking
// turns. "emblem": the main window alone, its emblem changing every 250 ms. "About open": after a
// click on Help, the emblem and the About window's blink every 200 ms; the floors' counterpart is a
// second window of the same size with one label recoloured as often.
// With --wine the three are Windows builds started through Wine, start-up only (see usage()).

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

using Clock = std::chrono::steady_clock;

// Run before a failure ends the harness: a persistent Wine server would outlive it otherwise.
void (*onFailure)() = nullptr;

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "qel-bench: %s\n", what.c_str());
    if (onFailure)
        onFailure();
    std::exit(1);
}

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Time on a CPU of every thread of a process so far, in milliseconds; exact to the nanosecond where
// /proc/<pid>/stat counts in 10 ms ticks.
double cpuMilliseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return 0;
    double total = 0;
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long nanoseconds = 0;
        if (stat >> nanoseconds)
            total += nanoseconds / 1e6;
    }
    closedir(dir);
    return total;
}

class Display
{
public:
    Display()
    {
        int fds[2];
        if (pipe(fds) != 0)
            fail("pipe");
        server = fork();
        if (server == 0) {
            dup2(fds[1], 3);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                   static_cast<char *>(nullptr));
            std::perror("Xvfb");
            _exit(127);
        }
        close(fds[1]);
        char number[32] = {};
        ssize_t got = 0;
        while (got < 31) {
            const ssize_t n = read(fds[0], number + got, sizeof number - 1 - got);
            if (n <= 0 || std::memchr(number, '\n', got + n))
                break;
            got += n;
        }
        close(fds[0]);
        if (got == 0 && !std::isdigit(static_cast<unsigned char>(number[0])))
            fail("Xvfb did not start (install the xvfb package)");
        name = ":" + std::to_string(std::atoi(number));
        connection = xcb_connect(name.c_str(), nullptr);
        if (xcb_connection_has_error(connection))
            fail("cannot connect to Xvfb on " + name);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        root = screen->root;
        screenWidth = screen->width_in_pixels;
        screenHeight = screen->height_in_pixels;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("Xvfb has no DAMAGE extension");
        damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }

    ~Display()
    {
        xcb_disconnect(connection);
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }

    // From now on only windows created after this call count.
    void expectNewWindows() { fresh.clear(); }

    // Waits for the next new top-level window to be painted for the first time and returns its id.
    xcb_window_t waitForFirstPaint(Clock::time_point deadline)
    {
        for (;;) {
            xcb_generic_event_t *event = xcb_poll_for_event(connection);
            if (!event) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0)
                    fail("no window was painted in time");
                pollfd fd {xcb_get_file_descriptor(connection), POLLIN, 0};
                poll(&fd, 1, int(left.count()));
                if (xcb_connection_has_error(connection))
                    fail("lost the connection to Xvfb");
                continue;
            }
            const int type = event->response_type & 0x7f;
            xcb_window_t painted = XCB_NONE;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (created->parent == root) {
                    fresh.insert(created->window);
                    // Reported once, when the window's contents first change.
                    xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(connection);
                }
            } else if (type == damageEvent) {
                const xcb_window_t window = reinterpret_cast<xcb_damage_notify_event_t *>(event)->drawable;
                if (fresh.count(window))
                    painted = window;
            }
            free(event);
            if (painted != XCB_NONE)
                return painted;
        }
    }

    void pointAt(int x, int y)
    {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(x), int16_t(y), 0);
        xcb_flush(connection);
    }

    void click(xcb_window_t window, int x, int y)
    {
        auto *place = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root, int16_t(x), int16_t(y)), nullptr);
        if (!place)
            fail("the window to click is gone");
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, place->dst_x, place->dst_y, 0);
        xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        free(place);
        parkPointer();
    }

    // Out of every window, so that no hover effect runs in either program.
    void parkPointer() { pointAt(0, 0); }

    // Over the lower half of the main window, which both programs centre on the screen: where the
    // pointer rests while the prophecy is read. The program updates the emblem's cursor then.
    void pointIntoMainWindow() { pointAt((screenWidth - 312) / 2 + 156, (screenHeight - 312) / 2 + 240); }

    std::string name;
    pid_t server = -1;

private:
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_NONE;
    int screenWidth = 0;
    int screenHeight = 0;
    int damageEvent = 0;
    std::set<xcb_window_t> fresh; // created since the program was started
};

struct Program
{
    std::string path;
    bool about; // the floors open their second window themselves; the program needs a click on Help
};

// Runs a command and waits for it, its output left alone.
void run(std::vector<const char *> command)
{
    command.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], const_cast<char **>(command.data()));
        std::perror(command[0]);
        _exit(127);
    }
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
}

// Programs started as "wine PATH" in the prefix $WINEPREFIX.
bool underWine = false;

void stopWineServer()
{
    run({"wineserver", "-k"});
    run({"wineserver", "-w"});
}

// Wine's own processes of the prefix (wineserver, explorer.exe, services.exe and the like), found by
// the WINEPREFIX they were started with, and their CPU so far: they work for the program while it
// starts, outside its process.
std::map<pid_t, double> wineHelpers(const std::vector<pid_t> &except)
{
    const std::string mark = std::string("WINEPREFIX=") + std::getenv("WINEPREFIX");
    std::map<pid_t, double> helpers;
    DIR *dir = opendir("/proc");
    if (!dir)
        return helpers;
    while (dirent *entry = readdir(dir)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0 || std::find(except.begin(), except.end(), pid) != except.end())
            continue;
        std::ifstream file("/proc/" + std::to_string(pid) + "/environ");
        std::string variable;
        while (std::getline(file, variable, '\0')) {
            if (variable == mark) {
                helpers[pid] = cpuMilliseconds(pid);
                break;
            }
        }
    }
    closedir(dir);
    return helpers;
}

// A desktop session's runtime folder, with no session bus in it: without the folder Qt makes one in
// /tmp, and without a bus address libdbus starts a bus daemon of its own, at a varying cost.
std::string runtimeFolder;

pid_t start(Display &display, const std::string &path, bool secondWindow)
{
    display.expectNewWindows();
    display.parkPointer();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + runtimeFolder + "/bus").c_str(), 1);
        setenv("DISPLAY", display.name.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        if (underWine)
            execlp("wine", "wine", path.c_str(), static_cast<char *>(nullptr));
        else if (secondWindow)
            execl(path.c_str(), path.c_str(), "--about", static_cast<char *>(nullptr));
        else
            execl(path.c_str(), path.c_str(), static_cast<char *>(nullptr));
        std::perror(path.c_str());
        _exit(127);
    }
    return pid;
}

rusage stop(pid_t pid)
{
    kill(pid, SIGKILL);
    rusage usage {};
    int status = 0;
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    return usage;
}

double cpuOf(const rusage &usage)
{
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3
        + usage.ru_stime.tv_usec / 1e3;
}

// Figure -> one value per round, and the figures in the order they were first measured.
struct Samples
{
    std::map<std::string, std::vector<double>> values;
    std::vector<std::string> order;

    void add(const std::string &figure, double value)
    {
        if (!values.count(figure))
            order.push_back(figure);
        values[figure].push_back(value);
    }
};

void startUp(Display &display, const Program &program, Samples &samples)
{
    // Wine's processes found before the clock starts; a warm start makes no new ones.
    const std::map<pid_t, double> helpers
        = underWine ? wineHelpers({getpid(), display.server}) : std::map<pid_t, double>();
    const auto begin = Clock::now();
    const pid_t pid = start(display, program.path, false);
    display.waitForFirstPaint(begin + std::chrono::seconds(30));
    const auto painted = Clock::now();
    double helperCpu = 0;
    for (const auto &[helper, before] : helpers)
        helperCpu += std::max(0.0, cpuMilliseconds(helper) - before);
    const rusage usage = stop(pid);
    samples.add("start to first frame, ms", milliseconds(painted - begin));
    samples.add("CPU to first frame, ms", cpuOf(usage));
    if (underWine)
        samples.add("Wine helpers' CPU to first frame, ms", helperCpu);
    samples.add("peak RSS to first frame, MiB", usage.ru_maxrss / 1024.0);
}

// The Wine server and its services stopped before the start: Wine's start-up counts as well.
void coldStartUp(Display &display, const Program &program, Samples &samples)
{
    stopWineServer();
    const auto begin = Clock::now();
    const pid_t pid = start(display, program.path, false);
    display.waitForFirstPaint(begin + std::chrono::seconds(60));
    const auto painted = Clock::now();
    stop(pid);
    samples.add("cold Wine: start to first frame, ms", milliseconds(painted - begin));
}

void animation(Display &display, const Program &program, bool secondWindow, int seconds, Samples &samples)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    const pid_t pid = start(display, program.path, secondWindow && program.about);
    const xcb_window_t mainWindow = display.waitForFirstPaint(deadline);
    if (secondWindow) {
        if (!program.about)
            display.click(mainWindow, 249, 150); // the Help button
        display.waitForFirstPaint(deadline);
    }
    display.pointIntoMainWindow();
    // Past the start-up: what is left is the animation.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double cpu = cpuMilliseconds(pid);
    const double server = cpuMilliseconds(display.server);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double perMinute = 60.0 / seconds;
    const std::string what = secondWindow ? "About open" : "emblem";
    samples.add(what + ": CPU per minute, ms", (cpuMilliseconds(pid) - cpu) * perMinute);
    samples.add(what + ": X server CPU per minute, ms", (cpuMilliseconds(display.server) - server) * perMinute);
    const rusage usage = stop(pid);
    samples.add(what + ": peak RSS, MiB", usage.ru_maxrss / 1024.0);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void usage()
{
    std::puts("usage: qel-bench [--seconds N] [--rounds N] [--start-rounds N] [--program PATH] [--kinds PATH]\n"
              "                 [--bare PATH] [--wine] [--cold-rounds N]\n"
              "  --seconds N       length of each animation measurement (default 60)\n"
              "  --rounds N        animation rounds per program (default 3)\n"
              "  --start-rounds N  start-up rounds per program (default 10)\n"
              "  --wine            start the three, Windows builds given by path, as \"wine PATH\" in $WINEPREFIX,\n"
              "                    with the Wine server kept running (warm starts); start-up only\n"
              "  --cold-rounds N   with --wine, start-up rounds each after the Wine server is stopped (default 0)");
}

} // namespace

int main(int argc, char *argv[])
{
    int seconds = 60;
    int rounds = 3;
    int startRounds = 10;
    int coldRounds = 0;
    int pathsGiven = 0;
    Program program {QEL_PROGRAM, false};
    Program kinds {QEL_KINDS, true};
    Program bare {QEL_BARE, true};
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "--help" || option == "-h") {
            usage();
            return 0;
        }
        if (option == "--wine") {
            underWine = true;
            continue;
        }
        if (!value) {
            usage();
            return 2;
        }
        if (option == "--seconds")
            seconds = std::atoi(value);
        else if (option == "--rounds")
            rounds = std::atoi(value);
        else if (option == "--start-rounds")
            startRounds = std::atoi(value);
        else if (option == "--cold-rounds")
            coldRounds = std::atoi(value);
        else if (option == "--program") {
            program.path = value;
            ++pathsGiven;
        } else if (option == "--kinds") {
            kinds.path = value;
            ++pathsGiven;
        } else if (option == "--bare") {
            bare.path = value;
            ++pathsGiven;
        } else {
            usage();
            return 2;
        }
        ++i;
    }
    if (seconds < 1 || rounds < 1 || startRounds < 1 || coldRounds < 0 || (coldRounds > 0 && !underWine)) {
        usage();
        return 2;
    }
    // The built-in paths are this build's Linux programs; the server to stop must be named.
    if (underWine && pathsGiven < 3)
        fail("--wine needs --program, --kinds and --bare: the Windows builds");
    if (underWine && !std::getenv("WINEPREFIX"))
        fail("--wine needs WINEPREFIX: the Wine prefix to start the programs in");

    char folder[] = "/tmp/qel-bench-XXXXXX";
    if (!mkdtemp(folder))
        fail("cannot make a runtime folder");
    runtimeFolder = folder;
    Display display;
    if (underWine) {
        // A server of this prefix left from before may serve another display; this one stays up
        // between the programs, as it does for a user's second start.
        setenv("DISPLAY", display.name.c_str(), 1);
        stopWineServer();
        run({"wineserver", "-p"});
        onFailure = stopWineServer;
        std::printf("Xvfb %s, under Wine; %d warm and %d cold start-up rounds, program, same kinds and bare by "
                    "turns\n",
                    display.name.c_str(), startRounds, coldRounds);
    } else {
        std::printf("Xvfb %s; %d start-up rounds, %d animation rounds of %d s, program, same kinds and bare by turns\n",
                    display.name.c_str(), startRounds, rounds, seconds);
    }
    std::fflush(stdout);
    constexpr int count = 3;
    Samples samples[count];
    const Program *programs[count] = {&program, &kinds, &bare};
    // One start of each before counting: the first start of all warms the disk cache for all.
    for (const Program *p : programs) {
        Samples ignored;
        startUp(display, *p, ignored);
    }
    for (int round = 0; round < startRounds; ++round) {
        for (int k = 0; k < count; ++k) {
            const int which = (round + k) % count; // who goes first rotates
            startUp(display, *programs[which], samples[which]);
        }
    }
    // Under Wine the animation's CPU is shared with the Wine server and explorer.exe: not measured.
    for (bool secondWindow : {false, true}) {
        for (int round = 0; round < (underWine ? 0 : rounds); ++round) {
            for (int k = 0; k < count; ++k) {
                const int which = (round + k) % count;
                animation(display, *programs[which], secondWindow, seconds, samples[which]);
            }
        }
    }

    for (int round = 0; round < coldRounds; ++round) {
        for (int k = 0; k < count; ++k) {
            const int which = (round + k) % count;
            coldStartUp(display, *programs[which], samples[which]);
        }
    }
    if (underWine) {
        onFailure = nullptr;
        stopWineServer();
    }

    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("\n%-40s %8s %8s %8s %16s %13s %15s\n", "median", "program", "kinds", "bare", "program/kinds",
                "kinds/bare", "program/bare");
    for (const std::string &figure : samples[0].order) {
        const double mine = median(samples[0].values[figure]);
        const double same = median(samples[1].values[figure]);
        const double floor = median(samples[2].values[figure]);
        std::printf("%-40s %8.1f %8.1f %8.1f %15.2fx %12.2fx %14.2fx\n", figure.c_str(), mine, same, floor,
                    ratio(mine, same), ratio(same, floor), ratio(mine, floor));
    }
    rmdir(folder);
    return 0;
}
