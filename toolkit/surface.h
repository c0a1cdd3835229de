// Pixel buffers of canvases and images, and the drawing primitives that work
// on them. Everything here is portable and pixel-exact; only text is drawn by
// the backend's font engine (see backend.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/types.h"

namespace tk {

// Words are 0xFFRRGGBB, which a 32-bit native image reads directly (the top
// byte is set because some font engines treat it as alpha; nothing reads it).
//
// A surface has a logical size, in the layout's pixels, and a scale: the
// display's device pixels per logical pixel. width, height and pixels are the
// device pixels, the logical size times the scale, rounded up. Every drawing
// call below takes logical coordinates and fills the device pixels between
// the rounded edges, edge(v) = round(v x scale), so neighbouring shapes tile
// without gaps and a one-pixel line becomes a crisp block line. At scale 1
// logical and device pixels are the same.
struct Surface;

// One drawing call on a surface, in logical coordinates, kept so that the
// picture can be drawn again at another scale (see draw_history.h).
struct DrawOp {
    enum Kind { Fill, Outline, Line, Gradient, Copy, Text, TransparentText, Resize };
    Kind kind = Fill;
    int x = 0, y = 0, w = 0, h = 0;  // Line: x1, y1, x2, y2
    Color first = 0, second = 0;     // the colour; a gradient's right or a text's back
    FontHandle font = 0;
    std::u16string text;
    std::shared_ptr<const Surface> source;  // Copy: the picture as it was copied
};

// The drawing calls that made a surface's picture, from a blank surface of
// a size and colour; incomplete once something drew on it otherwise.
struct DrawHistory {
    std::vector<DrawOp> ops;
    int width = 0, height = 0;
    Color fill = 0;
    bool complete = true;
};

struct Surface {
    int width = 0;  // device pixels
    int height = 0;
    std::vector<std::uint32_t> pixels;  // empty while packed
    std::vector<std::uint32_t> runs;    // the picture while packed (see packed_pixels.h)
    // The history has calls the pixels lack yet: drawn on while its window
    // showed nothing (see DeferDrawing in draw_history.h).
    bool stale = false;
    int logicalWidth = 0;
    int logicalHeight = 0;
    double scale = 1;
    DrawHistory history;

    Surface() = default;
    Surface(int w, int h, Color fill, double scale = 1);
    // A blank surface whose pixels are filled only when first needed (see
    // CatchUpDrawing): a canvas of a window that shows nothing yet.
    static Surface Unfilled(int w, int h, Color fill, double scale = 1);
    // Changes the logical size, keeping the scale and what was drawn at the
    // top left, and filling the new area with the given colour.
    void Resize(int w, int h, Color fill);
};

// The device pixel at which logical coordinate v begins.
std::int64_t DeviceEdge(const Surface& s, std::int64_t v);

// The pointer and the screen around it, read at one moment.
struct PointerSample {
    Point position;
    Color pixel = -1;  // under the pointer; -1 when it cannot be read
    Surface around;    // the square of side 2 * radius + 1 centred on it; black off the screen
};

std::uint32_t PixelFromColor(Color c);
Color ColorFromPixel(std::uint32_t pixel);

// The area of columns x..x+w-1 and rows y..y+h-1, clipped to the surface.
void FillRect(Surface& s, int x, int y, int w, int h, Color c);
// A one-pixel border on the same area.
void OutlineRect(Surface& s, int x, int y, int w, int h, Color c);
// A one-pixel line that includes both end points.
void DrawLine(Surface& s, int x1, int y1, int x2, int y2, Color c);
// Left colour at column x, approaching the right colour at column x + w.
void FillHorizontalGradient(Surface& s, int x, int y, int w, int h, Color left, Color right);
// Copies src with its top-left corner at (x, y); a source of another scale is
// resampled to the nearest device pixel.
void CopySurface(Surface& dst, const Surface& src, int x, int y);
// Nearest-neighbour enlargement: every device pixel of src becomes a
// factor x factor block of logical pixels of dst, from dst's top left; what
// does not fit in dst is dropped. (src is typically a grab of physical screen
// pixels.)
void EnlargeNearest(Surface& dst, const Surface& src, int factor);
// The colour of one logical pixel (its top-left device pixel), or -1 outside
// the surface.
Color PixelAt(const Surface& s, int x, int y);

}  // namespace tk
