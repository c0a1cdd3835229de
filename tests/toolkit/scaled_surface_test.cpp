// Surfaces at a display scale: logical coordinates in, device pixels out.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/surface.h"

namespace {

constexpr tk::Color Back = 0x000000;
constexpr tk::Color Ink = 0x3C2B1A;

tk::Color Device(const tk::Surface& s, int x, int y) {
    return tk::ColorFromPixel(s.pixels[std::size_t(y) * s.width + x]);
}

// The device columns of row `y` that are not the background.
std::vector<int> InkedColumns(const tk::Surface& s, int y) {
    std::vector<int> columns;
    for (int x = 0; x < s.width; ++x)
        if (Device(s, x, y) != Back) columns.push_back(x);
    return columns;
}

TEST(ScaledSurface, DeviceSizeIsTheLogicalSizeTimesTheScaleRoundedUp) {
    const struct {
        int w, h;
        double scale;
        int deviceW, deviceH;
    } cases[] = {
        {414, 19, 1, 414, 19}, {414, 19, 1.5, 621, 29}, {414, 19, 2, 828, 38},
        {3, 3, 1.25, 4, 4},    {0, 5, 2, 0, 10},        {7, 1, 0.75, 6, 1},
    };
    for (const auto& c : cases) {
        const tk::Surface s(c.w, c.h, Back, c.scale);
        EXPECT_EQ(s.width, c.deviceW) << c.w << " x " << c.scale;
        EXPECT_EQ(s.height, c.deviceH) << c.h << " x " << c.scale;
        EXPECT_EQ(s.pixels.size(), std::size_t(c.deviceW) * c.deviceH);
        EXPECT_EQ(s.logicalWidth, c.w);
    }
}

// Ten one-pixel-wide fills side by side cover every device column once, in
// order, with no gap and nothing drawn twice.
TEST(ScaledSurface, NeighbouringFillsTileWithoutGaps) {
    for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        tk::Surface s(10, 1, Back, scale);
        for (int x = 0; x < 10; ++x)
            tk::FillRect(s, x, 0, 1, 1, x + 1);
        int last = 0;
        for (int col = 0; col < s.width; ++col) {
            const tk::Color c = Device(s, col, 0);
            EXPECT_TRUE(c == last || c == last + 1) << "scale " << scale << ", column " << col;
            last = c;
        }
        EXPECT_EQ(last, 10) << scale;
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(tk::PixelAt(s, x, 0), x + 1) << "scale " << scale << ", logical " << x;
    }
}

TEST(ScaledSurface, LinesAndOutlinesBecomeCrispBlocks) {
    tk::Surface s(8, 6, Back, 2);
    tk::DrawLine(s, 1, 1, 3, 1, Ink);
    EXPECT_EQ(InkedColumns(s, 2), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(InkedColumns(s, 3), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(InkedColumns(s, 1).empty());
    EXPECT_TRUE(InkedColumns(s, 4).empty());

    tk::Surface ring(6, 6, Back, 1.5);  // 9 x 9 device pixels
    tk::OutlineRect(ring, 1, 1, 4, 4, Ink);
    // Edges at logical 1, 2, 4, 5 are device 2, 3, 6, 8: the left side is
    // one device column wide, the right side two.
    EXPECT_EQ(InkedColumns(ring, 2), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(InkedColumns(ring, 4), (std::vector<int>{2, 6, 7}));
    EXPECT_TRUE(InkedColumns(ring, 1).empty());
    EXPECT_TRUE(InkedColumns(ring, 8).empty());
}

TEST(ScaledSurface, CopiesBetweenScalesKeepTheLogicalPlace) {
    tk::Surface one(2, 1, Back, 1);
    tk::FillRect(one, 1, 0, 1, 1, Ink);
    tk::Surface two(4, 2, 0xFFFFFF, 2);
    tk::CopySurface(two, one, 1, 1);  // the source's pixel (1, 0) lands on logical (2, 1)
    EXPECT_EQ(InkedColumns(two, 2), (std::vector<int>{0, 1, 4, 5, 6, 7}));  // white, then ink
    EXPECT_EQ(Device(two, 4, 2), Ink);
    EXPECT_EQ(Device(two, 5, 3), Ink);
    EXPECT_EQ(Device(two, 2, 2), Back);
    EXPECT_EQ(Device(two, 6, 2), 0xFFFFFF);  // beyond the source
    EXPECT_EQ(Device(two, 4, 1), 0xFFFFFF);  // above it

    tk::Surface same(4, 2, 0xFFFFFF, 2);
    tk::CopySurface(same, two, -1, 0);  // one logical pixel is two device columns
    EXPECT_EQ(Device(same, 2, 2), Ink);
    EXPECT_EQ(Device(same, 3, 3), Ink);
    EXPECT_EQ(Device(same, 1, 2), Back);
}

// Each source pixel (a physical screen pixel) becomes a factor x factor block
// of logical pixels, cut where the destination ends.
TEST(ScaledSurface, EnlargementMakesLogicalBlocks) {
    tk::Surface source(3, 1, Back, 1);
    for (int x = 0; x < 3; ++x)
        tk::FillRect(source, x, 0, 1, 1, x + 1);
    const struct {
        double scale;
        std::vector<int> blockStarts;  // device columns where colours 1, 2, 3 begin
        int lastColumn;
    } cases[] = {{1, {0, 8, 16}, 19}, {1.5, {0, 12, 24}, 29}, {2, {0, 16, 32}, 39}};
    for (const auto& c : cases) {
        tk::Surface dst(20, 20, Back, c.scale);
        tk::EnlargeNearest(dst, source, 8);
        for (int colour = 1; colour <= 3; ++colour) {
            const int start = c.blockStarts[colour - 1];
            EXPECT_EQ(Device(dst, start, 0), colour) << c.scale;
            if (start > 0) {
                EXPECT_EQ(Device(dst, start - 1, 0), colour - 1) << c.scale;
            }
        }
        EXPECT_EQ(Device(dst, c.lastColumn, 0), 3) << c.scale;
        const int blockBottom = c.blockStarts[1];  // one source row: 8 logical rows
        EXPECT_EQ(Device(dst, 0, blockBottom - 1), 1) << c.scale;
        EXPECT_EQ(Device(dst, 0, blockBottom), Back) << c.scale;
    }
}

TEST(ScaledSurface, ResizeKeepsTheScaleAndTheDrawing) {
    tk::Surface s(4, 4, Back, 1.5);
    tk::FillRect(s, 0, 0, 2, 2, Ink);
    s.Resize(6, 2, 0xFFFFFF);
    EXPECT_EQ(s.scale, 1.5);
    EXPECT_EQ(s.width, 9);
    EXPECT_EQ(s.height, 3);
    EXPECT_EQ(tk::PixelAt(s, 1, 1), Ink);
    EXPECT_EQ(tk::PixelAt(s, 5, 0), 0xFFFFFF);
    EXPECT_EQ(tk::PixelAt(s, 6, 0), -1);
}

}  // namespace
