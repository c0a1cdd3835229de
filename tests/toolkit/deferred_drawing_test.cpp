// Drawing on the canvases of a window that shows nothing (hidden, or with
// its updates held) is noted and drawn once the window shows: the pixels are
// then what drawing each call at once gives, and reads in between see them.
#include <gtest/gtest.h>

#include "test_window.h"
#include "toolkit/backend.h"
#include "toolkit/drawing.h"
#include "toolkit/fonts.h"
#include "toolkit/gadgets.h"

namespace {

constexpr int Canvas = 7, Font = 3;

// A button painted once per colour, as a look applied slot by slot does.
void PaintButton(tk::Color back) {
    tk::Drawing d = tk::Drawing::OnCanvas(Canvas);
    d.Fill(0, 0, 60, 30, back);
    d.Outline(0, 0, 60, 30, 0x7D7D7D);
    d.Line(3, 27, 56, 14, 0x3C2B1A);
    d.SetFont(tk::FontID(Font));
    d.Text(4, 8, u"Aa", 0x000000, back);
    d.TransparentText(30, 8, u"Bb", 0x0000FF);
}

class DeferredDrawingTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(tk::LoadFont(Font, u"Arial", 11, 0));
        ASSERT_NE(tk::NewCanvas(Canvas, 10, 10, 60, 30), 0);
    }
    void TearDown() override {
        WindowTest::TearDown();
        tk::FreeFont(Font);
    }
    const tk::Surface& Shown() const { return *tk::FindGadget(Canvas)->surface; }
    // The last paint, drawn call by call.
    tk::Surface Expected(tk::Color back) const {
        tk::Surface s(60, 30, 0, Shown().scale);
        tk::FillRect(s, 0, 0, 60, 30, back);
        tk::OutlineRect(s, 0, 0, 60, 30, 0x7D7D7D);
        tk::DrawLine(s, 3, 27, 56, 14, 0x3C2B1A);
        tk::backend::DrawText(s, tk::FontID(Font), 4, 8, u"Aa", 0x000000, back, true);
        tk::backend::DrawText(s, tk::FontID(Font), 30, 8, u"Bb", 0x0000FF, 0, false);
        return s;
    }
};

TEST_F(DeferredDrawingTest, AHiddenWindowsCanvasIsDrawnWhenTheWindowShows) {
    for (tk::Color back : {0x101010, 0x202020, 0xF5F4F5})
        PaintButton(back);
    const tk::Surface expected = Expected(0xF5F4F5);
    EXPECT_TRUE(Shown().stale);
    EXPECT_EQ(tk::PixelAt(Shown(), 1, 1), 0xF5F4F5) << "a read sees the picture meanwhile";
    EXPECT_EQ(tk::PixelAt(Shown(), 0, 0), 0x7D7D7D);
    EXPECT_TRUE(Shown().stale) << "a read leaves the calls waiting";

    tk::ShowWindow(Win);
    EXPECT_FALSE(Shown().stale);
    EXPECT_TRUE(Shown().pixels == expected.pixels);
}

// Its blank buffer too waits for the show: a window built hidden fills each
// canvas once, with its first picture.
TEST_F(DeferredDrawingTest, AnUntouchedCanvasIsFilledWhenTheWindowShows) {
    EXPECT_TRUE(Shown().pixels.empty());
    EXPECT_EQ(tk::PixelAt(Shown(), 59, 29), 0xFFFFFF);
    tk::ShowWindow(Win);
    tk::Surface blank(60, 30, 0xFFFFFF, Shown().scale);
    EXPECT_FALSE(Shown().stale);
    EXPECT_TRUE(Shown().pixels == blank.pixels);
}

TEST_F(DeferredDrawingTest, HeldUpdatesDrawWhenResumed) {
    tk::ShowWindow(Win);
    PaintButton(0x336699);
    EXPECT_FALSE(Shown().stale) << "a shown window's canvas is drawn at once";
    tk::SuspendWindowUpdates(Win, true);
    PaintButton(0x101010);
    PaintButton(0xC0FFEE);
    EXPECT_TRUE(Shown().stale);
    tk::SuspendWindowUpdates(Win, false);
    EXPECT_FALSE(Shown().stale);
    EXPECT_TRUE(Shown().pixels == Expected(0xC0FFEE).pixels);
}

// Text waiting in a font is drawn before the font goes, and waiting calls
// are drawn before the canvas changes size.
TEST_F(DeferredDrawingTest, WaitingCallsAreDrawnBeforeTheirFontGoesOrTheCanvasResizes) {
    PaintButton(0x336699);
    const tk::Surface expected = Expected(0x336699);
    tk::FreeFont(Font);
    EXPECT_FALSE(Shown().stale);
    EXPECT_TRUE(Shown().pixels == expected.pixels);

    ASSERT_TRUE(tk::LoadFont(Font, u"Arial", 11, 0));
    PaintButton(0xC0FFEE);
    ASSERT_TRUE(Shown().stale);
    tk::Surface resized = Expected(0xC0FFEE);
    tk::ResizeGadget(Canvas, tk::Keep, tk::Keep, 70, 30);  // resizing works on the pixels
    resized.Resize(70, 30, 0xFFFFFF);
    EXPECT_FALSE(Shown().stale);
    EXPECT_EQ(tk::PixelAt(Shown(), 65, 5), tk::PixelAt(resized, 65, 5));
    EXPECT_EQ(tk::PixelAt(Shown(), 10, 10), tk::PixelAt(resized, 10, 10));
}

}  // namespace
