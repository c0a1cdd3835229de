// A picture kept as the drawing calls that made it, so that a canvas moved
// to a display of another scale is drawn anew at that scale, pixel for pixel
// what drawing it there from the start gives, instead of being stretched.
#pragma once

#include "toolkit/surface.h"

namespace tk {

// Notes a drawing call just made on the surface. An opaque call forgets the
// calls whose pixels it covers whole; one that covers the surface forgets all.
void RecordDrawing(Surface& s, DrawOp op);
// Makes the call on the surface and notes it.
void ApplyDrawing(Surface& s, DrawOp op);
// The picture at another scale: drawn anew from its history, or resampled
// where the history is incomplete.
Surface Redrawn(const Surface& s, double scale);
// Notes the call without drawing it, where the history can draw the picture
// later: a canvas of a window that shows nothing yet, repainted many times
// while it is built, is drawn once. False where the call must be drawn now.
bool DeferDrawing(Surface& s, const DrawOp& op);
// Draws the pixels from the history where calls were deferred.
void CatchUpDrawing(Surface& s);

}  // namespace tk
