// A picture of the whole screen held while picking, where the tool cannot read
// the screen itself (a Wayland desktop hands one over through its portal).
// While it is held, the screen services answer from it: "physical screen
// pixels" are then the picture's pixels, and the pointer is the point the
// pick layer last saw, or the one the keys moved it to.
#pragma once

#include <optional>
#include <vector>

#include "toolkit/surface.h"
#include "toolkit/types.h"

namespace tk {

// One monitor: where it lies in the pick layer's coordinates, and which
// pixels of the picture show it.
struct PictureMonitor {
    Rect layer;
    Rect picture;
};

// The monitors' places in a picture of the whole desktop. desktop gives each
// monitor's rectangle in the desktop's physical coordinates (so the scale of
// each is already in it), layer the same monitor in the layer's coordinates.
// The picture spans the bounding box of all monitors with one scale, the
// largest, as desktops make them; a picture of another shape is stretched to
// fit, a little, rather than read at the wrong place.
std::vector<PictureMonitor> MonitorsInPicture(const std::vector<Rect>& desktop,
                                              const std::vector<Rect>& layer, Size picture);

// The picture pixel under a layer point (fractional where the layer's
// coordinates are coarser than device pixels); nothing off every monitor.
std::optional<Point> PicturePointAt(const std::vector<PictureMonitor>& monitors, double x,
                                    double y);

struct ScreenPicture {
    Surface pixels;  // scale 1: one word per picture pixel
    std::vector<PictureMonitor> monitors;
    Point pointer;  // in picture pixels
};

// Takes the picture; the pointer starts at its middle.
void HoldScreenPicture(Surface pixels, std::vector<PictureMonitor> monitors);
// Frees it, memory and all.
void ReleaseScreenPicture();
// The held picture, or null.
ScreenPicture* HeldScreenPicture();
// Moves the held picture's pointer, kept inside the picture.
void MovePicturePointer(Point to);

// The picture's pixel, -1 outside it; a copy of an area, black outside.
Color PicturePixel(const ScreenPicture& picture, int x, int y);
Surface PictureArea(const ScreenPicture& picture, const Rect& area);

}  // namespace tk
