// Pictures put straight onto a window through our own X connection. Qt's
// backing store keeps a copy of each window on the server and sends it the
// pixels of every repaint; a picture that changes on every tick of the
// picker goes this way instead, through shared memory. A part of the
// segment is written again only once the server is known to be done with
// the puts that read it: an answer to any later request on this connection
// tells so, and the picker asks one on every tick.
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/x11_connection.h"

namespace tk::qt {
namespace {

// Pictures below this size go through the socket: cheaper than a wait for
// the server should the segment still be in use.
constexpr std::size_t SmallPicture = 16 * 1024;
constexpr std::size_t SegmentAtLeast = 512 * 1024;

// The window's depth, asked once per window (a round trip), and a context
// for drawing at it; false when the window's pixels are not laid out as a
// surface's.
bool Prepare(X11PicturePut& p, xcb_window_t window, std::uint8_t& depth) {
    const auto known = std::find_if(p.windows.begin(), p.windows.end(),
                                    [window](const auto& w) { return w.first == window; });
    if (known != p.windows.end()) {
        depth = known->second;
        return depth != 0;
    }
    xcb_connection_t* c = X11().connection;
    const xcb_get_geometry_cookie_t asked = xcb_get_geometry(c, window);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, asked, nullptr);
    X11NoteAnswered(asked.sequence);
    X11HandleHeldEventsLater();
    depth = geometry && X11HoldsSurfacePixels(geometry->depth) ? geometry->depth : 0;
    free(geometry);
    // A few windows are ours: the oldest known one makes room.
    if (p.windows.size() == 8) p.windows.erase(p.windows.begin());
    p.windows.emplace_back(window, depth);
    if (depth == 0) return false;
    xcb_gcontext_t& gc = depth == 32 ? p.gcAt32 : p.gcAt24;
    if (!gc) {
        gc = xcb_generate_id(c);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
    return true;
}

bool Answered(std::uint32_t request) {
    return static_cast<std::int32_t>(X11().answered - request) > 0;
}

// Where in the segment the picture of the size goes: after the pictures put
// since the server last answered, or from the start once it has, waiting for
// it only when the segment is full. Null without shared memory.
unsigned char* Place(X11PicturePut& p, std::size_t bytes, std::uint32_t& offset) {
    if (!p.putPending || Answered(p.lastPut)) p.used = 0;
    if (p.used + bytes > p.shm.size && p.used > 0) {
        X11State& x = X11();
        const xcb_get_input_focus_cookie_t asked = xcb_get_input_focus(x.connection);
        free(xcb_get_input_focus_reply(x.connection, asked, nullptr));
        X11NoteAnswered(asked.sequence);
        X11HandleHeldEventsLater();
        p.used = 0;
    }
    // Room for a few at once: the picker puts the magnifier and the swatch.
    if (p.shm.size < bytes && !X11EnsureShared(p.shm, std::max(4 * bytes, SegmentAtLeast)))
        return nullptr;
    offset = static_cast<std::uint32_t>(p.used);
    p.used += (bytes + 63) / 64 * 64;
    return p.shm.memory + offset;
}

}  // namespace

bool X11PutPicture(unsigned long window, Point at, const Surface& picture) {
    if (!X11Open() || picture.width <= 0 || picture.height <= 0) return false;
    X11State& x = X11();
    X11PicturePut& p = x.put;
    xcb_connection_t* c = x.connection;
    const auto target = static_cast<xcb_window_t>(window);
    std::uint8_t depth = 0;
    if (!Prepare(p, target, depth)) return false;
    const xcb_gcontext_t gc = depth == 32 ? p.gcAt32 : p.gcAt24;
    const auto width = static_cast<std::uint16_t>(picture.width);
    const auto left = static_cast<std::int16_t>(at.x), top = static_cast<std::int16_t>(at.y);
    const std::size_t rowBytes = std::size_t(picture.width) * 4;
    const std::size_t bytes = rowBytes * picture.height;
    std::uint32_t offset = 0;
    if (unsigned char* place = bytes >= SmallPicture ? Place(p, bytes, offset) : nullptr) {
        std::memcpy(place, picture.pixels.data(), bytes);
        const auto height = static_cast<std::uint16_t>(picture.height);
        p.lastPut = xcb_shm_put_image(c, target, gc, width, height, 0, 0, width, height, left, top,
                                      depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, p.shm.segment, offset)
                        .sequence;
        p.putPending = true;
    } else {
        // Through the socket, in bands of rows that each fit in one request.
        const std::size_t most = std::size_t(xcb_get_maximum_request_length(c)) * 4 - 64;
        const int band = static_cast<int>(std::max<std::size_t>(1, most / rowBytes));
        for (int y = 0; y < picture.height; y += band) {
            const int rows = std::min(band, picture.height - y);
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, target, gc, width,
                          static_cast<std::uint16_t>(rows), left,
                          static_cast<std::int16_t>(top + y), 0, depth,
                          static_cast<std::uint32_t>(rowBytes * rows),
                          reinterpret_cast<const std::uint8_t*>(picture.pixels.data() +
                                                                std::size_t(y) * picture.width));
        }
    }
    return true;
}

}  // namespace tk::qt
