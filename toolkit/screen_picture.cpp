/*
 * Holds at most one picture of the screen in a file-level optional and answers pixel, area and
 * pointer queries from it in picture pixels. MonitorsInPicture builds the table that ties each
 * monitor's layer rectangle to its block of picture pixels. PicturePointAt walks that table to
 * turn a layer point into a picture pixel, which the pixel and area reads then take.
 */
#include "toolkit/screen_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tk {
namespace {

std::optional<ScreenPicture> Held;

// An empty list gives a default Rect. Example: {0,0,1920,1080} and {1920,-200,2560,1440} give
// {0,-200,4480,1440}.
Rect BoundingBox(const std::vector<Rect>& rects) {
    if (rects.empty()) return {};
    int left = rects[0].x, top = rects[0].y;
    int right = left + rects[0].width, bottom = top + rects[0].height;
    for (const Rect& r : rects) {
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    return {left, top, right - left, bottom - top};
}

// Rounds half away from zero, and works in double so v times numerator cannot overflow int.
int Scaled(int v, int numerator, int denominator) {
    return static_cast<int>(std::lround(double(v) * numerator / denominator));
}

}  // namespace

// Each edge is scaled on its own, so monitors that touch on the desktop share one rounded edge in
// the picture. Example: a box width of 4480 and a picture width of 2240 put desktop x 1920 at
// picture column 960. The lists pair by index, and the longer one's extra entries are dropped.
std::vector<PictureMonitor> MonitorsInPicture(const std::vector<Rect>& desktop,
                                              const std::vector<Rect>& layer, Size picture) {
    std::vector<PictureMonitor> monitors;
    const Rect box = BoundingBox(desktop);
    if (box.width <= 0 || box.height <= 0 || picture.width <= 0 || picture.height <= 0)
        return monitors;
    for (std::size_t i = 0; i < desktop.size() && i < layer.size(); ++i) {
        const Rect& d = desktop[i];
        const int left = Scaled(d.x - box.x, picture.width, box.width);
        const int top = Scaled(d.y - box.y, picture.height, box.height);
        const int right = Scaled(d.x + d.width - box.x, picture.width, box.width);
        const int bottom = Scaled(d.y + d.height - box.y, picture.height, box.height);
        monitors.push_back({layer[i], {left, top, right - left, bottom - top}});
    }
    return monitors;
}

// The first monitor whose half-open layer rectangle holds the point wins. Example: layer
// {0,0,1280,720} shown by picture {0,0,1920,1080}: x 640.5 gives 960.75, which floors to 960; the
// clamp keeps the far edge inside that monitor.
std::optional<Point> PicturePointAt(const std::vector<PictureMonitor>& monitors, double x,
                                    double y) {
    for (const PictureMonitor& m : monitors) {
        const Rect& l = m.layer;
        if (l.width <= 0 || l.height <= 0 || m.picture.width <= 0 || m.picture.height <= 0 ||
            x < l.x || y < l.y || x >= l.x + l.width || y >= l.y + l.height)
            continue;
        // The picture pixel whose span holds the point; floor, so that the
        // pixel a fine pointer is on is the one it reads.
        const int px = static_cast<int>(std::floor((x - l.x) * m.picture.width / l.width));
        const int py = static_cast<int>(std::floor((y - l.y) * m.picture.height / l.height));
        return Point{m.picture.x + std::clamp(px, 0, m.picture.width - 1),
                     m.picture.y + std::clamp(py, 0, m.picture.height - 1)};
    }
    return std::nullopt;
}

void HoldScreenPicture(Surface pixels, std::vector<PictureMonitor> monitors) {
    // emplace first destroys any picture held before.
    Held.emplace();
    Held->pixels = std::move(pixels);
    Held->monitors = std::move(monitors);
    Held->pointer = {Held->pixels.width / 2, Held->pixels.height / 2};
}

void ReleaseScreenPicture() {
    Held.reset();  // the optional's storage goes with its vector's buffer
}

ScreenPicture* HeldScreenPicture() {
    return Held ? &*Held : nullptr;
}

void MovePicturePointer(Point to) {
    // An empty picture is left alone, because its clamp bounds would fall below zero.
    if (!Held || Held->pixels.width <= 0 || Held->pixels.height <= 0) return;
    Held->pointer = {std::clamp(to.x, 0, Held->pixels.width - 1),
                     std::clamp(to.y, 0, Held->pixels.height - 1)};
}

Color PicturePixel(const ScreenPicture& picture, int x, int y) {
    const Surface& s = picture.pixels;
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return -1;
    return ColorFromPixel(s.pixels[std::size_t(y) * s.width + x]);
}

Surface PictureArea(const ScreenPicture& picture, const Rect& area) {
    // Colour 0 is stored as 0xFF000000, and picture words are copied unchanged. Example: area
    // {-2,0,4,1} gives two black pixels, then pixels 0 and 1 of row 0.
    Surface copy(area.width, area.height, 0);
    const Surface& s = picture.pixels;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const int sx = area.x + x, sy = area.y + y;
            if (sx >= 0 && sy >= 0 && sx < s.width && sy < s.height)
                copy.pixels[std::size_t(y) * copy.width + x] =
                    s.pixels[std::size_t(sy) * s.width + sx];
        }
    return copy;
}

}  // namespace tk
