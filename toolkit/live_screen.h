// The screen as the desktop streams it while picking (a Wayland desktop's
// screen cast). The stream's buffers are only looked at, never copied: the
// newest picture of each stream stays where it arrived, and the screen
// services read from it just the pixels they need around the pointer.
// While a live screen is held, "physical screen pixels" are the streams'
// pixels, laid out side by side in one plane of picture coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/screen_picture.h"
#include "toolkit/surface.h"
#include "toolkit/types.h"

namespace tk {

// The byte order of a 32-bit pixel in memory; the x byte is padding.
enum class PixelLayout { BGRx, RGBx, BGRA, RGBA };

// A view of one picture of a stream, in memory the stream owns.
struct StreamFrame {
    const std::uint8_t* data = nullptr;  // null: no picture yet
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next
    PixelLayout layout = PixelLayout::BGRx;
};

// The frame's pixel, -1 outside it or with no picture; a copy of an area,
// black outside the picture.
Color FramePixel(const StreamFrame& frame, int x, int y);
Surface FrameArea(const StreamFrame& frame, const Rect& area);

// Streams lie this far apart in picture coordinates, wider than any stream.
inline constexpr int StreamSpacing = 1 << 16;

struct LiveScreen {
    // One per stream: where its monitor lies in the layer's coordinates (the
    // position and size the desktop gives the stream) and its pixels in
    // picture coordinates, at (stream * StreamSpacing, 0) in the frame's size.
    std::vector<PictureMonitor> monitors;
    std::vector<StreamFrame> frames;
    Point pointer;  // in picture coordinates
    bool pointerKnown = false;
};

// Holds a live screen of streams over the given layer rectangles, with no
// picture yet: until a stream's first picture its pixels read -1.
void HoldLiveScreen(const std::vector<Rect>& layer);
void ReleaseLiveScreen();
LiveScreen* HeldLiveScreen();
// A new picture of the stream; the view must stay valid until the next one
// or until the screen is released. A picture of another size maps its
// monitor anew; one with no data forgets the stream's picture.
void ShowStreamFrame(std::size_t stream, const StreamFrame& frame);
// Forgets every picture (the stream went away): pixels read -1 again.
void ForgetStreamFrames();
// Whether every stream has shown a picture.
bool LiveScreenComplete(const LiveScreen& screen);

// Moves the pointer to a picture point (kept on a stream that has a
// picture when it can be) or to the picture point under a layer point.
void MoveLivePointer(Point to);
void FollowLivePointer(double layerX, double layerY);

Color LivePixel(const LiveScreen& screen, int x, int y);
Surface LiveArea(const LiveScreen& screen, const Rect& area);

// Why the screen is not live while picking on a desktop that could stream
// it: the picker says so beside the frozen picture it falls back to.
enum class LiveScreenLoss {
    None,          // live, or no pick under way
    NoScreenCast,  // the desktop offers no screen cast
    Refused,       // the desktop or the user said no
    Failed,        // an error on the way to the stream
    NoFrames,      // the stream showed nothing in time
    StreamLost,    // the stream failed while picking
};
LiveScreenLoss WhyNotLive();
void SetWhyNotLive(LiveScreenLoss loss);

}  // namespace tk
