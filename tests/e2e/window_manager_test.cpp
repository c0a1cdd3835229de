// The tool under a reparenting window manager (run by with_xvfb.sh with
// TINTWELL_XVFB_WM=openbox), at any display scale: every start shows the
// window and it stays shown, theme switches and folds keep it shown, the
// manager is told the fixed size, the window has its icon, and a panel's
// strip of the screen is left free.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "tests/e2e/desktop.h"
#include "tests/e2e/running_app.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr QRgb LightStrip = 0xE5E4E5;
constexpr QRgb DarkStrip = 0x2E2821;

xclient::Size Physical(int width, int height) {
    return {static_cast<int>(std::lround(width * DisplayScale())),
            static_cast<int>(std::lround(height * DisplayScale()))};
}

std::string Id(xclient::Window w) {
    return std::to_string(w);
}

// The minimum and maximum size of WM_NORMAL_HINTS, as "WxH WxH".
std::string SizeHints(xclient::Window w) {
    const std::string hints = RunCommand("xprop -id " + Id(w) + " WM_NORMAL_HINTS").value_or("");
    std::smatch min, max;
    const std::regex minimum("minimum size: (\\d+) by (\\d+)"),
        maximum("maximum size: (\\d+) by (\\d+)");
    if (!std::regex_search(hints, min, minimum) || !std::regex_search(hints, max, maximum))
        return "no size hints in: " + hints;
    return min[1].str() + "x" + min[2].str() + " " + max[1].str() + "x" + max[2].str();
}

std::string Fixed(xclient::Size s) {
    const std::string one = std::to_string(s.width) + "x" + std::to_string(s.height);
    return one + " " + one;
}

class WindowManager : public ::testing::Test {
  protected:
    void SetUp() override {
        display = xclient::OpenDisplay();
        ASSERT_TRUE(display) << "cannot open X display; run under with_xvfb.sh";
    }
    // Viewable for the whole time: a manager that loses a window unmaps it
    // just after it first showed.
    bool StaysViewable(xclient::Window w, std::chrono::milliseconds time) {
        for (const auto end = Clock::now() + time; Clock::now() < end;) {
            if (!xclient::WindowIsViewable(display.get(), w)) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
    std::optional<QRgb> SettledColour(xclient::Window w, int x, int y, QRgb expected) {
        std::optional<QRgb> seen;
        for (const auto end = Clock::now() + 3s; Clock::now() < end;) {
            const auto at = xclient::WindowGeometry(display.get(), w);
            if (at)
                seen = xclient::PixelAt(display.get(), at->x + ScaledOffset(x),
                                        at->y + ScaledOffset(y));
            if (seen && (*seen & 0xFFFFFF) == expected) break;
            std::this_thread::sleep_for(20ms);
        }
        if (seen) *seen &= 0xFFFFFF;
        return seen;
    }
    // xdotool waits long for a move to where the pointer already is: move
    // only when it is elsewhere.
    bool PressAt(xclient::Window w, int x, int y, int button) {
        const auto at = xclient::WindowGeometry(display.get(), w);
        if (!at) return false;
        const std::string there =
            std::to_string(at->x + ScaledOffset(x)) + " " + std::to_string(at->y + ScaledOffset(y));
        const std::string here = RunCommand("xdotool getmouselocation").value_or("");
        const bool moves = !here.starts_with("x:" + std::to_string(at->x + ScaledOffset(x)) +
                                             " y:" + std::to_string(at->y + ScaledOffset(y)) + " ");
        return RunCommand(std::string("xdotool ") +
                          (moves ? "mousemove --sync " + there + " " : "") + "click " +
                          std::to_string(button))
            .has_value();
    }
    // The tool's window once it is ready; 0, with the reason as a failure,
    // when none comes.
    xclient::Window Shown(RunningApp& app) {
        std::string why;
        const auto window = app.WaitForWindow(display.get(), why);
        if (!window) ADD_FAILURE() << why;
        return window.value_or(0);
    }
    void Close(RunningApp& app, xclient::Window w) {
        ASSERT_TRUE(xclient::SendCloseRequest(display.get(), w));
        const auto status = app.WaitExit(5s);
        ASSERT_TRUE(status) << "still running 5 s after the close request";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(*status);
    }
    xclient::DisplayPtr display;
};

TEST_F(WindowManager, EveryStartShowsTheWindowWithItsSizeFixed) {
    const xclient::Size size = Physical(416, 800);
    for (int run = 1; run <= 20; ++run) {
        SCOPED_TRACE("start #" + std::to_string(run));
        RunningApp app;
        const xclient::Window window = Shown(app);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(StaysViewable(window, 300ms)) << "the window went away after showing";
        const auto geometry = xclient::WindowGeometry(display.get(), window);
        ASSERT_TRUE(geometry);
        EXPECT_EQ(geometry->width, size.width);
        EXPECT_EQ(geometry->height, size.height);
        EXPECT_EQ(SizeHints(window), Fixed(size));
        Close(app, window);
    }
}

TEST_F(WindowManager, ThemeSwitchesAndFoldsKeepItShownAndSized) {
    RunningApp app;
    const xclient::Window window = Shown(app);
    ASSERT_NE(window, 0u);
    // Quick right clicks on the title bar, each switching the look.
    for (int toggle = 1; toggle <= 6; ++toggle) {
        SCOPED_TRACE("switch #" + std::to_string(toggle));
        ASSERT_TRUE(PressAt(window, 150, 20, 3));
        const QRgb strip = toggle % 2 ? DarkStrip : LightStrip;
        EXPECT_EQ(SettledColour(window, 21, 50, strip), strip);
        EXPECT_TRUE(StaysViewable(window, 100ms));
    }
    // The fold changes the fixed size the manager is told, both ways.
    const struct { int height; } folds[] = {{455}, {800}};
    for (const auto& fold : folds) {
        SCOPED_TRACE(fold.height);
        ASSERT_TRUE(PressAt(window, 21, 50, 1));
        // 455 x 1.5 falls between two device pixels: either will do.
        const xclient::Size size = Physical(416, fold.height);
        const auto near = [&](int height) { return std::abs(height - size.height) <= 1; };
        std::optional<xclient::Rect> geometry;
        for (const auto end = Clock::now() + 3s; Clock::now() < end;
             std::this_thread::sleep_for(20ms)) {
            geometry = xclient::WindowGeometry(display.get(), window);
            if (geometry && near(geometry->height)) break;
        }
        ASSERT_TRUE(geometry);
        EXPECT_PRED1(near, geometry->height);
        // Qt rounds the hints and the geometry of a half pixel apart.
        const std::string hints = SizeHints(window);
        const int w = geometry->width;
        EXPECT_TRUE(hints == Fixed({w, geometry->height}) ||
                    hints == Fixed({w, geometry->height + 1}) ||
                    hints == Fixed({w, geometry->height - 1}))
            << hints;
        EXPECT_TRUE(StaysViewable(window, 100ms));
    }
    Close(app, window);
}

TEST_F(WindowManager, TheWindowIconComesInEverySize) {
    RunningApp app;
    const xclient::Window window = Shown(app);
    ASSERT_NE(window, 0u);
    const std::string icon =
        RunCommand("xprop -len 1000000 -id " + Id(window) + " _NET_WM_ICON").value_or("");
    std::set<int> sizes;
    const std::regex entry("Icon \\((\\d+) x \\1\\)");
    for (auto it = std::sregex_iterator(icon.begin(), icon.end(), entry);
         it != std::sregex_iterator(); ++it)
        sizes.insert(std::stoi((*it)[1].str()));
    // Scaled, Qt hands the manager the sizes a scaled icon needs instead.
    if (DisplayScale() == 1)
        EXPECT_EQ(sizes, (std::set<int>{16, 20, 24, 32, 40, 48, 64, 96, 128, 256}));
    else
        EXPECT_TRUE(sizes.count(256)) << icon.substr(0, 200);
    Close(app, window);
}

// Centred in what the panel leaves free; where the window is taller than
// that, its title bar stays just below the panel, within reach.
TEST_F(WindowManager, TheWindowIsCentredInTheWorkAreaBelowAPanel) {
    constexpr int PanelHeight = 60;
    const xclient::Window panel = desktop::MapTopPanel(display.get(), PanelHeight);
    ASSERT_NE(panel, 0u);
    std::optional<xclient::Rect> area;
    for (const auto end = Clock::now() + 3s; Clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
        area = desktop::WorkArea(display.get());
        if (area && area->y == PanelHeight) break;
    }
    ASSERT_TRUE(area && area->y == PanelHeight)
        << "the window manager left the panel's strip in the work area";
    {
        RunningApp app;
        const xclient::Window window = Shown(app);
        ASSERT_NE(window, 0u);
        const xclient::Size size = Physical(416, 800);
        const auto geometry = xclient::WindowGeometry(display.get(), window);
        ASSERT_TRUE(geometry);
        EXPECT_EQ(geometry->x, area->x + std::max(0, (area->width - size.width) / 2));
        EXPECT_EQ(geometry->y, area->y + std::max(0, (area->height - size.height) / 2))
            << "work area " << area->width << "x" << area->height << "+" << area->x << "+"
            << area->y;
        Close(app, window);
    }
    desktop::Destroy(display.get(), panel);
}

}  // namespace
