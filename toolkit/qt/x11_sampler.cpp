// The picker's reads of the screen on our own X connection: one pixel, a
// rectangle, and the pointer with the square around it. Every read is clipped
// to the screen as it is now (RandR keeps it current); what the server
// refuses is an unreadable pixel, never an error for anyone else.
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/x11_connection.h"

namespace tk::qt {
namespace {

// One channel of a pixel, by its mask, scaled to 0-255.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const std::uint32_t max = mask >> shift;
    return ((pixel & mask) >> shift) * 255 / max;
}

struct ChannelMasks {
    std::uint32_t red = 0, green = 0, blue = 0;
};

// The root window's visual: how its pixels hold red, green and blue.
const ChannelMasks& RootMasks(xcb_connection_t* c) {
    static const ChannelMasks masks = [c] {
        ChannelMasks m;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == screen->root_visual)
                    m = {v.data->red_mask, v.data->green_mask, v.data->blue_mask};
        return m;
    }();
    return masks;
}

// Bytes per pixel and scanline pad of Z-pixmap images of the depth; no bytes
// for layouts not read here.
struct PixmapLayout {
    int bytes = 0;
    int pad = 32;
};

PixmapLayout LayoutOf(xcb_connection_t* c, int depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_format_t* f = xcb_setup_pixmap_formats(setup);
    for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i, ++f)
        if (f->depth == depth && f->bits_per_pixel % 8 == 0 && f->bits_per_pixel >= 16 &&
            f->bits_per_pixel <= 32 && f->scanline_pad % 8 == 0)
            return {f->bits_per_pixel / 8, f->scanline_pad};
    return {};
}

// One read of the screen in flight: the part of an area that lies on it.
struct ImageRequest {
    Rect area;  // as asked for
    Rect on;    // the part on the screen
    bool shared = false;
    xcb_get_image_cookie_t plain{};
    xcb_shm_get_image_cookie_t viaShm{};
};

bool Empty(const Rect& r) {
    return r.width <= 0 || r.height <= 0;
}

ImageRequest RequestArea(const Rect& area, bool mayShare) {
    X11State& x = X11();
    ImageRequest r;
    r.area = area;
    r.on = X11ClipToScreen(area);
    if (Empty(r.on)) return r;
    xcb_connection_t* c = x.connection;
    const auto left = static_cast<std::int16_t>(r.on.x), top = static_cast<std::int16_t>(r.on.y);
    const auto w = static_cast<std::uint16_t>(r.on.width);
    const auto h = static_cast<std::uint16_t>(r.on.height);
    r.shared =
        mayShare && X11EnsureShared(x.sampler.shm, std::size_t(r.on.width) * r.on.height * 4);
    if (r.shared)
        r.viaShm = xcb_shm_get_image(c, x.root, left, top, w, h, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                     x.sampler.shm.segment, 0);
    else
        r.plain = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.root, left, top, w, h, ~0u);
    return r;
}

void Discard(const ImageRequest& r) {
    if (Empty(r.on)) return;
    xcb_discard_reply(X11().connection, r.shared ? r.viaShm.sequence : r.plain.sequence);
}

// Copies what the reply brought into a surface of the area's size, black
// elsewhere; false when nothing came (off the screen, or the server refused:
// a screen that shrank since, a server that cannot show it).
bool Receive(const ImageRequest& r, Surface& into) {
    into = Surface(r.area.width, r.area.height, 0);
    if (Empty(r.on)) return false;
    xcb_connection_t* c = X11().connection;
    const unsigned char* data = nullptr;
    int depth = 0;
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* plain = nullptr;
    xcb_shm_get_image_reply_t* viaShm = nullptr;
    if (r.shared) {
        viaShm = xcb_shm_get_image_reply(c, r.viaShm, &error);
        if (viaShm) {
            data = X11().sampler.shm.memory;
            depth = viaShm->depth;
        }
    } else {
        plain = xcb_get_image_reply(c, r.plain, &error);
        if (plain) {
            data = xcb_get_image_data(plain);
            depth = plain->depth;
        }
    }
    X11NoteAnswered(r.shared ? r.viaShm.sequence : r.plain.sequence);
    free(error);
    const PixmapLayout layout = data ? LayoutOf(c, depth) : PixmapLayout{};
    const int bytes = layout.bytes;
    if (bytes > 0) {
        const bool msbFirst = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
        const int stride = (r.on.width * bytes * 8 + layout.pad - 1) / layout.pad * layout.pad / 8;
        const ChannelMasks& m = RootMasks(c);
        const int left = r.on.x - r.area.x, top = r.on.y - r.area.y;
        // The usual screen holds our own pixel layout: rows are copied.
        const bool ours = X11HoldsSurfacePixels(depth);
        for (int y = 0; ours && y < r.on.height; ++y) {
            std::uint32_t* row = &into.pixels[std::size_t(top + y) * into.width + left];
            std::memcpy(row, data + std::size_t(y) * stride, std::size_t(r.on.width) * 4);
            for (int x = 0; x < r.on.width; ++x)
                row[x] |= 0xFF000000u;
        }
        for (int y = 0; !ours && y < r.on.height; ++y)
            for (int x = 0; x < r.on.width; ++x) {
                const unsigned char* p = data + std::size_t(y) * stride + std::size_t(x) * bytes;
                std::uint32_t v = 0;
                for (int b = 0; b < bytes; ++b)
                    v |= std::uint32_t{p[msbFirst ? b : bytes - 1 - b]} << (8 * (bytes - 1 - b));
                const auto colour = static_cast<Color>(
                    Channel(v, m.red) | Channel(v, m.green) << 8 | Channel(v, m.blue) << 16);
                into.pixels[std::size_t(top + y) * into.width + (left + x)] =
                    PixelFromColor(colour);
            }
    }
    free(plain);
    free(viaShm);
    return bytes > 0;
}

Rect SquareAround(Point p, int radius) {
    return {p.x - radius, p.y - radius, 2 * radius + 1, 2 * radius + 1};
}

}  // namespace

// Each sample asks for the pointer and, in the same round trip, for the
// pixels around where it stood last time; only when it has moved since does
// a second request follow. The magnifier's square comes through shared
// memory when the server offers it.
bool X11SamplePointer(int radius, PointerSample& sample) {
    if (!X11Open()) return false;
    X11State& x = X11();
    X11Sampler& s = x.sampler;
    xcb_connection_t* c = x.connection;
    const xcb_query_pointer_cookie_t asked = xcb_query_pointer(c, x.root);
    // Around where it was, unless it is known to have moved since.
    ImageRequest square =
        s.moved ? ImageRequest{} : RequestArea(SquareAround(s.lastPointer, radius), radius > 0);
    s.moved = false;
    xcb_query_pointer_reply_t* where = xcb_query_pointer_reply(c, asked, nullptr);
    X11NoteAnswered(asked.sequence);
    if (!where) {
        Discard(square);
        return false;
    }
    sample.position = {where->root_x, where->root_y};
    free(where);
    if (Empty(square.on) || sample.position.x != s.lastPointer.x ||
        sample.position.y != s.lastPointer.y) {
        Discard(square);  // it moved: the square around where it is now
        s.lastPointer = sample.position;
        square = RequestArea(SquareAround(sample.position, radius), radius > 0);
    }
    s.lastRadius = radius;
    sample.pixel =
        Receive(square, sample.around) && X11OnScreen(sample.position)
            ? ColorFromPixel(sample.around.pixels[std::size_t(radius) * (2 * radius + 1) +
                                                  std::size_t(radius)])
            : -1;
    X11HandleHeldEventsLater();
    return true;
}

bool X11HoldsSurfacePixels(int depth) {
    xcb_connection_t* c = X11().connection;
    const ChannelMasks& m = RootMasks(c);
    return LayoutOf(c, depth).bytes == 4 &&
           xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST && m.red == 0xFF0000 &&
           m.green == 0xFF00 && m.blue == 0xFF;
}

bool X11ReadArea(const Rect& area, Surface& into) {
    if (!X11Open()) return false;
    const bool read = Receive(RequestArea(area, false), into);
    X11HandleHeldEventsLater();
    return read;
}

void X11ReleaseSampler() {
    X11ReleaseShared(X11().sampler.shm);
    X11ReleaseShared(X11().put.shm);
}

}  // namespace tk::qt

namespace tk::backend {

Color ScreenPixel(int x, int y) {
    Surface pixel;
    return qt::X11ReadArea({x, y, 1, 1}, pixel) ? ColorFromPixel(pixel.pixels[0]) : -1;
}

Surface GrabScreen(const Rect& area) {
    Surface picture(area.width, area.height, 0);
    qt::X11ReadArea(area, picture);
    return picture;
}

}  // namespace tk::backend
