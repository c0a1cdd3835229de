/*
 * Keeps at most one live screen, built by HoldLiveScreen from the layer rectangles and fed by
 * ShowStreamFrame with views of each stream's newest buffer. LivePixel and LiveArea map a picture
 * column to its stream by dividing by StreamSpacing, then read that stream's bytes in place. The
 * pointer shares these picture coordinates: MoveLivePointer clamps it to one stream's picture,
 * FollowLivePointer maps a layer point, and ShowStreamFrame rescales it when a frame changes size.
 * The loss reason is kept apart from the held screen.
 */
#include "toolkit/live_screen.h"

#include <algorithm>
#include <cmath>

namespace tk {
namespace {

// Empty until HoldLiveScreen; every function that changes the screen returns early while it is
// empty.
std::optional<LiveScreen> Held;
LiveScreenLoss Loss = LiveScreenLoss::None;

// Where each layout keeps red, green and blue in a pixel's four bytes.
struct ChannelPlaces {
    int red, green, blue;
};

// Only RGBx and RGBA put red first; every other layout takes the blue-first order.
ChannelPlaces PlacesOf(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::RGBx:
        case PixelLayout::RGBA:
            return {0, 1, 2};
        default:
            return {2, 1, 0};
    }
}

// 0xFFRRGGBB, as surfaces keep pixels; alpha is ignored, the screen is opaque.
std::uint32_t WordAt(const std::uint8_t* p, ChannelPlaces c) {
    return 0xFF000000u | std::uint32_t(p[c.red]) << 16 | std::uint32_t(p[c.green]) << 8 |
           std::uint32_t(p[c.blue]);
}

bool Inside(const StreamFrame& frame, int x, int y) {
    return frame.data && x >= 0 && y >= 0 && x < frame.width && y < frame.height;
}

// The stream whose picture column holds the picture point.
std::optional<std::size_t> StreamAt(const LiveScreen& screen, int x) {
    if (x < 0) return std::nullopt;
    // For example, x = 70000 with a spacing of 65536 falls on stream 1.
    const std::size_t stream = std::size_t(x) / StreamSpacing;
    if (stream >= screen.frames.size()) return std::nullopt;
    return stream;
}

}  // namespace

Color FramePixel(const StreamFrame& frame, int x, int y) {
    if (!Inside(frame, x, y)) return -1;
    // Rows lie stride bytes apart, which may be more than width * 4.
    const std::uint8_t* p = frame.data + std::ptrdiff_t(y) * frame.stride + std::ptrdiff_t(x) * 4;
    return ColorFromPixel(WordAt(p, PlacesOf(frame.layout)));
}

Surface FrameArea(const StreamFrame& frame, const Rect& area) {
    // A negative size gives an empty surface; every pixel starts at 0.
    Surface copy(std::max(area.width, 0), std::max(area.height, 0), 0);
    if (!frame.data) return copy;
    const ChannelPlaces places = PlacesOf(frame.layout);
    // Only the rows and columns that lie on the picture are touched.
    const int left = std::max(area.x, 0), right = std::min(area.x + area.width, frame.width);
    const int top = std::max(area.y, 0), bottom = std::min(area.y + area.height, frame.height);
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* row = frame.data + std::ptrdiff_t(y) * frame.stride;
        // Indexed from the area's origin, so columns off the picture stay 0.
        std::uint32_t* out = copy.pixels.data() + std::size_t(y - area.y) * copy.width;
        for (int x = left; x < right; ++x)
            out[x - area.x] = WordAt(row + std::ptrdiff_t(x) * 4, places);
    }
    return copy;
}

void HoldLiveScreen(const std::vector<Rect>& layer) {
    Held.emplace();
    for (std::size_t i = 0; i < layer.size(); ++i)
        Held->monitors.push_back({layer[i], {int(i) * StreamSpacing, 0, 0, 0}});
    Held->frames.resize(layer.size());
}

void ReleaseLiveScreen() {
    Held.reset();
}

LiveScreen* HeldLiveScreen() {
    return Held ? &*Held : nullptr;
}

void ShowStreamFrame(std::size_t stream, const StreamFrame& frame) {
    // A stream number past the held streams is ignored.
    if (!Held || stream >= Held->frames.size()) return;
    Held->frames[stream] = frame;
    if (!frame.data) return;  // gone: the monitor keeps its place
    Rect& pixels = Held->monitors[stream].picture;
    // A frame of the same size leaves the monitor and the pointer as they are.
    if (pixels.width == frame.width && pixels.height == frame.height) return;
    // The pointer keeps its place on the monitor when the picture's size
    // changes (a new scale or mode).
    const bool onThis = Held->pointerKnown && StreamAt(*Held, Held->pointer.x) == stream &&
                        pixels.width > 0 && pixels.height > 0;
    // Taken before the size changes, so the scaling below uses the old offsets.
    const Point relative = {Held->pointer.x - pixels.x, Held->pointer.y - pixels.y};
    const Rect before = pixels;
    pixels.width = frame.width;
    pixels.height = frame.height;
    // Integer scaling: relative x 100 over an old width of 1000 and a new width of 2000 gives 200.
    if (onThis)
        Held->pointer = {pixels.x + relative.x * frame.width / before.width,
                         relative.y * frame.height / before.height};
}

void ForgetStreamFrames() {
    if (!Held) return;
    for (StreamFrame& frame : Held->frames)
        frame = StreamFrame();
}

bool LiveScreenComplete(const LiveScreen& screen) {
    return std::all_of(screen.frames.begin(), screen.frames.end(),
                       [](const StreamFrame& f) { return f.data != nullptr; });
}

void MoveLivePointer(Point to) {
    if (!Held) return;
    // Kept on the picture of the stream it is over (or was over).
    std::optional<std::size_t> stream = StreamAt(*Held, to.x);
    // A point off every stream stays on the stream the pointer was already on.
    if (!stream && Held->pointerKnown) stream = StreamAt(*Held, Held->pointer.x);
    if (!stream) return;
    const Rect& pixels = Held->monitors[*stream].picture;
    // A stream with no picture yet has no size, so the pointer does not move.
    if (pixels.width <= 0 || pixels.height <= 0) return;
    Held->pointer = {std::clamp(to.x, pixels.x, pixels.x + pixels.width - 1),
                     std::clamp(to.y, pixels.y, pixels.y + pixels.height - 1)};
    Held->pointerKnown = true;
}

void FollowLivePointer(double layerX, double layerY) {
    if (!Held) return;
    // When no picture point lies under the layer point, the pointer keeps its place.
    if (const auto at = PicturePointAt(Held->monitors, layerX, layerY)) {
        Held->pointer = *at;
        Held->pointerKnown = true;
    }
}

Color LivePixel(const LiveScreen& screen, int x, int y) {
    const auto stream = StreamAt(screen, x);
    if (!stream) return -1;
    // The stream's offset is taken off to give the column inside its frame.
    return FramePixel(screen.frames[*stream], x - int(*stream) * StreamSpacing, y);
}

Surface LiveArea(const LiveScreen& screen, const Rect& area) {
    // The area around a pointer lies on one stream: the pointer's.
    const int middle = area.x + area.width / 2;
    const auto stream = StreamAt(screen, middle);
    // An area off every stream comes back all black.
    if (!stream) return Surface(std::max(area.width, 0), std::max(area.height, 0), 0);
    const int offset = int(*stream) * StreamSpacing;
    return FrameArea(screen.frames[*stream], {area.x - offset, area.y, area.width, area.height});
}

LiveScreenLoss WhyNotLive() {
    return Loss;
}

// Stored apart from Held, so it can be set with no live screen held.
void SetWhyNotLive(LiveScreenLoss loss) {
    Loss = loss;
}

}  // namespace tk
