/*
 * Keeps, with each surface, the drawing calls that made its picture, so the picture can be drawn
 * again at another scale or drawn late. RecordDrawing only keeps a list once one opaque call has
 * covered the whole surface; until then, and after the list grows too long, the picture is pixels
 * only. ApplyDrawing draws a call and then records it. DeferDrawing records a call without drawing
 * it and marks the surface stale. CatchUpDrawing and Redrawn later replay the list through
 * ApplyDrawing on a fresh surface.
 */
#include "toolkit/draw_history.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "toolkit/backend.h"
#include "toolkit/fonts.h"
#include "toolkit/packed_pixels.h"

namespace tk {
namespace {

// Beyond this many calls without one that covers the surface, a picture is
// kept as pixels only.
constexpr std::size_t MostKept = 4096;

// The logical area whose pixels the call sets; empty for calls whose pixels
// are not known exactly (text) or that change the surface itself.
Rect AreaOf(const DrawOp& op) {
    switch (op.kind) {
        case DrawOp::Fill:
        case DrawOp::Outline:
        case DrawOp::Gradient:
            // A rectangle with zero or negative width or height sets no pixels, so it gets an
            // empty area and can never cover an earlier call.
            return op.w > 0 && op.h > 0 ? Rect{op.x, op.y, op.w, op.h} : Rect{};
        // For lines, w and h hold the second end point, so the area is the bounding box with both
        // ends included: (5,2) to (1,4) gives {1,2,5,3}.
        case DrawOp::Line:
            return {std::min(op.x, op.w), std::min(op.y, op.h), std::abs(op.w - op.x) + 1,
                    std::abs(op.h - op.y) + 1};
        case DrawOp::Copy:
            return op.source ? Rect{op.x, op.y, op.source->logicalWidth, op.source->logicalHeight}
                             : Rect{};
        case DrawOp::Text:
        case DrawOp::TransparentText:
        case DrawOp::Resize:
            break;
    }
    return {};
}

bool Opaque(const DrawOp& op) {
    return op.kind == DrawOp::Fill || op.kind == DrawOp::Gradient || op.kind == DrawOp::Copy;
}

bool Inside(const Rect& inner, const Rect& outer) {
    // The right and bottom edges are summed in 64 bits so that large coordinates cannot overflow.
    // An empty inner area is never inside, so calls with no known area (text) are never dropped as
    // covered.
    return inner.width > 0 && inner.height > 0 && inner.x >= outer.x && inner.y >= outer.y &&
           std::int64_t{inner.x} + inner.width <= std::int64_t{outer.x} + outer.width &&
           std::int64_t{inner.y} + inner.height <= std::int64_t{outer.y} + outer.height;
}

// A font freed since (a replaced preview font) cannot draw its text again.
bool FontsLive(const DrawHistory& h) {
    return std::all_of(h.ops.begin(), h.ops.end(), [](const DrawOp& op) {
        return (op.kind != DrawOp::Text && op.kind != DrawOp::TransparentText) ||
               detail::IsLiveFont(op.font);
    });
}

// A picture kept only to be drawn again (at another scale, after a grab)
// takes the memory of its runs where that is worth it.
std::shared_ptr<const Surface> KeptPicture(std::shared_ptr<const Surface> source) {
    // The source is returned unchanged when it is null, already packed, not worth packing, or when
    // packing fails. Otherwise a packed copy is made, leaving the shared source untouched.
    if (!source || IsPacked(*source) || !WorthPacking(*source)) return source;
    auto packed = std::make_shared<Surface>(*source);
    if (!PackPixels(*packed)) return source;
    return packed;
}

}  // namespace

void RecordDrawing(Surface& s, DrawOp op) {
    DrawHistory& h = s.history;
    const Rect area = AreaOf(op);
    // A history starts only here: an opaque call covering the whole surface makes every earlier
    // call irrelevant and fixes the size that a replay starts from.
    if (Opaque(op) && Inside({0, 0, s.logicalWidth, s.logicalHeight}, area)) {
        h.ops.clear();
        h.width = s.logicalWidth;
        h.height = s.logicalHeight;
        h.complete = true;
    } else if (!h.complete) {
        return;
    } else if (Opaque(op)) {
        // Only calls lying wholly inside the new opaque area are dropped; calls that cover it
        // partly keep their place, so replay order still gives the same pixels.
        std::erase_if(h.ops, [&](const DrawOp& old) { return Inside(AreaOf(old), area); });
    }
    // At the limit the list is thrown away and the history marked incomplete, so later calls are
    // not recorded until another full-surface opaque call starts it again.
    if (h.ops.size() >= MostKept) {
        h.ops.clear();
        h.complete = false;
        return;
    }
    h.ops.push_back(std::move(op));
}

void ApplyDrawing(Surface& s, DrawOp op) {
    // Deferred calls must reach the pixels before this call is drawn over them, and packed pixels
    // must be unpacked before they can be drawn on.
    CatchUpDrawing(s);
    UnpackPixels(s);
    switch (op.kind) {
        case DrawOp::Fill:
            FillRect(s, op.x, op.y, op.w, op.h, op.first);
            break;
        case DrawOp::Outline:
            OutlineRect(s, op.x, op.y, op.w, op.h, op.first);
            break;
        case DrawOp::Line:
            DrawLine(s, op.x, op.y, op.w, op.h, op.first);
            break;
        case DrawOp::Gradient:
            FillHorizontalGradient(s, op.x, op.y, op.w, op.h, op.first, op.second);
            break;
        case DrawOp::Copy:
            if (!op.source) return;
            // A picture drawn by calls is drawn again at this surface's scale.
            if (op.source->scale != s.scale && op.source->history.complete)
                CopySurface(s, Redrawn(*op.source, s.scale), op.x, op.y);
            else
                CopySurface(s, *op.source, op.x, op.y);
            // The recorded copy keeps the source for later replays, packed where that saves
            // memory.
            op.source = KeptPicture(std::move(op.source));
            break;
        case DrawOp::Text:
        case DrawOp::TransparentText:
            backend::DrawText(s, op.font, op.x, op.y, op.text, op.first, op.second,
                              op.kind == DrawOp::Text);
            break;
        case DrawOp::Resize:
            s.Resize(op.w, op.h, op.first);  // notes itself
            // Resize returns without recording here.
            return;
    }
    RecordDrawing(s, std::move(op));
}

bool DeferDrawing(Surface& s, const DrawOp& op) {
    const DrawHistory& h = s.history;
    if (op.kind == DrawOp::Resize || !h.complete) return false;
    const bool text = op.kind == DrawOp::Text || op.kind == DrawOp::TransparentText;
    if (text && !detail::IsLiveFont(op.font)) return false;
    const bool coversAll =
        Opaque(op) && Inside({0, 0, s.logicalWidth, s.logicalHeight}, AreaOf(op));
    // Deferred calls exist only in the history, so the call is drawn now if recording it would
    // bring the list to the limit. For example, 4095 kept calls plus this one gives 4096, the
    // point at which a later record forgets everything.
    if (!coversAll && h.ops.size() + 1 >= MostKept) return false;  // would be forgotten
    RecordDrawing(s, op);
    s.stale = true;
    return true;
}

void CatchUpDrawing(Surface& s) {
    if (!s.stale) return;
    s.stale = false;
    Surface again = Redrawn(s, s.scale);
    s.pixels = std::move(again.pixels);
    // The pixels now come unpacked from the replay; swapping with an empty vector frees the old
    // runs' memory rather than only clearing them.
    std::vector<std::uint32_t>().swap(s.runs);
}

Surface Redrawn(const Surface& s, double scale) {
    const DrawHistory& h = s.history;
    if (!h.complete || !FontsLive(h)) {
        // Without a usable history, the pixels are copied onto a surface of the same logical size
        // at the new scale. The result is marked incomplete so that nothing tries to replay it.
        Surface stretched(s.logicalWidth, s.logicalHeight, 0, scale);
        CopySurface(stretched, s, 0, 0);
        stretched.history.complete = false;
        return stretched;
    }
    Surface again(h.width, h.height, h.fill, scale);
    // Each replayed call goes through ApplyDrawing, so the new surface also builds its own history
    // and can be redrawn again.
    for (const DrawOp& op : h.ops)
        ApplyDrawing(again, op);
    return again;
}

}  // namespace tk
