// Two monitors side by side, as RandR defines them (xrandr --setmonitor),
// which Qt takes as two screens: where the window starts, a pick and the
// magnifier on the other monitor, and a window dragged onto a monitor of
// another scale.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <QImage>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/desktop.h"
#include "tests/e2e/running_app.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The screen (TINTWELL_XVFB_SCREEN=2600x1700x24) split in two.
constexpr xclient::Rect Left{0, 0, 1000, 1700};
constexpr xclient::Rect Right{1000, 0, 1600, 1700};
constexpr QRgb Desktop = 0x1A2B3C;

bool Shell(const std::string& command) {
    return RunCommand(command).has_value();
}

// Defines the two monitors anew, the one named primary if any.
bool SetMonitors(const char* primary) {
    RunCommand("xrandr --delmonitor L >/dev/null 2>&1; xrandr --delmonitor R >/dev/null 2>&1");
    auto define = [&](const char* name, const xclient::Rect& r, const char* output) {
        const std::string star = std::string(name) == (primary ? primary : "") ? "*" : "";
        return Shell("xrandr --setmonitor '" + star + name + "' " + std::to_string(r.width) +
                     "/300x" + std::to_string(r.height) + "/450+" + std::to_string(r.x) + "+" +
                     std::to_string(r.y) + " " + output);
    };
    return define("L", Left, "screen") && define("R", Right, "none");
}

void MovePointer(int x, int y) {
    ASSERT_TRUE(Shell("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y)));
}

// Runs the tool with the variables given on top of this process's own.
class Tool {
  public:
    explicit Tool(const std::vector<std::string>& extra) : app_(WithExtra(extra), {}) {
        display_ = xclient::OpenDisplay();
        std::string why;
        if (display_) window_ = app_.WaitForWindow(display_.get(), why);
        EXPECT_TRUE(window_) << why;
    }
    ~Tool() {
        if (window_) xclient::SendCloseRequest(display_.get(), *window_);
        const auto status = app_.WaitExit(5s);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }
    explicit operator bool() const { return window_.has_value(); }
    xclient::Rect Geometry() const {
        return xclient::WindowGeometry(display_.get(), *window_).value_or(xclient::Rect{});
    }
    xclient::Display* Display() const { return display_.get(); }
    // A few pictures over a second: a focused field's caret blinks.
    std::vector<QImage> Pictures() const {
        std::vector<QImage> pictures;
        for (int i = 0; i < 6; ++i) {
            pictures.push_back(xclient::Grab(display_.get(), Geometry()));
            std::this_thread::sleep_for(200ms);
        }
        return pictures;
    }

  private:
    static std::vector<std::string> WithExtra(const std::vector<std::string>& extra) {
        std::vector<std::string> environment = AppEnvironment();
        environment.insert(environment.end(), extra.begin(), extra.end());
        return environment;
    }
    RunningApp app_;
    xclient::DisplayPtr display_;
    std::optional<xclient::Window> window_;
};

class MonitorsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Shell("xsetroot -solid '#1A2B3C'")); }
    void TearDown() override { unsetenv("TINTWELL_E2E_SCALE"); }
};

// Centred in the primary monitor, or where no monitor is primary, in the
// one under the pointer.
TEST_F(MonitorsTest, TheWindowStartsCentredOnThePrimaryMonitorOrUnderThePointer) {
    struct Case {
        const char* primary;
        int pointerX;
        const xclient::Rect& monitor;
    };
    const Case cases[] = {
        {"R", 500, Right},
        {"L", 1500, Left},
        {nullptr, 1500, Right},
        {nullptr, 500, Left},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetMonitors(c.primary));
        MovePointer(c.pointerX, 800);
        const Tool tool({});
        ASSERT_TRUE(tool);
        const xclient::Rect at = tool.Geometry();
        const std::string which = std::string(c.primary ? c.primary : "none") + " primary";
        EXPECT_EQ(at.x, c.monitor.x + (c.monitor.width - 416) / 2) << which;
        EXPECT_EQ(at.y, c.monitor.y + (c.monitor.height - 800) / 2) << which;
    }
}

// The window on the left monitor; the pointer and a patch on the right one.
TEST_F(MonitorsTest, PicksAndMagnifiesOnTheOtherMonitor) {
    ASSERT_TRUE(SetMonitors("L"));
    MovePointer(500, 800);
    const Tool tool({});
    ASSERT_TRUE(tool);
    constexpr QRgb Patch = 0x5A7B9C;  // red 90, green 123, blue 156
    const xclient::Window patch = desktop::MapPatch(tool.Display(), {2000, 700, 50, 50}, Patch);
    ASSERT_NE(patch, 0u);
    const xclient::Rect at = tool.Geometry();
    ASSERT_TRUE(Shell("xdotool mousemove --sync " + std::to_string(at.x + 44) + " " +
                      std::to_string(at.y + 648) + " click 1"));
    MovePointer(2025, 725);
    auto settles = [&](int x, int y, QRgb expected) {
        for (const auto deadline = Clock::now() + 2s; Clock::now() < deadline;) {
            const auto pixel = xclient::PixelAt(tool.Display(), x, y);
            if (pixel && (*pixel & 0xFFFFFF) == expected) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    };
    EXPECT_TRUE(settles(at.x + 39, at.y + 673, Patch)) << "the swatch";
    ASSERT_TRUE(Shell("xdotool click 2"));
    // The magnifier opens over the window, on its monitor: the pointer's block
    // in its middle.
    EXPECT_TRUE(settles(at.x + 107 + 101, at.y + 404 + 18 + 101, Patch)) << "the magnifier";
    EXPECT_LT(at.x + 107 + 202, Left.x + Left.width);
    ASSERT_TRUE(Shell("xdotool click 1"));
    const std::string picked = xclient::CopyThroughClipboard([&] {
        Shell("xdotool mousemove --sync " + std::to_string(at.x + 305) + " " +
              std::to_string(at.y + 711) + " click 1");
        std::this_thread::sleep_for(100ms);
        Shell("xdotool key ctrl+a key ctrl+c");
    });
    EXPECT_EQ(picked, "rgb(90,123,156)");
    desktop::Destroy(tool.Display(), patch);
}

// Dragged by its title bar from the left monitor at scale 1 onto the right
// one at scale 2, the window is drawn as a start on a monitor of scale 2 draws
// it, pixel for pixel.
TEST_F(MonitorsTest, DraggedOntoAMonitorOfAnotherScaleItIsDrawnAsAStartThere) {
    ASSERT_TRUE(SetMonitors("L"));
    MovePointer(500, 800);
    std::vector<QImage> dragged;
    {
        const Tool tool({"QT_SCREEN_SCALE_FACTORS=L=1;R=2"});
        ASSERT_TRUE(tool);
        const xclient::Rect at = tool.Geometry();
        ASSERT_TRUE(Shell("xdotool mousemove --sync " + std::to_string(at.x + 150) + " " +
                          std::to_string(at.y + 20) + " mousedown 1"));
        for (const char* step : {"600 400", "900 300", "1200 150", "1500 40"}) {
            ASSERT_TRUE(Shell(std::string("xdotool mousemove --sync ") + step));
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(Shell("xdotool mouseup 1"));
        MovePointer(500, 1600);  // off the window: no hover look
        std::this_thread::sleep_for(500ms);
        const xclient::Rect now = tool.Geometry();
        ASSERT_GE(now.x, Right.x);
        ASSERT_EQ(now.width, 832);
        ASSERT_LE(now.y + now.height, Right.height);
        dragged = tool.Pictures();
    }
    setenv("TINTWELL_E2E_SCALE", "2", 1);  // where the tool's own tests look for its strip
    const Tool started({"QT_SCREEN_SCALE_FACTORS=L=2;R=1"});
    ASSERT_TRUE(started);
    std::this_thread::sleep_for(500ms);
    const std::vector<QImage> expected = started.Pictures();
    // The fewest pixels that differ between a picture of each, caret or not.
    int fewest = -1;
    for (const QImage& a : dragged)
        for (const QImage& b : expected) {
            ASSERT_EQ(a.size(), b.size());
            int differing = 0;
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x)
                    differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
            if (fewest < 0 || differing < fewest) fewest = differing;
        }
    EXPECT_EQ(fewest, 0);
    if (fewest != 0) {
        dragged.front().save("/tmp/tintwell-dragged.png");
        expected.front().save("/tmp/tintwell-started.png");
    }
}

}  // namespace
