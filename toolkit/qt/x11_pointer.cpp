// The pointer on our own X connection: read where the picker's samples are
// read, one thread and no wake-up of Qt's event reader, and moved there, so
// the next reading already sees it moved.
#include <xcb/xcb.h>

#include <cstdlib>

#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/x11_connection.h"

namespace tk::qt {

bool X11PointerPosition(Point& position) {
    if (!X11Open()) return false;
    X11State& x = X11();
    xcb_query_pointer_reply_t* where =
        xcb_query_pointer_reply(x.connection, xcb_query_pointer(x.connection, x.root), nullptr);
    X11HandleHeldEventsLater();
    if (!where) return false;
    position = {where->root_x, where->root_y};
    free(where);
    return true;
}

bool X11MovePointer(Point to) {
    if (!X11Open()) return false;
    X11State& x = X11();
    xcb_warp_pointer(x.connection, XCB_NONE, x.root, 0, 0, 0, 0, static_cast<std::int16_t>(to.x),
                     static_cast<std::int16_t>(to.y));
    // The next sample, which asks for the square where the pointer was put in
    // the same round trip as for the pointer itself, usually sends it.
    X11FlushLater();
    x.sampler.lastPointer = to;
    x.sampler.moved = false;
    return true;
}

}  // namespace tk::qt
