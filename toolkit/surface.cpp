/*
 * Keeps pixels at device size, ceil(logical × scale), while the drawing helpers take logical
 * coordinates, round them to device edges and clip to the surface. A surface from Unfilled has no
 * pixels yet and is marked stale, with its size and fill in its history; CopySurface and PixelAt
 * then read a redrawn copy, and a packed surface is unpacked before raw access. Colours and stored
 * words differ by a byte swap and an opaque top byte.
 */
#include "toolkit/surface.h"

#include "toolkit/draw_history.h"
#include "toolkit/packed_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace tk {

namespace {

int ClampedSize(int n) {
    return n < 0 ? 0 : n;
}

int DeviceSize(int logical, double scale) {
    // The small subtraction keeps a product that floating point puts a hair above a whole number,
    // such as 11.000000000000002, at 11 rather than 12. Sizes past int's range are held at its
    // maximum.
    const double device = std::ceil(ClampedSize(logical) * scale - 1e-9);
    return device < std::numeric_limits<int>::max() ? static_cast<int>(device)
                                                    : std::numeric_limits<int>::max();
}

std::int64_t Clamp(std::int64_t v, std::int64_t low, std::int64_t high) {
    return std::min(std::max(v, low), high);
}

}  // namespace

// Unfilled sets the sizes and history; this then gives the surface pixels of the fill and clears
// the stale mark.
Surface::Surface(int w, int h, Color fill, double s) : Surface(Unfilled(w, h, fill, s)) {
    pixels.assign(static_cast<std::size_t>(width) * height, PixelFromColor(fill));
    stale = false;
}

Surface Surface::Unfilled(int w, int h, Color fill, double s) {
    Surface blank;
    // A scale of zero or less becomes 1. The pixels stay empty, so stale tells readers to redraw
    // from history.
    blank.scale = s > 0 ? s : 1;
    blank.width = DeviceSize(w, blank.scale);
    blank.height = DeviceSize(h, blank.scale);
    blank.logicalWidth = blank.history.width = ClampedSize(w);
    blank.logicalHeight = blank.history.height = ClampedSize(h);
    blank.history.fill = fill;
    blank.stale = true;
    return blank;
}

void Surface::Resize(int w, int h, Color fill) {
    CatchUpDrawing(*this);
    UnpackPixels(*this);
    // The old content lands at the origin, clipped to the new size, with the fill around it.
    // History is moved over before the assignment, so the recorded Resize step extends the old
    // history.
    Surface resized(w, h, fill, scale);
    CopySurface(resized, *this, 0, 0);
    resized.history = std::move(history);
    *this = std::move(resized);
    DrawOp op;
    op.kind = DrawOp::Resize;
    op.w = w;
    op.h = h;
    op.first = fill;
    RecordDrawing(*this, std::move(op));
}

std::int64_t DeviceEdge(const Surface& s, std::int64_t v) {
    // At scale 1 the edge is exact. Otherwise it rounds half away from zero, so at scale 1.5
    // logical 3 becomes device 5.
    if (s.scale == 1) return v;
    return std::llround(static_cast<double>(v) * s.scale);
}

std::uint32_t PixelFromColor(Color c) {
    // Swaps the lowest and third bytes and sets the top byte: colour 0x0000FF becomes 0xFFFF0000.
    // ColorFromPixel swaps back and drops the top byte.
    auto u = static_cast<std::uint32_t>(c);
    return 0xFF000000u | ((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF);
}

Color ColorFromPixel(std::uint32_t p) {
    return static_cast<Color>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
}

void FillRect(Surface& s, int x, int y, int w, int h, Color c) {
    // Edges are taken in 64 bits so x + w cannot overflow, then rounded and clamped to the
    // surface. std::max keeps a negative width from filling backwards.
    const std::int64_t right = std::int64_t{x} + w, bottom = std::int64_t{y} + h;
    const std::int64_t x0 = Clamp(DeviceEdge(s, x), 0, s.width);
    const std::int64_t y0 = Clamp(DeviceEdge(s, y), 0, s.height);
    const std::int64_t x1 = Clamp(DeviceEdge(s, right), 0, s.width);
    const std::int64_t y1 = Clamp(DeviceEdge(s, bottom), 0, s.height);
    const std::uint32_t p = PixelFromColor(c);
    for (std::int64_t row = y0; row < y1; ++row) {
        auto* line = s.pixels.data() + row * s.width;
        std::fill(line + x0, line + std::max(x0, x1), p);
    }
}

void OutlineRect(Surface& s, int x, int y, int w, int h, Color c) {
    if (w <= 0 || h <= 0) return;
    FillRect(s, x, y, w, 1, c);
    FillRect(s, x, static_cast<int>(std::int64_t{y} + h - 1), w, 1, c);
    FillRect(s, x, y, 1, h, c);
    FillRect(s, static_cast<int>(std::int64_t{x} + w - 1), y, 1, h, c);
}

void DrawLine(Surface& s, int x1, int y1, int x2, int y2, Color c) {
    // A line wholly beyond one side of the surface cannot touch it.
    const int w = s.logicalWidth, h = s.logicalHeight;
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= w && x2 >= w) || (y1 >= h && y2 >= h))
        return;
    // Bresenham's line over logical points, in 64 bits so differences of far-apart ints fit.
    // Points off the surface are skipped, but the walk goes on. Example (0,0) to (3,1): dx 3, dy
    // -1, err 2, giving (0,0), (1,0), (2,1), (3,1).
    std::int64_t x = x1, y = y1;
    const std::int64_t dx = std::llabs(std::int64_t{x2} - x1);
    const std::int64_t dy = -std::llabs(std::int64_t{y2} - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    std::int64_t err = dx + dy;
    for (;;) {
        // Each logical point of the line is a block of device pixels.
        if (x >= 0 && y >= 0 && x < w && y < h)
            FillRect(s, static_cast<int>(x), static_cast<int>(y), 1, 1, c);
        if (x == x2 && y == y2) break;
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void FillHorizontalGradient(Surface& s, int x, int y, int w, int h, Color left, Color right) {
    if (w <= 0) return;
    auto channel = [](Color c, int shift) {
        return (static_cast<std::uint32_t>(c) >> shift) & 0xFF;
    };
    for (int col = 0; col < w; ++col) {
        // t runs from 0 up to (w-1)/w, so the first column is exactly left and the last stops
        // short of right. Example: w 4, channel 0 from 0 to 255 gives 0, 64, 128, 191. Only the
        // three low bytes are mixed.
        const double t = static_cast<double>(col) / w;
        Color mixed = 0;
        for (int shift : {0, 8, 16}) {
            const double v = channel(left, shift) * (1.0 - t) + channel(right, shift) * t;
            mixed |= static_cast<Color>(std::lround(v)) << shift;
        }
        FillRect(s, static_cast<int>(std::int64_t{x} + col), y, 1, h, mixed);
    }
}

void CopySurface(Surface& dst, const Surface& src, int x, int y) {
    if (src.width == 0 || src.height == 0) return;
    // The source is const, so a stale source is read through a redrawn copy and a packed one
    // through an unpacked copy.
    if (src.stale) return CopySurface(dst, Redrawn(src, src.scale), x, y);
    if (IsPacked(src)) {
        Surface unpacked = src;
        UnpackPixels(unpacked);
        return CopySurface(dst, unpacked, x, y);
    }
    const std::int64_t left = DeviceEdge(dst, x), top = DeviceEdge(dst, y);
    if (src.scale == dst.scale) {
        // Columns are clipped once for all rows. Example: left -3, a source 10 wide and a
        // destination 8 wide give source columns 3 to 9 at destination columns 0 to 6.
        const std::int64_t col0 = std::max<std::int64_t>(0, -left);
        const std::int64_t col1 = std::min<std::int64_t>(src.width, dst.width - left);
        if (col0 >= col1) return;
        for (int row = 0; row < src.height; ++row) {
            const std::int64_t dy = top + row;
            if (dy < 0 || dy >= dst.height) continue;
            const auto* from = src.pixels.data() + std::size_t(row) * src.width;
            std::copy(from + col0, from + col1, dst.pixels.data() + dy * dst.width + left + col0);
        }
        return;
    }
    // Another scale: each device pixel of dst takes the source pixel under
    // its centre.
    const std::int64_t x0 = Clamp(left, 0, dst.width);
    const std::int64_t x1 =
        Clamp(DeviceEdge(dst, std::int64_t{x} + src.logicalWidth), 0, dst.width);
    const std::int64_t y0 = Clamp(top, 0, dst.height);
    const std::int64_t y1 =
        Clamp(DeviceEdge(dst, std::int64_t{y} + src.logicalHeight), 0, dst.height);
    // Example: destination scale 2, source scale 1, x 0: device column 3 has its centre at 3.5,
    // which is logical 1.75 and source column 1. The clamp holds the index inside the source.
    const auto sourceIndex = [&](std::int64_t device, int origin, int size) {
        const double logical = (static_cast<double>(device) + 0.5) / dst.scale - origin;
        return Clamp(static_cast<std::int64_t>(std::floor(logical * src.scale)), 0, size - 1);
    };
    for (std::int64_t row = y0; row < y1; ++row) {
        const auto* from =
            src.pixels.data() + std::size_t(sourceIndex(row, y, src.height)) * src.width;
        auto* to = dst.pixels.data() + row * dst.width;
        for (std::int64_t col = x0; col < x1; ++col)
            to[col] = from[sourceIndex(col, x, src.width)];
    }
}

void EnlargeNearest(Surface& dst, const Surface& src, int factor) {
    // Set before the factor check, so even a factor below 1 leaves it false.
    dst.history.complete = false;  // from pixels, not from drawing calls
    if (factor < 1) return;
    // Device columns and rows where each source pixel's block begins.
    const auto edges = [&](int count, int limit) {
        std::vector<int> at;
        for (std::int64_t i = 0; i <= count; ++i) {
            const std::int64_t e = Clamp(DeviceEdge(dst, i * factor), 0, limit);
            at.push_back(static_cast<int>(e));
            if (e == limit) break;
        }
        return at;
    };
    const std::vector<int> cols = edges(src.width, dst.width);
    const std::vector<int> rows = edges(src.height, dst.height);
    // Fewer than two edges means no block fits, as with a destination of no width.
    if (cols.size() < 2 || rows.size() < 2) return;
    const int w = cols.back();
    // Each source row is spread once, in runs of one block each, and the
    // following rows of its block are copies of that one: the magnifier does
    // this on every tick.
    for (std::size_t sy = 0; sy + 1 < rows.size(); ++sy) {
        if (rows[sy] == rows[sy + 1]) continue;
        const auto* from = src.pixels.data() + sy * src.width;
        auto* row = dst.pixels.data() + std::size_t(rows[sy]) * dst.width;
        for (std::size_t sx = 0; sx + 1 < cols.size(); ++sx)
            std::fill(row + cols[sx], row + cols[sx + 1], from[sx]);
        for (int copy = rows[sy] + 1; copy < rows[sy + 1]; ++copy)
            std::copy_n(row, w, dst.pixels.data() + std::size_t(copy) * dst.width);
    }
}

Color PixelAt(const Surface& s, int x, int y) {
    if (x < 0 || y < 0 || x >= s.logicalWidth || y >= s.logicalHeight) return -1;
    if (s.stale) return PixelAt(Redrawn(s, s.scale), x, y);
    // The cap to the last device column catches rounding at small scales. Scale 0.25 with logical
    // width 3 gives one device column, and x 2 maps to 0.5, rounded to 1, then capped to 0. A
    // surface with no device pixels gives -1.
    const std::int64_t col = std::min<std::int64_t>(DeviceEdge(s, x), s.width - 1);
    const std::int64_t row = std::min<std::int64_t>(DeviceEdge(s, y), s.height - 1);
    if (col < 0 || row < 0) return -1;
    if (IsPacked(s)) return ColorFromPixel(PackedWord(s, int(col), int(row)));
    return ColorFromPixel(s.pixels[std::size_t(row) * s.width + col]);
}

}  // namespace tk
