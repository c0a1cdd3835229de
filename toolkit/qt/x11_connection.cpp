// Our own X connection: opened once, its socket watched by the Qt loop, its
// events read here and handed on. It is a plain xcb connection, so the error
// of a request of ours comes back to us, as a failed reply or an error among
// the events, and never reaches Xlib's process-wide handler (which would end
// the process). RandR keeps the screen's size current as monitors come and go.
#include <QGuiApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/x11_connection.h"

#include <sys/uio.h>
#include <xcb/damage.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>
// XInput 2's protocol types and numbers only: its binding library is not
// linked. Its symbol tables alone would stay resident at 140 KiB for the two
// requests below, which go through xcb's generic request call instead.
#include <xcb/xinput.h>

namespace tk::qt {
namespace {

xcb_extension_t XInputExtension{"XInputExtension", 0};

// Sends one request of XInput's, made of whole words (xcb sets its opcodes
// and length); its sequence number.
unsigned SendXInputRequest(xcb_connection_t* c, std::uint8_t opcode, bool withReply, void* request,
                           std::size_t bytes) {
    iovec parts[3];  // xcb uses the two before the request's own
    parts[2] = {request, bytes};
    const xcb_protocol_request_t info{1, &XInputExtension, opcode, !withReply};
    return xcb_send_request(c, withReply ? XCB_REQUEST_CHECKED : 0, parts + 2, &info);
}

// The XInput version both sides speak (major), 0 when the server answers none.
int XInputVersion(xcb_connection_t* c, std::uint16_t major, std::uint16_t minor) {
    xcb_input_xi_query_version_request_t request{0, 0, 0, major, minor};
    const unsigned sequence =
        SendXInputRequest(c, XCB_INPUT_XI_QUERY_VERSION, true, &request, sizeof request);
    xcb_generic_error_t* error = nullptr;
    auto* reply =
        static_cast<xcb_input_xi_query_version_reply_t*>(xcb_wait_for_reply(c, sequence, &error));
    const int version = reply ? reply->major_version : 0;
    free(reply);
    free(error);
    return version;
}

// Selects the raw events of the mask on the window, from every master device.
void SelectXInputEvents(xcb_connection_t* c, xcb_window_t window, std::uint32_t events) {
    struct {
        xcb_input_xi_select_events_request_t head;
        xcb_input_event_mask_t mask;
        std::uint32_t events;
    } request{{0, 0, 0, window, 1, {}}, {XCB_INPUT_DEVICE_ALL_MASTER, 1}, events};
    static_assert(sizeof request == 20, "the request is five words");
    SendXInputRequest(c, XCB_INPUT_XI_SELECT_EVENTS, false, &request, sizeof request);
}

Rect RootGeometry(xcb_connection_t* c, xcb_window_t root) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, root), nullptr);
    if (!g) return {};
    const Rect r{0, 0, g->width, g->height};
    free(g);
    return r;
}

void FollowScreenChanges(X11State& x) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x.connection, &xcb_randr_id);
    if (!ext || !ext->present) return;
    xcb_randr_query_version_reply_t* version = xcb_randr_query_version_reply(
        x.connection, xcb_randr_query_version(x.connection, 1, 5), nullptr);
    if (!version) return;
    free(version);
    x.randrFirstEvent = ext->first_event;
    x.randr = true;
    xcb_randr_select_input(x.connection, x.root, XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE);
}

void PrepareDamage(X11State& x) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x.connection, &xcb_damage_id);
    if (!ext || !ext->present) return;
    // The version must be agreed before the extension takes any other request.
    xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(
        x.connection, xcb_damage_query_version(x.connection, 1, 1), nullptr);
    if (!version) return;
    free(version);
    x.damageFirstEvent = ext->first_event;
    x.damageReady = true;
}

void HandleEvent(X11State& x, const xcb_generic_event_t* e) {
    const std::uint8_t type = e->response_type & 0x7F;
    if (type == 0) return;  // an error of one of our own requests: its caller saw it fail
    if (type == XCB_GE_GENERIC) {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        if (generic->extension != x.xinputOpcode) return;
        if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS) X11HandleRawPress(e);
        if (generic->event_type == XCB_INPUT_RAW_MOTION) X11HandleRawMotion();
    } else if (x.randr && type == x.randrFirstEvent + XCB_RANDR_SCREEN_CHANGE_NOTIFY) {
        x.screen = RootGeometry(x.connection, x.root);
    } else if (x.damageReady && type == x.damageFirstEvent + XCB_DAMAGE_NOTIFY) {
        const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
        X11HandleDamage({d->area.x, d->area.y, d->area.width, d->area.height}, d->level);
    }
}

void HandleHeldEvents() {
    X11State& x = X11();
    x.handlingLater = false;
    while (!x.held.empty()) {
        xcb_generic_event_t* e = x.held.front();
        x.held.pop_front();
        HandleEvent(x, e);
        free(e);
    }
}

void HandleEvents() {
    X11State& x = X11();
    if (!x.connection) return;
    HandleHeldEvents();
    while (xcb_generic_event_t* e = xcb_poll_for_event(x.connection)) {
        HandleEvent(x, e);
        free(e);
    }
    // A server that went away leaves the socket readable for good.
    if (xcb_connection_has_error(x.connection) && x.notifier) x.notifier->setEnabled(false);
}

}  // namespace

X11State& X11() {
    static X11State state;
    return state;
}

bool X11Open() {
    X11State& x = X11();
    if (x.tried) return x.connection != nullptr;
    x.tried = true;
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return false;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    xcb_screen_iterator_t it{};
    if (!xcb_connection_has_error(c)) {
        it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (; it.rem && screen > 0; --screen)
            xcb_screen_next(&it);
    }
    if (!it.rem) {
        xcb_disconnect(c);
        return false;
    }
    x.connection = c;
    x.root = it.data->root;
    x.screen = RootGeometry(c, x.root);
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(c, &XInputExtension);
    x.xinputReady = xinput && xinput->present;
    if (x.xinputReady) x.xinputOpcode = xinput->major_opcode;
    FollowScreenChanges(x);
    PrepareDamage(x);
    xcb_flush(x.connection);
    x.notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(x.connection),
                                                   QSocketNotifier::Read);
    QObject::connect(x.notifier.get(), &QSocketNotifier::activated, [] { HandleEvents(); });
    X11HandleHeldEventsLater();
    return true;
}

void X11HandleHeldEventsLater() {
    X11State& x = X11();
    if (!x.connection) return;
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(x.connection))
        x.held.push_back(e);
    if (x.held.empty() || x.handlingLater) return;
    x.handlingLater = true;
    QMetaObject::invokeMethod(qApp, HandleHeldEvents, Qt::QueuedConnection);
}

void X11Flush() {
    if (xcb_connection_t* c = X11().connection) xcb_flush(c);
}

void X11FlushLater() {
    X11State& x = X11();
    if (!x.connection || x.flushingLater) return;
    x.flushingLater = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            X11State& now = X11();
            now.flushingLater = false;
            if (now.connection) xcb_flush(now.connection);
        },
        Qt::QueuedConnection);
}

bool X11SelectRawEvents() {
    X11State& x = X11();
    if (!x.connection || !x.xinputReady) return false;
    // 2.2 or later: a client that announces only 2.0 gets no raw events
    // while another program holds a pointer grab (an open menu, a drag).
    // The answer is the version both sides speak; before 2.0 there are no
    // raw events.
    const int version = XInputVersion(x.connection, 2, 2);
    X11HandleHeldEventsLater();  // the version query waited for its reply
    if (version < 2) {
        x.xinputReady = false;
        return false;
    }
    std::uint32_t events = 0;
    if (x.observer) events |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    if (x.watching) events |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    SelectXInputEvents(x.connection, x.root, events);
    xcb_flush(x.connection);
    return true;
}

void X11ClearWindow(unsigned long window) {
    if (!window || !X11Open()) return;
    X11State& x = X11();
    const auto id = static_cast<xcb_window_t>(window);
    const std::uint32_t zero = 0;
    xcb_change_window_attributes(x.connection, id, XCB_CW_BACK_PIXEL, &zero);
    xcb_clear_area(x.connection, 0, id, 0, 0, 0, 0);
    xcb_flush(x.connection);
}

X11Primary X11PrimaryMonitor(Rect& primary) {
    xcb_connection_t* c = QtXcbConnection();
    if (!c) return X11Primary::Unknown;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present) return X11Primary::Unknown;
    // A server before RandR 1.5 refuses the request: no answer, Unknown.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_randr_get_monitors_reply_t* monitors =
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr);
    if (!monitors) return X11Primary::Unknown;
    X11Primary found = X11Primary::Missing;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors); it.rem;
         xcb_randr_monitor_info_next(&it))
        if (it.data->primary) {
            primary = {it.data->x, it.data->y, it.data->width, it.data->height};
            found = X11Primary::Found;
        }
    free(monitors);
    return found;
}

bool X11OnScreen(Point p) {
    const Rect& s = X11().screen;
    return p.x >= s.x && p.y >= s.y && p.x - s.x < s.width && p.y - s.y < s.height;
}

Rect X11ClipToScreen(const Rect& a) {
    const Rect& b = X11().screen;
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const auto x1 = std::min(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
    const auto y1 = std::min(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
    return {x0, y0, static_cast<int>(std::max<std::int64_t>(0, x1 - x0)),
            static_cast<int>(std::max<std::int64_t>(0, y1 - y0))};
}

void X11NoteAnswered(std::uint32_t sequence) {
    X11State& x = X11();
    if (static_cast<std::int32_t>(sequence - x.answered) > 0) x.answered = sequence;
}

void X11Close() {
    X11State& x = X11();
    backend::RemoveMouseObserver();
    backend::WatchScreen(false);
    X11ReleaseSampler();
    for (xcb_generic_event_t* e : x.held)
        free(e);
    x.notifier.reset();
    if (x.connection) xcb_disconnect(x.connection);
    x = X11State{};
}

}  // namespace tk::qt
