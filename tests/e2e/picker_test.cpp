// The screen picker on a desktop of one solid colour: armed, it follows the
// pointer outside the window; a middle press shows the magnifier; a left
// press anywhere picks; the three format buttons rewrite the picked code.
#include <signal.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "tests/e2e/app_test.h"
#include "tests/e2e/desktop.h"

namespace {

using e2e::Point;
using namespace std::chrono_literals;

constexpr QRgb Desktop = 0x1A2B3C;  // red 26, green 43, blue 60
using e2e::PickerCheck;
using e2e::PickField;
using e2e::SwatchInside;
constexpr Point PickPb{1 + 234 + 21, 640 + 28 + 11};
constexpr Point PickWeb{1 + 286 + 21, 640 + 28 + 11};
constexpr Point PickRgb{1 + 336 + 21, 640 + 28 + 11};
constexpr Point OutsideWindow{60, 60};  // the bare desktop

class PickerTest : public e2e::AppTest {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RunCommand("xsetroot -solid '#1A2B3C'")); }
};

TEST_F(PickerTest, PicksFromTheDesktopAndRewritesTheCode) {
    Click(PickerCheck);
    MoveTo(OutsideWindow);
    EXPECT_EQ(ColorAt(SwatchInside, Desktop), Desktop);

    // The magnifier: 202 x 202 at the window's left + 107, below where the web
    // panel starts + 18, a black border and the desktop enlarged inside.
    ClickAt(OutsideWindow, 2);
    const auto magnifier = [this](int x, int y) { return Screen({107 + x, 404 + 18 + y}); };
    EXPECT_EQ(ScreenColorAt(magnifier(101, 101), Desktop), Desktop);  // the pointer's block
    // At a fractional scale each window's corner is rounded to a device pixel
    // on its own, so the one-pixel rings are probed only where that is exact.
    if (std::floor(DisplayScale()) == DisplayScale()) {
        EXPECT_EQ(ScreenColorAt(magnifier(1 + 96, 1 + 96), 0x000000), 0x000000u);  // inner ring
        EXPECT_EQ(ScreenColorAt(magnifier(1 + 95, 1 + 95), 0xFFFFFF), 0xFFFFFFu);  // outer ring
    }
    EXPECT_EQ(ScreenColorAt(magnifier(0, 50), 0x000000), 0x000000u);  // its border
    EXPECT_EQ(ScreenColorAt(magnifier(10, 10), Desktop), Desktop);

    ClickAt(OutsideWindow, 1);  // picks and disarms; the magnifier goes
    EXPECT_NE(ScreenColorAt(magnifier(10, 10), 0xF5F4F5), Desktop);
    EXPECT_EQ(CopyField(PickField), "rgb(26,43,60)");

    const std::pair<Point, const char*> steps[] = {
        {PickPb, "$3C2B1A"}, {PickWeb, "#1A2B3C"},          {PickRgb, "rgb(26,43,60)"},
        {PickPb, "$3C2B1A"}, {PickRgb, "rgb( 26, 43, 60)"},
    };
    for (const auto& [button, expected] : steps) {
        Click(button);
        EXPECT_EQ(CopyField(PickField), expected);
    }
}

// While picking, the magnifier and the swatch go onto the screen without
// waiting for Qt's repaint. A window laid over the tool and taken away again
// must uncover the pictures they show now, not the ones painted before: with
// the pointer and the pixels under it still, nothing draws them again.
TEST_F(PickerTest, UncoveredPickerShowsItsNewestPictures) {
    constexpr QRgb Other = 0x6A7B8C;
    Click(PickerCheck);
    MoveTo(OutsideWindow);
    ClickAt(OutsideWindow, 2);
    const Point centre = Screen({107 + 101, 404 + 18 + 101});  // the pointer's block
    ASSERT_EQ(ScreenColorAt(centre, Desktop), Desktop);
    const xclient::Window patch = desktop::MapPatch(display.get(), {30, 30, 60, 60}, Other);
    ASSERT_NE(patch, 0u);
    ASSERT_EQ(ScreenColorAt(centre, Other), Other);
    ASSERT_EQ(ColorAt(SwatchInside, Other), Other);

    const auto tool = xclient::WindowGeometry(display.get(), *window);
    ASSERT_TRUE(tool);
    desktop::Destroy(display.get(), desktop::MapPatch(display.get(), *tool, 0xFF00FF));
    EXPECT_EQ(ScreenColorAt(centre, Other), Other);
    EXPECT_EQ(ColorAt(SwatchInside, Other), Other);
    desktop::Destroy(display.get(), patch);
}

// A Wayland session by its environment whose X server shows the screen all
// the same: the picker goes by what works and reads the screen itself.
class PickerWithWaylandNamesTest : public PickerTest {
  protected:
    static void SetUpTestSuite() {
        PickerTest::SetUpTestSuite();
        setenv("WAYLAND_DISPLAY", "wayland-tintwell-none", 1);
        setenv("XDG_SESSION_TYPE", "wayland", 1);
    }
    static void TearDownTestSuite() {
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
    }
};

TEST_F(PickerWithWaylandNamesTest, ReadsTheScreenWhereTheXServerShowsIt) {
    Click(PickerCheck);
    MoveTo(OutsideWindow);
    EXPECT_EQ(ColorAt(SwatchInside, Desktop), Desktop);
    ClickAt(OutsideWindow, 1);
    EXPECT_EQ(CopyField(PickField), "rgb(26,43,60)");
}

// An open menu or a drag in another program holds the pointer grab; a press
// then still picks. Were it missed, the picker would stay armed and the click
// into the field below would pick the field's own colour instead.
TEST_F(PickerTest, PicksWhileAnotherProgramHoldsThePointer) {
    Click(PickerCheck);
    MoveTo(OutsideWindow);
    ASSERT_EQ(ColorAt(SwatchInside, Desktop), Desktop);
    {
        const xclient::DisplayPtr grabber = xclient::OpenDisplay();
        ASSERT_TRUE(grabber && xclient::GrabPointer(grabber.get()));
        ClickAt(OutsideWindow, 1);
        xclient::UngrabPointer(grabber.get());
    }
    EXPECT_EQ(CopyField(PickField), "rgb(26,43,60)");
}

// A line one physical pixel wide on the desktop: the picker reads the screen
// pixel under the pointer whatever the display scale, so the line is hit
// exactly and its neighbours are not.
TEST_F(PickerTest, PicksALineOnePhysicalPixelWide) {
    constexpr QRgb Line = 0xC0FFEE;  // red 192, green 255, blue 238
    const xclient::Window line = desktop::MapPatch(display.get(), {101, 40, 1, 60}, Line);
    ASSERT_NE(line, 0u);
    ASSERT_EQ(ScreenColorAt({101, 70}, Line), Line);
    const std::pair<Point, const char*> picks[] = {
        {{101, 70}, "rgb(192,255,238)"},
        {{100, 70}, "rgb(26,43,60)"},
        {{102, 70}, "rgb(26,43,60)"},
    };
    for (const auto& [at, expected] : picks) {
        Click(PickerCheck);
        ClickAt(at, 1);
        EXPECT_EQ(CopyField(PickField), expected) << at.x << ", " << at.y;
    }
    desktop::Destroy(display.get(), line);
}

// A click on the box while armed picks the box's own pixel, and the click
// ticks the box again: the picker stays armed, and its readout follows the
// pointer on. The tool, stopped while the click is made, takes in the click's
// two ways in either order.
TEST_F(PickerTest, AClickOnTheBoxWhileArmedPicksAndStaysArmed) {
    for (int round = 0; round < 4; ++round) {
        Click(PickerCheck);
        MoveTo(Screen(PickerCheck));
        const QRgb box = ColorAt(SwatchInside, 0xFFFFFF);
        ASSERT_NE(box, Desktop) << "round " << round;
        ASSERT_EQ(kill(app.Pid(), SIGSTOP), 0);
        Click(PickerCheck);
        ASSERT_EQ(kill(app.Pid(), SIGCONT), 0);
        MoveTo(OutsideWindow);
        EXPECT_EQ(ColorAt(SwatchInside, Desktop), Desktop) << "round " << round << ": disarmed";
        ClickAt(OutsideWindow, 1);
        EXPECT_EQ(CopyField(PickField), "rgb(26,43,60)") << "round " << round;
    }
}

// A click reaches the tool twice: as the press and release its window gets,
// and as a press seen on the whole screen, the two by separate ways. The
// tool, busy, takes in two quick clicks at once, the first ticking the box
// and the second on the desktop: only the second picks.
TEST_F(PickerTest, QuickClicksWhileBusyPickInTheOrderMade) {
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(kill(app.Pid(), SIGSTOP), 0);
        Click(PickerCheck);
        ClickAt(OutsideWindow, 1);
        ASSERT_EQ(kill(app.Pid(), SIGCONT), 0);
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(CopyField(PickField), "rgb(26,43,60)") << "round " << round;
    }
}

// The keys while armed, on the comparison panel's group frame: a column of
// frame grey with the panel's background on either side.
TEST_F(PickerTest, ArrowsMoveByOnePixelReturnPicksAndEscapeOnlyDisarms) {
    constexpr QRgb PanelBack = 0xF5F4F5, FrameGrey = 0x7D7D7D;
    // The pixel left of the frame's first physical column, found on the screen:
    // at a fractional scale the column's edge is rounded.
    const Point frame = Screen({1 + 15, 59 + 200});
    Point beside = {frame.x - 1, frame.y};
    for (int x = frame.x - 3; x <= frame.x + 3; ++x)
        if ((xclient::PixelAt(display.get(), x, frame.y).value_or(0) & 0xFFFFFF) == FrameGrey) {
            beside.x = x - 1;
            break;
        }
    // Where the pointer is once it stands at the expected place, within 2 s:
    // a busy tool may take a moment to act on a key.
    const auto pointerOnceAt = [](Point place) {
        const std::pair expected{place.x, place.y};
        std::pair<int, int> at{-1, -1};
        for (const auto deadline = e2e::Clock::now() + 2s; e2e::Clock::now() < deadline;) {
            const std::string shell = RunCommand("xdotool getmouselocation --shell").value_or("");
            std::sscanf(shell.c_str(), "X=%d\nY=%d", &at.first, &at.second);
            if (at == expected) break;
            std::this_thread::sleep_for(20ms);
        }
        return at;
    };
    const auto at = [](Point p) { return std::pair{p.x, p.y}; };
    // The focus first, and time for the tool to take it in: a key that comes
    // before the tool has seen its window focused goes nowhere.
    const auto keys = [this](const std::string& names) {
        ASSERT_TRUE(RunCommand("xdotool windowfocus --sync " + std::to_string(*window)));
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(RunCommand("xdotool key " + names));
        std::this_thread::sleep_for(100ms);
    };

    Click(PickerCheck);
    MoveTo(beside);
    ASSERT_EQ(ColorAt(SwatchInside, PanelBack), PanelBack);
    keys("Right");
    EXPECT_EQ(pointerOnceAt({beside.x + 1, beside.y}), at({beside.x + 1, beside.y}));
    EXPECT_EQ(ColorAt(SwatchInside, FrameGrey), FrameGrey);  // followed at once
    keys("Return");
    EXPECT_EQ(CopyField(PickField), "rgb(125,125,125)");
    MoveTo(beside);  // disarmed: the swatch keeps the grey
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(ColorAt(SwatchInside, FrameGrey), FrameGrey);

    Click(PickerCheck);
    MoveTo(beside);
    ASSERT_EQ(ColorAt(SwatchInside, PanelBack), PanelBack);
    keys("shift+Right");
    EXPECT_EQ(pointerOnceAt({beside.x + 10, beside.y}), at({beside.x + 10, beside.y}));
    keys("Left Escape");
    EXPECT_EQ(pointerOnceAt({beside.x + 9, beside.y}), at({beside.x + 9, beside.y}));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(ColorAt(SwatchInside, PanelBack), PanelBack);
    EXPECT_EQ(CopyField(PickField), "rgb(245,244,245)");  // the readout's last
    MoveTo(beside);                                       // disarmed: nothing follows
    keys("Right");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(pointerOnceAt(beside), at(beside));
    EXPECT_EQ(ColorAt(SwatchInside, FrameGrey), PanelBack);
}

}  // namespace
