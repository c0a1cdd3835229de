// The CPU use of the real tool while the picker is armed and the pointer
// stands still, on the X display in $DISPLAY:
//
//   tintwell-armed-cpu <tintwell executable> [seconds]   (default 10)
//
// Starts the tool, arms the picker with a click on its check box (xdotool),
// parks the pointer over the title bar, checks that the swatch took the
// colour there (so the picker really ticks), then reads the CPU time of all
// the tool's threads (/proc/<pid>/task/*/schedstat) over the given seconds.
// Prints
//
//   cpu_percent=<float> cpu_ms=<float> seconds=<int>
//
// where the percentage is of one core. Then, with the tool at rest, the time
// from a move of the pointer (through XTest, as a mouse moves it) to the
// swatch showing the colour under it, over 21 moves between two spots of the
// window a rest apart:
//
//   wake_median_ms=<float> wake_max_ms=<float> moves=<int>
//
// Then the same over the same seconds
// for the floor of any such readout on this machine: a bare window of the
// same toolkit, the same size, with one 50 ms timer that does nothing (this
// program itself, started with --floor):
//
//   floor_percent=<float>
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "tools/xclient.h"

// X11 last: its macros would spoil the Qt headers.
#include <X11/extensions/XTest.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* Title = "Tintwell v7";
// Window points: the picker's check box, a spot on the title bar, the swatch.
constexpr int CheckX = 41, CheckY = 648;
constexpr int ParkX = 150, ParkY = 20;
constexpr int SwatchX = 40, SwatchY = 675;
// A spot of the comparison panel, the other colour the pointer moves to.
constexpr int PanelX = 10, PanelY = 100;
constexpr int WakeMoves = 21;

// Nanoseconds on a CPU of each thread of the process, by thread id.
std::map<std::string, double> ThreadCpuNanoseconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::map<std::string, double> threads;
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return threads;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        double ns = 0;
        if (stat >> ns) threads[entry->d_name] = ns;
    }
    closedir(dir);
    return threads;
}

// What the threads used between the two readings: a thread that started in
// between counts in full; one that ended loses only its last moments.
double CpuBetween(const std::map<std::string, double>& before,
                  const std::map<std::string, double>& after) {
    double total = 0;
    for (const auto& [thread, ns] : after) {
        const auto it = before.find(thread);
        total += it == before.end() ? ns : ns - it->second;
    }
    return total;
}

bool Run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

int Fail(pid_t pid, const char* message) {
    std::fprintf(stderr, "tintwell-armed-cpu: %s\n", message);
    if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
    return 1;
}

// The bare window of the floor measurement, until killed.
int RunFloorWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(416, 800);
    window.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start(50);
    return app.exec();
}

// The share of one core a process uses over the seconds, from now.
double CpuPercentOver(pid_t pid, int seconds) {
    const auto before = ThreadCpuNanoseconds(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const auto after = ThreadCpuNanoseconds(pid);
    const double wall = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (before.empty() || after.empty()) return -1;
    return 100.0 * CpuBetween(before, after) / wall;
}

// The colour at a screen point once it is the expected one, within 3 s.
bool ColourBecomes(xclient::Display* d, int x, int y, unsigned expected) {
    const auto deadline = Clock::now() + 3s;
    while (Clock::now() < deadline) {
        const auto pixel = xclient::PixelAt(d, x, y);
        if (pixel && (*pixel & 0xFFFFFF) == expected) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Milliseconds from each move to the swatch showing the colour moved to,
// sorted; empty when one did not show within a second.
std::vector<double> WakeTimes(xclient::Display* d, const xclient::Rect& at) {
    const int spots[2][2] = {{PanelX, PanelY}, {ParkX, ParkY}};
    unsigned colours[2];
    for (int i = 0; i < 2; ++i) {
        const auto pixel = xclient::PixelAt(d, at.x + spots[i][0], at.y + spots[i][1]);
        if (!pixel) return {};
        colours[i] = *pixel & 0xFFFFFF;
    }
    if (colours[0] == colours[1]) return {};
    std::vector<double> times;
    for (int move = 0; move < WakeMoves; ++move) {
        const int* spot = spots[move % 2];
        std::this_thread::sleep_for(300ms);  // at rest: no reading is due
        const auto start = Clock::now();
        XTestFakeMotionEvent(d, -1, at.x + spot[0], at.y + spot[1], CurrentTime);
        XFlush(d);
        bool shown = false;
        while (!shown && Clock::now() - start < 1s) {
            const auto pixel = xclient::PixelAt(d, at.x + SwatchX, at.y + SwatchY);
            shown = pixel && (*pixel & 0xFFFFFF) == colours[move % 2];
        }
        if (!shown) return {};
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--floor") return RunFloorWindow(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tintwell-armed-cpu <tintwell executable> [seconds]\n");
        return 2;
    }
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    if (seconds < 1) return Fail(0, "seconds must be a positive integer");
    auto display = xclient::OpenDisplay();
    if (!display) return Fail(0, "cannot open the display");
    xclient::Display* d = display.get();

    char* child_argv[] = {argv[1], nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, child_argv, environ) != 0)
        return Fail(0, "cannot start the tool");
    const auto window = xclient::FindWindow(d, Title, 10s, pid, true);
    if (!window) return Fail(pid, "no window within 10 s");
    std::optional<xclient::Rect> at;
    // The collapse strip is painted by the last step of the start (light look).
    for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;) {
        at = xclient::WindowGeometry(d, *window);
        if (at && ColourBecomes(d, at->x + 21, at->y + 50, 0xE5E4E5)) break;
        at.reset();
    }
    if (!at) return Fail(pid, "the window was not painted in the light look");

    auto point = [&](int x, int y) {
        return std::to_string(at->x + x) + " " + std::to_string(at->y + y);
    };
    // Armed, the swatch shows the colour under the pointer: the title bar's
    // white. A click that comes too early is lost; then the next one arms.
    bool armed = false;
    for (int attempt = 0; attempt < 3 && !armed; ++attempt) {
        if (!Run("xdotool mousemove --sync " + point(CheckX, CheckY) + " click 1") ||
            !Run("xdotool mousemove --sync " + point(ParkX, ParkY)))
            return Fail(pid, "xdotool failed");
        armed = ColourBecomes(d, at->x + SwatchX, at->y + SwatchY, 0xFFFFFF);
    }
    if (!armed) return Fail(pid, "the picker did not sample (is it armed?)");
    std::this_thread::sleep_for(1s);

    const double percent = CpuPercentOver(pid, seconds);
    if (percent < 0) return Fail(pid, "cannot read the tool's CPU time");
    const std::vector<double> wakes = WakeTimes(d, *at);
    if (wakes.empty()) return Fail(pid, "the swatch did not follow a move of the pointer");

    xclient::SendCloseRequest(d, *window);
    int status = 0;
    for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = 0;
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    if (pid) return Fail(pid, "the tool did not exit after the close request");
    std::printf("cpu_percent=%.3f cpu_ms=%.1f seconds=%d\n", percent, percent * seconds * 10,
                seconds);
    std::printf("wake_median_ms=%.2f wake_max_ms=%.2f moves=%zu\n", wakes[wakes.size() / 2],
                wakes.back(), wakes.size());

    char* floor_argv[] = {argv[0], const_cast<char*>("--floor"), nullptr};
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, floor_argv, environ) != 0)
        return Fail(0, "cannot start the floor window");
    std::this_thread::sleep_for(2s);
    const double floor = CpuPercentOver(pid, seconds);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (floor < 0) return Fail(0, "cannot read the floor window's CPU time");
    std::printf("floor_percent=%.3f\n", floor);
    return 0;
}
