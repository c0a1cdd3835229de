// A surface's picture kept as runs of equal pixels, row by row, in place of
// its pixel buffer. Panels are large and mostly flat: packed, a picture the
// window already shows takes a small part of the memory. Drawing on a packed
// surface unpacks it first (see draw_history.cpp); reading a pixel does not.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/surface.h"

namespace tk {

// Below this many bytes of pixels a picture is not worth packing.
constexpr std::size_t PackFromBytes = 16 << 10;
inline bool WorthPacking(const Surface& s) {
    return s.pixels.size() * sizeof(std::uint32_t) >= PackFromBytes;
}

bool IsPacked(const Surface& s);
// Packs the pixels where the runs take at most half their memory, and gives
// the pixel buffer back; true when the surface is packed afterwards.
bool PackPixels(Surface& s);
// The pixel buffer again, as it was packed.
void UnpackPixels(Surface& s);
// Rows first..last-1 of a packed surface into a buffer of its width x height
// words, at their places; the other rows are left as they are.
void UnpackRows(const Surface& s, int first, int last, std::uint32_t* into);
// The word at device column x, row y of a packed surface.
std::uint32_t PackedWord(const Surface& s, int x, int y);

}  // namespace tk
