// The live screen: a stream's buffer read in each of the four pixel layouts,
// only the square asked for and black beyond the picture; a stream of twice
// its monitor's size (scale 2) read at the right pixel from a layer point,
// two streams side by side; nothing read before a stream's first picture;
// and which buffers carry a picture (a cursor-only one does not).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/live_screen.h"
#include "toolkit/qt/pipewire_stream.h"
#include "toolkit/services.h"

namespace {

using tk::PixelLayout;
using tk::StreamFrame;

// A frame whose pixel (x, y) is the colour r = x, g = y, b = 7 (0x07yyxx),
// stored in the layout's byte order, with padding at each row's end.
struct TestFrame {
    TestFrame(int width, int height, PixelLayout layout, int padding = 8)
        : bytes(std::size_t(width * 4 + padding) * height, 0xEE) {
        frame = {bytes.data(), width, height, width * 4 + padding, layout};
        const bool bgr = layout == PixelLayout::BGRx || layout == PixelLayout::BGRA;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = bytes.data() + std::size_t(y) * frame.stride + x * 4;
                p[bgr ? 2 : 0] = std::uint8_t(x);
                p[1] = std::uint8_t(y);
                p[bgr ? 0 : 2] = 7;
                p[3] = 0x55;  // alpha or padding: never read as colour
            }
    }
    std::vector<std::uint8_t> bytes;
    StreamFrame frame;
};

tk::Color Expected(int x, int y) {
    return x | y << 8 | 7 << 16;
}

TEST(LiveScreenTest, EachLayoutReadsTheSamePixelsAndOnlyInsideThePicture) {
    for (const PixelLayout layout :
         {PixelLayout::BGRx, PixelLayout::RGBx, PixelLayout::BGRA, PixelLayout::RGBA}) {
        const TestFrame t(6, 5, layout);
        const int row = int(layout);
        EXPECT_EQ(tk::FramePixel(t.frame, 3, 2), Expected(3, 2)) << row;
        EXPECT_EQ(tk::FramePixel(t.frame, 6, 0), -1) << row;
        EXPECT_EQ(tk::FramePixel(t.frame, 0, -1), -1) << row;
        // A 3 x 3 square over the bottom-right corner: black where it leaves
        // the picture.
        const tk::Surface area = tk::FrameArea(t.frame, {4, 3, 3, 3});
        EXPECT_EQ(tk::ColorFromPixel(area.pixels[0]), Expected(4, 3)) << row;
        EXPECT_EQ(tk::ColorFromPixel(area.pixels[4]), Expected(5, 4)) << row;
        EXPECT_EQ(tk::ColorFromPixel(area.pixels[2]), 0) << row;
        EXPECT_EQ(tk::ColorFromPixel(area.pixels[8]), 0) << row;
    }
    EXPECT_EQ(tk::FramePixel(StreamFrame(), 0, 0), -1);  // no picture yet
}

class HeldLiveScreen : public ::testing::Test {
  protected:
    void TearDown() override { tk::ReleaseLiveScreen(); }
};

TEST_F(HeldLiveScreen, AStreamAtScaleTwoAndASecondBesideItMapToTheirPixels) {
    // Monitor A: 100 x 50 in the layer at (0, 0), streamed at 200 x 100.
    // Monitor B: 30 x 20 at (100, 0), streamed at its own size.
    tk::HoldLiveScreen({{0, 0, 100, 50}, {100, 0, 30, 20}});
    const tk::Services& s = tk::SystemServices();
    tk::FollowLivePointer(10, 10);
    EXPECT_EQ(s.samplePointer(0).pixel, -1);  // nothing before the first picture

    const TestFrame a(200, 100, PixelLayout::BGRx), b(30, 20, PixelLayout::RGBA);
    tk::ShowStreamFrame(0, a.frame);
    EXPECT_FALSE(tk::LiveScreenComplete(*tk::HeldLiveScreen()));
    tk::ShowStreamFrame(1, b.frame);
    EXPECT_TRUE(tk::LiveScreenComplete(*tk::HeldLiveScreen()));

    struct Case {
        double x, y;   // on the layer
        tk::Color is;  // the colour read there
    } cases[] = {
        {0, 0, Expected(0, 0)},          {10, 10, Expected(20, 20)}, {10.5, 10.5, Expected(21, 21)},
        {99.9, 49.9, Expected(199, 99)}, {100, 0, Expected(0, 0)},   {112, 7, Expected(12, 7)},
        {129, 19, Expected(29, 19)},
    };
    for (const Case& c : cases) {
        tk::FollowLivePointer(c.x, c.y);
        const tk::PointerSample sample = s.samplePointer(1);
        EXPECT_EQ(sample.pixel, c.is) << c.x << "," << c.y;
        EXPECT_EQ(tk::ColorFromPixel(sample.around.pixels[4]), c.is) << c.x << "," << c.y;
    }
    // The keys move the pointer by stream pixels, kept on its stream.
    tk::FollowLivePointer(10, 10);
    s.movePointer({s.pointerPosition().x + 1, s.pointerPosition().y});
    EXPECT_EQ(s.samplePointer(0).pixel, Expected(21, 20));
    s.movePointer({-5, 500});
    EXPECT_EQ(s.samplePointer(0).pixel, Expected(0, 99));

    // A picture taken back reads as nothing; the monitor keeps its place.
    tk::ShowStreamFrame(1, StreamFrame());
    tk::FollowLivePointer(112, 7);
    EXPECT_EQ(s.samplePointer(0).pixel, -1);
    tk::ShowStreamFrame(1, b.frame);
    EXPECT_EQ(s.samplePointer(0).pixel, Expected(12, 7));

    tk::ForgetStreamFrames();  // the stream went away: no colour at all
    EXPECT_EQ(s.samplePointer(0).pixel, -1);
}

TEST(PipeWireBufferTest, OnlyABufferWithAWholePictureIsShown) {
    std::vector<std::uint8_t> memory(64 * 4 * 10 + 16);
    struct Case {
        const char* what;
        tk::qt::BufferPlane plane;
        bool shown;
    } cases[] = {
        {"picture", {memory.data(), std::uint32_t(memory.size()), 16, 2560, 256, false}, true},
        {"no stride given", {memory.data(), std::uint32_t(memory.size()), 0, 2560, 0, false}, true},
        {"cursor only", {memory.data(), std::uint32_t(memory.size()), 0, 0, 256, false}, false},
        {"corrupted", {memory.data(), std::uint32_t(memory.size()), 0, 2560, 256, true}, false},
        {"not mapped", {nullptr, std::uint32_t(memory.size()), 0, 2560, 256, false}, false},
        {"stride short of a row",
         {memory.data(), std::uint32_t(memory.size()), 0, 2560, 200, false},
         false},
        {"past the buffer's end",
         {memory.data(), std::uint32_t(memory.size()), 32, 2560, 256, false},
         false},
    };
    for (const Case& c : cases) {
        StreamFrame frame;
        EXPECT_EQ(tk::qt::FrameOfBuffer(c.plane, 64, 10, PixelLayout::BGRx, frame), c.shown)
            << c.what;
        if (c.shown) {
            EXPECT_EQ(frame.data, memory.data() + c.plane.offset) << c.what;
        }
    }
}

}  // namespace
