// One read of the root window over our own X connection, to tell whether X
// shows us the screen in this session at all.
#include <algorithm>

#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/x11_connection.h"

namespace tk::qt {

X11Probe X11ProbeScreen() {
    if (!X11Open()) return X11Probe::NoConnection;
    // A patch in the middle of the screen; a server that cannot show us the
    // screen fails the read (XWayland) or answers black.
    const Rect screen = X11().screen;
    const Rect patch = X11ClipToScreen(
        {screen.x + screen.width / 2 - 8, screen.y + screen.height / 2 - 8, 16, 16});
    Surface picture;
    if (!X11ReadArea(patch, picture)) return X11Probe::Fails;
    const bool blank = std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                   [](std::uint32_t p) { return (p & 0xFFFFFF) == 0; });
    return blank ? X11Probe::Blank : X11Probe::Reads;
}

}  // namespace tk::qt
