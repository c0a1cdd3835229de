// The picker on a screen that changes while the tool runs: it grows (a
// monitor plugged in, a new mode) and shrinks again, and other programs draw
// under a pointer that stands still.
#include <string>

#include "tests/e2e/app_test.h"
#include "tests/e2e/desktop.h"

namespace {

using e2e::Point;
using namespace std::chrono_literals;

constexpr QRgb Desktop = 0x1A2B3C;  // red 26, green 43, blue 60
using e2e::PickerCheck;
using e2e::PickField;
using e2e::SwatchInside;

// The screen Xvfb starts with is the largest RandR can make it; the tool
// starts on a smaller one.
constexpr const char* StartSize = "1000x840";
constexpr const char* FullSize = "1280x1024";

// Xvfb's one output keeps its mode, so xrandr fails a shrink (the output no
// longer fits) after making it: the size is checked, not its answer.
bool ResizeScreen(const std::string& size) {
    return RunCommand("xrandr --fb " + size +
                      " >/dev/null 2>&1; xdpyinfo | grep -q 'dimensions: *" + size + " '")
        .has_value();
}

class ScreenChangesTest : public e2e::AppTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(ResizeScreen(StartSize));
        ASSERT_TRUE(RunCommand("xsetroot -solid '#1A2B3C'"));
    }
    static void TearDownTestSuite() { ResizeScreen(FullSize); }

    // A connection made now sees the screen's new size (an older one keeps
    // the size it was told at its start).
    void ResizeAndReconnect(const std::string& size) {
        ASSERT_TRUE(ResizeScreen(size));
        display = xclient::OpenDisplay();
        ASSERT_TRUE(display);
    }
    void Arm() {
        Click(PickerCheck);
        std::this_thread::sleep_for(100ms);
    }
};

// The area the screen gained after the start reads like the rest: the live
// readout and a pick there. Then it shrinks again, and squares at its new
// edge (the magnifier's reaches past it) read what is on the screen.
TEST_F(ScreenChangesTest, AScreenThatGrowsAndShrinksIsReadAsItIsNow) {
    ResizeAndReconnect(FullSize);
    constexpr QRgb Patch = 0x336699;
    const xclient::Window patch = desktop::MapPatch(display.get(), {1100, 900, 40, 40}, Patch);
    ASSERT_NE(patch, 0u);
    ASSERT_EQ(ScreenColorAt({1120, 920}, Patch), Patch);
    Arm();
    MoveTo({1120, 920});
    EXPECT_EQ(ColorAt(SwatchInside, Patch), Patch);
    ClickAt({1120, 920}, 1);
    EXPECT_EQ(CopyField(PickField), "rgb(51,102,153)");
    desktop::Destroy(display.get(), patch);

    ResizeAndReconnect(StartSize);
    constexpr QRgb Edge = 0x996633;
    const xclient::Window edge = desktop::MapPatch(display.get(), {990, 20, 10, 40}, Edge);
    ASSERT_NE(edge, 0u);
    Arm();
    ClickAt({999, 30}, 2);  // the magnifier, its square half off the screen
    EXPECT_EQ(ColorAt(SwatchInside, Edge), Edge);
    ClickAt({999, 30}, 1);
    EXPECT_EQ(CopyField(PickField), "rgb(153,102,51)");
    desktop::Destroy(display.get(), edge);
}

// Another program draws under the pointer, which does not move: the readout
// follows what is drawn.
TEST_F(ScreenChangesTest, DrawingUnderAStillPointerUpdatesTheReadout) {
    constexpr QRgb First = 0x204060, Second = 0xA0C0E0;
    const xclient::Window first = desktop::MapPatch(display.get(), {600, 100, 60, 60}, First);
    ASSERT_NE(first, 0u);
    ASSERT_EQ(ScreenColorAt({630, 130}, First), First);
    Arm();
    MoveTo({630, 130});
    ASSERT_EQ(ColorAt(SwatchInside, First), First);
    std::this_thread::sleep_for(200ms);  // at rest: no more readings due
    const xclient::Window second = desktop::MapPatch(display.get(), {620, 120, 20, 20}, Second);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(ColorAt(SwatchInside, Second), Second);
    // Drawing away from the pointer leaves the readout as it is.
    const xclient::Window away = desktop::MapPatch(display.get(), {700, 300, 40, 40}, First);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(ColorAt(SwatchInside, Second), Second);
    for (const xclient::Window w : {first, second, away})
        desktop::Destroy(display.get(), w);
}

}  // namespace
