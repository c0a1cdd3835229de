/*
 * Makes and removes plain X windows for tests through Xlib: a dock along the top edge that
 * reserves its strip through the window manager's strut properties, override-redirect patches of
 * one colour, and a read of the root window's published work area. Each call that creates or
 * destroys a window ends with XSync, so the server has acted before the caller grabs the screen or
 * asks the window manager.
 */
#include "tests/e2e/desktop.h"

// Xlib last: its macros would spoil the other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace desktop {
namespace {

Atom AtomOf(Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

// With format 32, Xlib takes the data as an array of long whatever the platform's int size, and
// count is the number of elements, not bytes.
void SetCardinals(Display* d, ::Window w, const char* name, const long* values, int count) {
    XChangeProperty(d, w, AtomOf(d, name), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

}  // namespace

xclient::Window MapTopPanel(Display* d, int height) {
    const int width = DisplayWidth(d, DefaultScreen(d));
    const ::Window w =
        XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, width, height, 0, 0, 0x404040);
    if (!w) return 0;
    const Atom dock = AtomOf(d, "_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(d, w, AtomOf(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, then the start and end of each edge's strip.
    const long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    SetCardinals(d, w, "_NET_WM_STRUT_PARTIAL", strut, 12);
    // The older property takes only the first four values, for window managers that ignore the
    // partial form.
    SetCardinals(d, w, "_NET_WM_STRUT", strut, 4);
    XMapWindow(d, w);
    XSync(d, False);
    return w;
}

xclient::Window MapPatch(Display* d, xclient::Rect area, QRgb colour) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = colour & 0xFFFFFF;  // TrueColor, 8 bits a channel
    const ::Window w =
        XCreateWindow(d, DefaultRootWindow(d), area.x, area.y, static_cast<unsigned>(area.width),
                      static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    if (!w) return 0;
    // Raised so the patch covers whatever lies under its area.
    XMapRaised(d, w);
    XSync(d, False);
    return w;
}

void Destroy(Display* d, xclient::Window w) {
    XDestroyWindow(d, w);
    XSync(d, False);
}

std::optional<xclient::Rect> WorkArea(Display* d) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for four longs from the start of the property: the first desktop's x, y, width and
    // height. A failed request gives nullopt, and so does a missing or malformed property, through
    // the empty area.
    if (XGetWindowProperty(d, DefaultRootWindow(d), AtomOf(d, "_NET_WORKAREA"), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) != Success)
        return std::nullopt;
    std::optional<xclient::Rect> area;
    if (data && format == 32 && count >= 4) {
        const auto* v = reinterpret_cast<const long*>(data);
        area = xclient::Rect{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                             static_cast<int>(v[3])};
    }
    if (data) XFree(data);
    return area;
}

}  // namespace desktop
