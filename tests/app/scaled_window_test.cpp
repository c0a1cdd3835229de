// The whole window at display scale 2 (this program sets QT_SCALE_FACTOR): the
// layout stays in logical pixels, the buffers hold twice as many device
// pixels each way, fonts keep their logical size, the magnifier shows
// physical screen pixels as 8 x 8 logical blocks, and the title-bar drag
// turns the physical pointer into desktop coordinates.
#include <QFont>

#include <cstdlib>

#include "app/drag_state.h"
#include "picker/screen_picker.h"
#include "tests/app/main_window_fixture.h"
#include "toolkit/gadgets.h"

namespace {

using tk::core::PointerAction;

constexpr double Scale = 2;
// Before main, and so before the platform starts: the whole program runs at 2.
const bool ScaledDisplay = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

class ScaledWindowTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ScaledDisplay);
        ASSERT_EQ(tk::backend::DeviceScale(0), Scale);
        MainWindowFixture::SetUp();
        tk::detail::DispatchPostedEvents();
    }
    static const tk::Surface& Buffer(int canvas) { return *tk::FindGadget(canvas)->surface; }
    static tk::Color Device(const tk::Surface& s, int x, int y) {
        return tk::ColorFromPixel(s.pixels[std::size_t(y) * s.width + x]);
    }
    tk::ScopedServices services;
};

TEST_F(ScaledWindowTest, LayoutIsLogicalAndBuffersAreAtDevicePixels) {
    EXPECT_EQ(tk::WindowWidth(MainWindow), 416);
    EXPECT_EQ(tk::WindowHeight(MainWindow), 800);
    EXPECT_EQ(tk::backend::DeviceScale(tk::WindowHandle(MainWindow)), Scale);
    const struct {
        int canvas, width, height;
    } canvases[] = {{TitleBar, 414, 40}, {PickSwatch, 184, 55}, {CollapseToggle, 414, 19}};
    for (const auto& c : canvases) {
        const tk::Surface& s = Buffer(c.canvas);
        EXPECT_EQ(s.width, c.width * 2) << c.canvas;
        EXPECT_EQ(s.height, c.height * 2) << c.canvas;
        EXPECT_EQ(tk::Drawing::OnCanvas(c.canvas).Width(), c.width) << c.canvas;
    }
    // The swatch's one-pixel frame is two device pixels thick.
    const tk::Surface& swatch = Buffer(PickSwatch);
    for (int d : {0, 1})
        EXPECT_EQ(Device(swatch, d, 40), Palette.SwatchFrameColor) << d;
    EXPECT_EQ(Device(swatch, 2, 40), Palette.PanelBackColor);
    // The chevron's apex (logical column 207, rows 5 and 6) fills device
    // columns 414-415, rows 10-13.
    const tk::Surface& strip = Buffer(CollapseToggle);
    for (int row = 10; row <= 13; ++row)
        EXPECT_EQ(Device(strip, 415, row), Palette.LargeButtonTextColor) << row;
    EXPECT_EQ(Device(strip, 415, 9), Palette.ArrowBackColor);
}

TEST_F(ScaledWindowTest, FontsKeepTheirLogicalPixelHeight) {
    const struct {
        int font, pixels;
    } fonts[] = {{ButtonFont, 15}, {LabelFont, 11}, {TitleFont, 16}};
    for (const auto& f : fonts)
        EXPECT_EQ(reinterpret_cast<const QFont*>(tk::FontID(f.font))->pixelSize(), f.pixels)
            << f.font;
}

TEST_F(ScaledWindowTest, MagnifierShowsPhysicalPixelsAsLogicalBlocks) {
    tk::Rect asked{};
    tk::Services& services = tk::SystemServices();
    services.pointerPosition = [] { return tk::Point{300, 200}; };
    services.screenPixel = [](int, int) { return MakeColor(26, 43, 60); };
    services.grabScreen = [&asked](const tk::Rect& r) {
        asked = r;
        tk::Surface s(r.width, r.height, 0x000000);
        tk::FillRect(s, 12, 12, 1, 1, 0x3C2B1A);  // the pixel under the pointer
        return s;
    };
    services.samplePointer = tk::SamplePointerBySteps;
    tk::SetGadgetState(PickerCheck, 1);
    OnPickerCheck();
    PickerMouseHook({tk::ObservedButton::Middle, true, {300, 200}});
    OnPickerTick();
    tk::SetGadgetState(PickerCheck, 0);
    OnPickerCheck();
    EXPECT_EQ(asked.width, 25);  // physical pixels, as at scale 1
    EXPECT_EQ(asked.x, 288);
    const tk::Surface& picture = *tk::ImageSurface(tk::ImageID(MagnifierBitmap));
    ASSERT_EQ(picture.width, 400);
    // Logical block 96-103 is device 192-207: white ring, black ring, colour.
    EXPECT_EQ(Device(picture, 190, 200), 0xFFFFFF);
    EXPECT_EQ(Device(picture, 192, 200), 0x000000);
    EXPECT_EQ(Device(picture, 194, 200), 0x3C2B1A);
    EXPECT_EQ(Device(picture, 205, 200), 0x3C2B1A);
    EXPECT_EQ(Device(picture, 209, 200), 0xFFFFFF);
    EXPECT_EQ(Device(picture, 211, 200), 0x000000);  // the neighbour pixel
}

TEST_F(ScaledWindowTest, DraggingFollowsThePointerInDesktopCoordinates) {
    tk::Point physical{0, 0};
    tk::SystemServices().pointerPosition = [&physical] { return physical; };
    Pointer(TitleBar, PointerAction::Move, 30, 12);
    Pointer(TitleBar, PointerAction::LeftDown, 30, 12, tk::LeftButtonBit);
    physical = {700, 300};  // logical (350, 150) on the 2x screen
    Pointer(TitleBar, PointerAction::Move, 31, 12, tk::LeftButtonBit);
    EXPECT_EQ(tk::WindowX(MainWindow), 350 - 30);
    EXPECT_EQ(tk::WindowY(MainWindow), 150 - 12);
    EXPECT_EQ(tk::PhysicalPointerPosition().x, 700);  // what the picker reads
}

}  // namespace
