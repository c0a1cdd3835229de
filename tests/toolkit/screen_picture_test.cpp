// Where a picture of the whole desktop puts each monitor, and which picture
// pixel a point of the pick layer reads: at scales 1, 1.5 and 2, and with
// two monitors side by side at different scales.
#include <gtest/gtest.h>

#include "toolkit/screen_picture.h"

namespace {

using tk::PicturePointAt;
using tk::Rect;

struct Probe {
    double x, y;  // on the layer
    int px, py;   // the picture pixel it reads
};

void ExpectReads(const std::vector<tk::PictureMonitor>& monitors,
                 std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        const auto at = PicturePointAt(monitors, p.x, p.y);
        ASSERT_TRUE(at) << p.x << "," << p.y;
        EXPECT_EQ(at->x, p.px) << p.x << "," << p.y;
        EXPECT_EQ(at->y, p.py) << p.x << "," << p.y;
    }
}

TEST(ScreenPictureTest, OneMonitorAtEachScale) {
    struct Case {
        double scale;
        std::initializer_list<Probe> probes;
    } cases[] = {
        {1, {{0, 0, 0, 0}, {639, 511, 639, 511}, {1279, 1023, 1279, 1023}}},
        // A layer coordinate spans 1.5 or 2 picture pixels: a fine pointer
        // (Qt's fractional positions) still reaches each of them.
        {1.5, {{0, 0, 0, 0}, {0.67, 0, 1, 0}, {1.34, 1.34, 2, 2}, {1279.9, 1023.9, 1919, 1535}}},
        {2, {{0, 0, 0, 0}, {0.5, 0.5, 1, 1}, {100, 200.5, 200, 401}, {1279.5, 1023.5, 2559, 2047}}},
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(1280 * c.scale), h = static_cast<int>(1024 * c.scale);
        const auto monitors = tk::MonitorsInPicture({{0, 0, w, h}}, {{0, 0, 1280, 1024}}, {w, h});
        ASSERT_EQ(monitors.size(), 1u);
        EXPECT_EQ(monitors[0].picture.width, w) << c.scale;
        ExpectReads(monitors, c.probes);
        EXPECT_FALSE(PicturePointAt(monitors, 1280, 0)) << c.scale;
        EXPECT_FALSE(PicturePointAt(monitors, -0.5, 10)) << c.scale;
    }
}

TEST(ScreenPictureTest, TwoMonitorsEachReadTheirOwnPart) {
    // The compositor's layout: 1280x1024 at scale 1 and, right of it, 960x540
    // at scale 2. Its picture of the desktop is made at the larger scale
    // throughout: 2240 x 1024 layout pixels, twice over.
    const std::vector<Rect> desktop = {{0, 0, 1280, 1024}, {1280, 0, 960, 540}};
    struct Case {
        const char* layerIs;
        std::vector<Rect> layer;
        std::initializer_list<Probe> probes;
    } cases[] = {
        {"the layout",
         desktop,
         {{0, 0, 0, 0},
          {1279, 1023, 2558, 2046},
          {1279.5, 0, 2559, 0},
          {1280, 0, 2560, 0},
          {1280.5, 0.5, 2561, 1},
          {2239.9, 539.9, 4479, 1079}}},
        // Qt scaled by 2 keeps each screen's corner and halves its size.
        {"halved by Qt",
         {{0, 0, 640, 512}, {1280, 0, 480, 270}},
         {{639.75, 511.75, 2559, 2047},
          {1280, 0, 2560, 0},
          {1280.25, 0, 2561, 0},
          {1759.9, 269.9, 4479, 1079}}},
    };
    for (const Case& c : cases) {
        const auto monitors = tk::MonitorsInPicture(desktop, c.layer, {4480, 2048});
        ASSERT_EQ(monitors.size(), 2u) << c.layerIs;
        EXPECT_EQ(monitors[0].picture.width, 2560) << c.layerIs;
        EXPECT_EQ(monitors[0].picture.height, 2048) << c.layerIs;
        EXPECT_EQ(monitors[1].picture.x, 2560) << c.layerIs;
        EXPECT_EQ(monitors[1].picture.width, 1920) << c.layerIs;
        EXPECT_EQ(monitors[1].picture.height, 1080) << c.layerIs;
        ExpectReads(monitors, c.probes);
    }
    // Below the smaller monitor lies no monitor at all.
    EXPECT_FALSE(PicturePointAt(tk::MonitorsInPicture(desktop, desktop, {4480, 2048}), 1500, 800));
}

TEST(ScreenPictureTest, TheHeldPictureAnswersPixelsAreasAndKeepsItsPointerInside) {
    tk::Surface pixels(4, 3, 0);
    pixels.pixels[1 * 4 + 2] = tk::PixelFromColor(0x3C2B1A);
    tk::HoldScreenPicture(std::move(pixels), {});
    tk::ScreenPicture* held = tk::HeldScreenPicture();
    ASSERT_TRUE(held);
    EXPECT_EQ(tk::PicturePixel(*held, 2, 1), 0x3C2B1A);
    EXPECT_EQ(tk::PicturePixel(*held, 4, 1), -1);
    const tk::Surface area = tk::PictureArea(*held, {1, 0, 3, 3});
    EXPECT_EQ(tk::ColorFromPixel(area.pixels[1 * 3 + 1]), 0x3C2B1A);
    EXPECT_EQ(tk::PictureArea(*held, {3, 2, 2, 2}).pixels[3], tk::PixelFromColor(0));
    tk::MovePicturePointer({-5, 9});
    EXPECT_EQ(held->pointer.x, 0);
    EXPECT_EQ(held->pointer.y, 2);
    tk::ReleaseScreenPicture();
    EXPECT_FALSE(tk::HeldScreenPicture());
}

}  // namespace
