// A picture packed as runs reads, unpacks and takes drawing exactly as the
// pixels it came from.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/draw_history.h"
#include "toolkit/images.h"
#include "toolkit/packed_pixels.h"

namespace {

// A panel: a flat background, a frame, a gradient and a line; at 1.5 its
// edges fall inside device pixels.
tk::Surface Panel(double scale) {
    tk::Surface s(120, 40, 0xF5F4F5, scale);
    tk::FillRect(s, 0, 0, 120, 40, 0xF5F4F5);
    tk::OutlineRect(s, 2, 2, 116, 36, 0x7D7D7D);
    tk::FillHorizontalGradient(s, 10, 8, 50, 6, 0x102030, 0xC0D0E0);
    tk::DrawLine(s, 5, 35, 110, 20, 0x3C2B1A);
    tk::FillRect(s, 119, 39, 1, 1, 0x010203);  // the very last pixel alone
    return s;
}

TEST(PackedPixelsTest, APackedPictureReadsAndUnpacksAsItsPixels) {
    for (double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        tk::Surface s = Panel(scale);
        const tk::Surface original = s;
        ASSERT_TRUE(tk::PackPixels(s));
        EXPECT_TRUE(s.pixels.empty());
        EXPECT_LT(s.runs.size() * 2, original.pixels.size());
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ(tk::PixelAt(s, x, y), tk::PixelAt(original, x, y)) << x << "," << y;
        EXPECT_EQ(tk::PixelAt(s, 120, 0), -1);

        // Some rows only, at their places; the others untouched.
        std::vector<std::uint32_t> rows(original.pixels.size(), 7);
        tk::UnpackRows(s, 3, 9, rows.data());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto row = static_cast<int>(i / std::size_t(s.width));
            ASSERT_EQ(rows[i], row >= 3 && row < 9 ? original.pixels[i] : 7u) << i;
        }

        tk::UnpackPixels(s);
        EXPECT_FALSE(tk::IsPacked(s));
        EXPECT_TRUE(s.pixels == original.pixels);
    }
}

// A caption on a flat panel: on every row a stretch of pixels that change
// from one to the next, kept as they are rather than as runs of one.
TEST(PackedPixelsTest, StretchesOfChangingPixelsPackAsTheyAre) {
    tk::Surface s(200, 40, 0, 1);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool caption = x >= 70 && x < 130;
            const std::uint32_t shade = (x * 7 + y * 13) & 0xFF;
            s.pixels[std::size_t(y) * 200 + x] =
                caption ? 0xFF000000u | shade << 8 | y : 0xFFF0F0F0u;
        }
    s.pixels[std::size_t(39) * 200 + 199] = 0xFF123456u;  // a pixel alone at the very end
    s.pixels[std::size_t(5) * 200 + 100] = s.pixels[std::size_t(5) * 200 + 101];  // a pair inside
    const tk::Surface original = s;
    ASSERT_TRUE(tk::PackPixels(s));
    EXPECT_LT(s.runs.size() * 3, original.pixels.size());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(tk::PixelAt(s, x, y), tk::PixelAt(original, x, y)) << x << "," << y;
    tk::UnpackPixels(s);
    EXPECT_TRUE(s.pixels == original.pixels);
}

TEST(PackedPixelsTest, APictureOfFewRunsStaysUnpacked) {
    tk::Surface s(64, 8, 0, 1);
    for (std::size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = tk::PixelFromColor(static_cast<tk::Color>(i * 2654435761u & 0xFFFFFF));
    const tk::Surface original = s;
    EXPECT_FALSE(tk::PackPixels(s));
    EXPECT_FALSE(tk::IsPacked(s));
    EXPECT_TRUE(s.pixels == original.pixels);
}

// Drawing, resizing and copying from a packed picture give what they give on
// the pixels.
TEST(PackedPixelsTest, APackedPictureTakesDrawingAsItsPixelsDo) {
    tk::DrawOp fill;
    fill.kind = tk::DrawOp::Fill;
    fill.x = 30, fill.y = 10, fill.w = 20, fill.h = 5, fill.first = 0x00FF00;
    tk::Surface packed = Panel(1.5), plain = Panel(1.5);
    ASSERT_TRUE(tk::PackPixels(packed));
    tk::ApplyDrawing(packed, fill);
    tk::ApplyDrawing(plain, fill);
    EXPECT_TRUE(packed.pixels == plain.pixels);

    ASSERT_TRUE(tk::PackPixels(packed));
    packed.Resize(130, 45, 0xFF0000);
    plain.Resize(130, 45, 0xFF0000);
    EXPECT_TRUE(packed.pixels == plain.pixels);

    ASSERT_TRUE(tk::PackPixels(packed));
    tk::Surface into(140, 50, 0, 1.5), expected(140, 50, 0, 1.5);
    tk::CopySurface(into, packed, 5, 3);
    tk::CopySurface(expected, plain, 5, 3);
    EXPECT_TRUE(into.pixels == expected.pixels);
    EXPECT_TRUE(tk::IsPacked(packed));
}

// Images worth it are packed at rest and still read, copy and take drawing as
// their pixels; a small one keeps its pixels.
TEST(PackedPixelsTest, ImagesPackAndStillServeAsTheirPixels) {
    constexpr int Large = 7001, Small = 7002;
    ASSERT_NE(tk::NewImage(Large, 120, 40), 0);
    ASSERT_NE(tk::NewImage(Small, 20, 10), 0);
    tk::Surface& image = *tk::ImageSurface(tk::ImageID(Large));
    image = Panel(image.scale);
    const tk::Surface original = image;

    tk::PackImages();
    EXPECT_TRUE(tk::IsPacked(image));
    EXPECT_FALSE(tk::IsPacked(*tk::ImageSurface(tk::ImageID(Small))));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(tk::PixelAt(image, x, y), tk::PixelAt(original, x, y)) << x << "," << y;
    tk::Surface into(130, 50, 0, image.scale), expected(130, 50, 0, image.scale);
    tk::CopySurface(into, image, 4, 6);
    tk::CopySurface(expected, original, 4, 6);
    EXPECT_TRUE(into.pixels == expected.pixels);

    tk::DrawOp fill;
    fill.kind = tk::DrawOp::Fill;
    fill.x = 30, fill.y = 10, fill.w = 20, fill.h = 5, fill.first = 0x00FF00;
    tk::Surface plain = original;
    tk::ApplyDrawing(image, fill);
    tk::ApplyDrawing(plain, fill);
    EXPECT_FALSE(tk::IsPacked(image));
    EXPECT_TRUE(image.pixels == plain.pixels);
    tk::FreeImage(Large);
    tk::FreeImage(Small);
}

// A picture copied onto a surface is kept packed, only to be drawn again, and
// draws again as it was.
TEST(PackedPixelsTest, ACopiedPictureIsKeptPackedAndDrawsAgainAsItWas) {
    tk::Surface s(200, 100, 0x336699, 1);
    tk::DrawOp copy;
    copy.kind = tk::DrawOp::Copy;
    copy.x = 20, copy.y = 30;
    copy.source = std::make_shared<const tk::Surface>(Panel(1));
    tk::ApplyDrawing(s, copy);
    ASSERT_FALSE(s.history.ops.empty());
    ASSERT_TRUE(s.history.ops.back().source);
    EXPECT_TRUE(tk::IsPacked(*s.history.ops.back().source));
    EXPECT_TRUE(tk::Redrawn(s, 1).pixels == s.pixels);
}

}  // namespace
