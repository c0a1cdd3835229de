// The screen as X11 has it: pixels read with XGetImage and presses anywhere
// seen as XInput 2 raw events, both on a connection of our own whose socket
// the Qt loop watches, so the observer runs on the GUI thread.
#include <QGuiApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <algorithm>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"

// X11 last: its macros would spoil the Qt headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
// The picker's reads: two requests in flight at once, the picture through
// shared memory.
#include <X11/Xlib-xcb.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace tk::qt {
namespace {

constexpr int LeftButtonNumber = 1;
constexpr int MiddleButtonNumber = 2;

Display* X11Display() {
    QtState& st = QtBackend();
    if (!st.x11Tried) {
        st.x11Tried = true;
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            st.x11 = XOpenDisplay(nullptr);
    }
    return st.x11;
}

Rect ScreenRect(Display* d) {
    const int screen = DefaultScreen(d);
    return {0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen)};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
    const int y1 =
        std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// One channel of a pixel, by its mask, scaled to 0-255.
unsigned long Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long max = mask >> shift;
    return ((pixel & mask) >> shift) * 255 / max;
}

Color ColorOf(const XImage* image, unsigned long pixel) {
    return static_cast<Color>(Channel(pixel, image->red_mask) |
                              Channel(pixel, image->green_mask) << 8 |
                              Channel(pixel, image->blue_mask) << 16);
}

void ReportPresses();

// Sync requests can leave events in Xlib's queue without the socket
// turning readable; look at them once the loop runs again.
void HandleQueuedEventsLater(Display* d) {
    if (QtBackend().observer && XEventsQueued(d, QueuedAlready) > 0)
        QMetaObject::invokeMethod(qApp, ReportPresses, Qt::QueuedConnection);
}

// Raw events carry no position. The press has already gone on to the window
// under the pointer, so the pointer and, for a pick, its pixel are read
// before anything else, while that window has had the least time to repaint.
MousePress PressNow(Display* d, ObservedButton button, Time time) {
    MousePress press;
    press.button = button;
    press.time = static_cast<InputTime>(time);
    Window root, child;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    press.hasPosition =
        XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &x, &y, &mask);
    press.position = {rootX, rootY};
    if (press.hasPosition && button == ObservedButton::Left) {
        press.color = backend::ScreenPixel(rootX, rootY);
        press.hasColor = true;
    }
    return press;
}

void ReportPresses() {
    QtState& st = QtBackend();
    Display* d = st.x11;
    if (!d) return;
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != st.xinputOpcode ||
            !XGetEventData(d, cookie))
            continue;
        int button = 0;
        Time time = 0;
        if (cookie->evtype == XI_RawButtonPress) {
            const auto* raw = static_cast<XIRawEvent*>(cookie->data);
            button = raw->detail;
            time = raw->time;
        }
        XFreeEventData(d, cookie);
        if ((button != LeftButtonNumber && button != MiddleButtonNumber) || !st.observer) continue;
        st.observer(PressNow(
            d, button == LeftButtonNumber ? ObservedButton::Left : ObservedButton::Middle, time));
    }
}

// --- the picker's samples ---------------------------------------------------
// Each tick asks for the pointer and, in the same round trip, for the
// pixels around where it stood last time; only when it has moved since does
// a second request follow. The magnifier's square comes through a shared
// memory segment (MIT-SHM) when the server offers one.

struct ImageRequest {
    Rect on;  // the part of the square on the screen
    bool shared = false;
    xcb_get_image_cookie_t plain{};
    xcb_shm_get_image_cookie_t viaShm{};
};

// A segment of at least the size, attached on both sides; false without.
bool EnsureSharedMemory(xcb_connection_t* c, std::size_t size) {
    X11Sampler& s = QtBackend().sampler;
    if (s.shmMemory && s.shmSize >= size) return true;
    if (s.shmFailed) return false;
    X11ReleaseSampler();
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shm_id);
    const int id = ext && ext->present ? shmget(IPC_PRIVATE, size, IPC_CREAT | 0600) : -1;
    void* memory = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (id >= 0) shmctl(id, IPC_RMID, nullptr);  // gone once both sides detach
    if (memory == reinterpret_cast<void*>(-1)) {
        s.shmFailed = true;
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    // A server on another machine cannot attach: then plain reads, for good.
    if (xcb_generic_error_t* error =
            xcb_request_check(c, xcb_shm_attach_checked(c, segment, id, 0))) {
        free(error);
        shmdt(memory);
        s.shmFailed = true;
        return false;
    }
    s.shmSegment = segment;
    s.shmMemory = static_cast<unsigned char*>(memory);
    s.shmSize = size;
    return true;
}

ImageRequest RequestSquare(Display* d, xcb_connection_t* c, Point at, int radius) {
    ImageRequest r;
    const int side = 2 * radius + 1;
    r.on = Intersect({at.x - radius, at.y - radius, side, side}, ScreenRect(d));
    if (r.on.width == 0 || r.on.height == 0) return r;
    const auto root = static_cast<xcb_window_t>(DefaultRootWindow(d));
    const auto x = static_cast<int16_t>(r.on.x), y = static_cast<int16_t>(r.on.y);
    const auto w = static_cast<uint16_t>(r.on.width), h = static_cast<uint16_t>(r.on.height);
    r.shared = radius > 0 && EnsureSharedMemory(c, std::size_t(side) * side * 4);
    if (r.shared)
        r.viaShm = xcb_shm_get_image(c, root, x, y, w, h, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                     QtBackend().sampler.shmSegment, 0);
    else
        r.plain = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, w, h, ~0u);
    return r;
}

void DiscardSquare(xcb_connection_t* c, const ImageRequest& r) {
    if (r.on.width == 0 || r.on.height == 0) return;
    xcb_discard_reply(c, r.shared ? r.viaShm.sequence : r.plain.sequence);
}

// Bytes per pixel of Z-pixmap images of the depth; 0 for layouts not read here.
int BytesPerPixel(xcb_connection_t* c, int depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_format_t* f = xcb_setup_pixmap_formats(setup);
    for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i, ++f)
        if (f->depth == depth && f->bits_per_pixel % 8 == 0 && f->bits_per_pixel >= 16 &&
            f->bits_per_pixel <= 32 && f->scanline_pad % 8 == 0)
            return f->bits_per_pixel / 8;
    return 0;
}

// Copies what the reply brought into the square (black elsewhere) and reads
// the pixel under the pointer; false when the reply did not come.
bool ReceiveSquare(Display* d, xcb_connection_t* c, const ImageRequest& r, Point pointer,
                   int radius, PointerSample& sample) {
    const int side = 2 * radius + 1;
    sample.around = Surface(side, side, 0);
    if (r.on.width == 0 || r.on.height == 0) return false;
    const unsigned char* data = nullptr;
    int depth = 0;
    xcb_get_image_reply_t* plain = nullptr;
    xcb_shm_get_image_reply_t* viaShm = nullptr;
    if (r.shared) {
        viaShm = xcb_shm_get_image_reply(c, r.viaShm, nullptr);
        if (viaShm) {
            data = QtBackend().sampler.shmMemory;
            depth = viaShm->depth;
        }
    } else {
        plain = xcb_get_image_reply(c, r.plain, nullptr);
        if (plain) {
            data = xcb_get_image_data(plain);
            depth = plain->depth;
        }
    }
    const int bytes = data ? BytesPerPixel(c, depth) : 0;
    const bool readable = bytes > 0;
    if (readable) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        const bool msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
        const xcb_format_t* f = xcb_setup_pixmap_formats(setup);
        int pad = 32;
        for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i, ++f)
            if (f->depth == depth) pad = f->scanline_pad;
        const int stride = (r.on.width * bytes * 8 + pad - 1) / pad * pad / 8;
        XImage masks{};
        const Visual* visual = DefaultVisual(d, DefaultScreen(d));
        masks.red_mask = visual->red_mask;
        masks.green_mask = visual->green_mask;
        masks.blue_mask = visual->blue_mask;
        const int left = r.on.x - (pointer.x - radius), top = r.on.y - (pointer.y - radius);
        for (int y = 0; y < r.on.height; ++y)
            for (int x = 0; x < r.on.width; ++x) {
                const unsigned char* p = data + std::size_t(y) * stride + std::size_t(x) * bytes;
                unsigned long v = 0;
                for (int b = 0; b < bytes; ++b)
                    v |= static_cast<unsigned long>(p[msbFirst ? b : bytes - 1 - b])
                         << (8 * (bytes - 1 - b));
                sample.around.pixels[std::size_t(top + y) * side + (left + x)] =
                    PixelFromColor(ColorOf(&masks, v));
            }
        sample.pixel = ColorFromPixel(sample.around.pixels[std::size_t(radius) * side + radius]);
    }
    free(plain);
    free(viaShm);
    return readable;
}

bool SelectRawPresses(Display* d, bool on) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (on) XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    const bool ok = XISelectEvents(d, DefaultRootWindow(d), &mask, 1) == Success;
    XFlush(d);
    return ok;
}

}  // namespace

bool X11PointerPosition(Point& position) {
    Display* d = X11Display();
    if (!d) return false;
    Window root, child;
    int x = 0, y = 0, rootX = 0, rootY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &x, &y, &mask))
        return false;
    HandleQueuedEventsLater(d);
    position = {rootX, rootY};
    return true;
}

X11Probe X11ProbeScreen() {
    Display* d = X11Display();
    if (!d) return X11Probe::NoConnection;
    // A patch in the middle of the screen; a server that cannot show us the
    // screen fails the read (XWayland) or answers black.
    const Rect screen = ScreenRect(d);
    const Rect patch = Intersect({screen.width / 2 - 8, screen.height / 2 - 8, 16, 16}, screen);
    if (patch.width == 0 || patch.height == 0) return X11Probe::Fails;
    XImage* image =
        XGetImage(d, DefaultRootWindow(d), patch.x, patch.y, static_cast<unsigned>(patch.width),
                  static_cast<unsigned>(patch.height), AllPlanes, ZPixmap);
    if (!image) return X11Probe::Fails;
    bool blank = true;
    for (int y = 0; y < patch.height && blank; ++y)
        for (int x = 0; x < patch.width && blank; ++x)
            blank = XGetPixel(image, x, y) == 0;
    XDestroyImage(image);
    HandleQueuedEventsLater(d);
    return blank ? X11Probe::Blank : X11Probe::Reads;
}

bool X11MovePointer(Point to) {
    Display* d = X11Display();
    if (!d) return false;
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, to.x, to.y);
    XFlush(d);
    return true;
}

void X11ClearWindow(unsigned long window) {
    Display* d = X11Display();
    if (!d || !window) return;
    XSetWindowBackground(d, window, 0);
    XClearWindow(d, window);
    XFlush(d);
}

bool X11SamplePointer(int radius, PointerSample& sample) {
    Display* d = X11Display();
    if (!d) return false;
    xcb_connection_t* c = XGetXCBConnection(d);
    X11Sampler& s = QtBackend().sampler;
    const auto root = static_cast<xcb_window_t>(DefaultRootWindow(d));
    const xcb_query_pointer_cookie_t asked = xcb_query_pointer(c, root);
    ImageRequest square = RequestSquare(d, c, s.lastPointer, radius);
    xcb_query_pointer_reply_t* where = xcb_query_pointer_reply(c, asked, nullptr);
    if (!where) {
        DiscardSquare(c, square);
        return false;
    }
    sample.position = {where->root_x, where->root_y};
    free(where);
    if (sample.position.x != s.lastPointer.x || sample.position.y != s.lastPointer.y) {
        DiscardSquare(c, square);  // it moved: the square around where it is now
        s.lastPointer = sample.position;
        square = RequestSquare(d, c, sample.position, radius);
    }
    if (!ReceiveSquare(d, c, square, sample.position, radius, sample)) {
        // Not a layout read here: the plain calls, which know every one.
        sample.pixel = backend::ScreenPixel(sample.position.x, sample.position.y);
        sample.around = backend::GrabScreen({sample.position.x - radius, sample.position.y - radius,
                                             2 * radius + 1, 2 * radius + 1});
    }
    // Waiting for the replies can read presses off the socket unseen.
    XEventsQueued(d, QueuedAfterReading);
    HandleQueuedEventsLater(d);
    return true;
}

void X11ReleaseSampler() {
    X11Sampler& s = QtBackend().sampler;
    if (s.shmMemory) {
        if (Display* d = QtBackend().x11) xcb_shm_detach(XGetXCBConnection(d), s.shmSegment);
        shmdt(s.shmMemory);
    }
    s.shmMemory = nullptr;
    s.shmSize = 0;
}

void X11Close() {
    QtState& st = QtBackend();
    backend::RemoveMouseObserver();
    X11ReleaseSampler();
    st.sampler = X11Sampler{};
    if (st.x11) XCloseDisplay(st.x11);
    st.x11 = nullptr;
    st.x11Tried = false;
}

}  // namespace tk::qt

namespace tk::backend {

using namespace tk::qt;

Color ScreenPixel(int x, int y) {
    Display* d = X11Display();
    if (!d || !Intersect({x, y, 1, 1}, ScreenRect(d)).width) return -1;
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    const Color c = ColorOf(image, XGetPixel(image, 0, 0));
    XDestroyImage(image);
    HandleQueuedEventsLater(d);
    return c;
}

Surface GrabScreen(const Rect& area) {
    Surface picture(area.width, area.height, 0);
    Display* d = X11Display();
    if (!d) return picture;
    // Only what lies on the screen: a rectangle reaching beyond it fails.
    const Rect on = Intersect(area, ScreenRect(d));
    if (on.width == 0 || on.height == 0) return picture;
    XImage* image = XGetImage(d, DefaultRootWindow(d), on.x, on.y, static_cast<unsigned>(on.width),
                              static_cast<unsigned>(on.height), AllPlanes, ZPixmap);
    if (!image) return picture;
    for (int y = 0; y < on.height; ++y)
        for (int x = 0; x < on.width; ++x)
            picture.pixels[std::size_t(on.y - area.y + y) * picture.width + (on.x - area.x + x)] =
                PixelFromColor(ColorOf(image, XGetPixel(image, x, y)));
    XDestroyImage(image);
    HandleQueuedEventsLater(d);
    return picture;
}

bool InstallMouseObserver(MouseObserver observer) {
    QtState& st = QtBackend();
    Display* d = X11Display();
    if (!d || !observer) return false;
    int event = 0, error = 0;
    // 2.2 or later: a client that announces only 2.0 gets no raw events
    // while another program holds a pointer grab (an open menu, a drag).
    int major = 2, minor = 2;
    if (!XQueryExtension(d, "XInputExtension", &st.xinputOpcode, &event, &error) ||
        XIQueryVersion(d, &major, &minor) != Success || !SelectRawPresses(d, true))
        return false;
    st.observer = observer;
    st.observerNotifier =
        std::make_unique<QSocketNotifier>(ConnectionNumber(d), QSocketNotifier::Read);
    QObject::connect(st.observerNotifier.get(), &QSocketNotifier::activated,
                     [] { ReportPresses(); });
    return true;
}

void RemoveMouseObserver() {
    QtState& st = QtBackend();
    if (!st.observer) return;
    st.observer = nullptr;
    st.observerNotifier.reset();
    if (st.x11) SelectRawPresses(st.x11, false);
}

}  // namespace tk::backend
