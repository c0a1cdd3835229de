// The picker on a Wayland desktop, measured from outside in a headless sway
// with the real desktop portal (bench/run starts it through with_sway.sh with
// TINTWELL_PORTAL=real):
//
//   tintwell-wayland-pick <tintwell executable> <runs>
//
// Two windows of two colours stand beside the tool's. Each run clicks the
// picker's box with the compositor's own pointer (tintwell-test-pointer),
// moves the pointer onto one of the two windows, in turn, and takes the time
// from the click until the pick layer is mapped, and until the swatch shows
// that window's colour: the layer shown with the readout live. Escape then
// ends the pick. The tool's resident memory is read before the first pick,
// after it and after the last, each once the layer is gone and a second has
// passed. Prints
//
//   wayland_pick ready_median_ms=<f> ready_max_ms=<f> live_median_ms=<f> live_max_ms=<f>
//   wayland_memory screen=<w>x<h> before_kib=<n> after_first_kib=<n> after_last_kib=<n>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/test_pointer_client.h"
#include "tools/xclient.h"

// X11 last: its macros would spoil the Qt headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* Title = "Tintwell v7";
constexpr int CheckX = 44, CheckY = 648;    // the picker's box, in the window
constexpr int SwatchX = 39, SwatchY = 673;  // inside the swatch
constexpr unsigned long Colours[2] = {0xC03A2B, 0x2BC03A};

int Fail(pid_t pid, const char* message) {
    std::fprintf(stderr, "tintwell-wayland-pick: %s\n", message);
    if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
    return 1;
}

long ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

std::optional<unsigned long> WindowPixel(Display* d, Window w, int x, int y) {
    XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Whether any viewable window of the tool bypasses the window manager: the
// pick layer.
bool LayerShown(Display* d, pid_t pid) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool shown = false;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes a;
        shown = XGetWindowAttributes(d, children[i], &a) && a.override_redirect &&
                a.map_state == IsViewable && xclient::WindowPid(d, children[i]) == pid;
    }
    if (children) XFree(children);
    return shown;
}

template <typename Done>
bool Within(std::chrono::milliseconds timeout, Done done) {
    for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Window Patch(Display* d, int x, int y, unsigned long colour) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = colour;
    const Window w =
        XCreateWindow(d, DefaultRootWindow(d), x, y, 200, 200, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, w);
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr, "usage: tintwell-wayland-pick <tintwell executable> <runs>\n");
        return 2;
    }
    const int runs = std::atoi(argv[2]);
    auto display = xclient::OpenDisplay();
    if (!display) return Fail(0, "cannot open XWayland's display");
    Display* d = display.get();
    const xclient::Size screen = xclient::ScreenSize(d);
    TestPointer pointer(screen.width, screen.height);
    if (!pointer.Ready()) return Fail(0, "the test pointer did not start");

    // Right of the tool's window, which the compositor centres.
    const int patchX = screen.width / 2 + 208 + 60;
    const int patchY[2] = {100, 400};
    for (int i = 0; i < 2; ++i)
        Patch(d, patchX, patchY[i], Colours[i]);
    XSync(d, False);

    char* child_argv[] = {argv[1], nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, child_argv, environ) != 0)
        return Fail(0, "cannot start the tool");
    const auto window = xclient::FindWindow(d, Title, 10s, pid, true);
    if (!window) return Fail(pid, "no window within 10 s");
    std::this_thread::sleep_for(1s);
    const auto at = xclient::WindowGeometry(d, *window);
    if (!at) return Fail(pid, "the window has no geometry");

    std::vector<double> ready, live;
    long before = 0, afterFirst = 0;
    for (int run = 0; run < runs; ++run) {
        if (run == 0) before = ResidentKib(pid);
        const int which = run % 2;
        if (!pointer.Glide(at->x + CheckX, at->y + CheckY)) return Fail(pid, "pointer failed");
        const auto tick = Clock::now();
        if (!pointer.Click(LeftButton) || !pointer.Move(patchX + 100, patchY[which] + 100))
            return Fail(pid, "pointer failed");
        if (!Within(5s, [&] { return LayerShown(d, pid); }))
            return Fail(pid, "no pick layer within 5 s");
        ready.push_back(Ms(Clock::now() - tick));
        if (!Within(5s,
                    [&] { return WindowPixel(d, *window, SwatchX, SwatchY) == Colours[which]; }))
            return Fail(pid, "the readout did not follow the pointer within 5 s");
        live.push_back(Ms(Clock::now() - tick));
        if (std::system("xdotool key Escape") != 0) return Fail(pid, "xdotool failed");
        if (!Within(5s, [&] { return !LayerShown(d, pid); }))
            return Fail(pid, "the layer stayed after Escape");
        if (run == 0) {
            std::this_thread::sleep_for(1s);
            afterFirst = ResidentKib(pid);
        }
    }
    std::this_thread::sleep_for(1s);
    const long afterLast = ResidentKib(pid);
    xclient::SendCloseRequest(d, *window);
    for (auto deadline = Clock::now() + 5s; pid && Clock::now() < deadline;) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) pid = 0;
        std::this_thread::sleep_for(10ms);
    }
    if (pid) return Fail(pid, "the tool did not exit after the close request");

    std::printf(
        "wayland_pick ready_median_ms=%.1f ready_max_ms=%.1f live_median_ms=%.1f "
        "live_max_ms=%.1f\n",
        Median(ready), *std::max_element(ready.begin(), ready.end()), Median(live),
        *std::max_element(live.begin(), live.end()));
    std::printf(
        "wayland_memory screen=%dx%d before_kib=%ld after_first_kib=%ld "
        "after_last_kib=%ld\n",
        screen.width, screen.height, before, afterFirst, afterLast);
    return 0;
}
