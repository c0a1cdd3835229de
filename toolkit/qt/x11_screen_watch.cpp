// Tells the core when the pointer or the pixels under it may have changed,
// so an armed picker sleeps while both are still: XInput 2 raw motion for the
// pointer, and DAMAGE on the root window, which reports every drawing on the
// screen (other programs' windows too) with its rectangle, for the pixels.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "toolkit/backend.h"
#include "toolkit/qt/x11_connection.h"

namespace tk::qt {
namespace {

// The flag of a damage report's level that says more reports follow at once.
constexpr std::uint8_t MoreToCome = 0x80;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool StartDamage(X11State& x) {
    if (!x.damageReady) return false;
    const std::uint32_t id = xcb_generate_id(x.connection);
    if (xcb_generic_error_t* error = xcb_request_check(
            x.connection, xcb_damage_create_checked(x.connection, id, x.root,
                                                    XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES))) {
        free(error);
        return false;
    }
    x.damage = id;
    return true;
}

void StopDamage(X11State& x) {
    if (!x.damage) return;
    xcb_damage_destroy(x.connection, x.damage);
    xcb_flush(x.connection);
    x.damage = 0;
}

}  // namespace

void X11HandleRawMotion() {
    X11().sampler.moved = true;
    if (X11().watching) core::ScreenMayHaveChanged();
}

void X11HandleDamage(const Rect& area, std::uint8_t level) {
    X11State& x = X11();
    if (!x.watching || !x.damage) return;
    // The server keeps what it reported as damaged: clear it at the end of
    // each batch of reports, so it does not pile up for as long as we watch.
    if (!(level & MoreToCome)) {
        xcb_damage_subtract(x.connection, x.damage, XCB_NONE, XCB_NONE);
        X11FlushLater();
    }
    // Drawing far from the pointer changes nothing the picker shows; a pointer
    // that moved reports itself.
    const X11Sampler& s = x.sampler;
    const Rect read{s.lastPointer.x - s.lastRadius, s.lastPointer.y - s.lastRadius,
                    2 * s.lastRadius + 1, 2 * s.lastRadius + 1};
    if (Overlap(area, read)) core::ScreenMayHaveChanged();
}

}  // namespace tk::qt

namespace tk::backend {

bool WatchScreen(bool on) {
    qt::X11State& x = qt::X11();
    if (!on) {
        if (!x.watching) return true;
        x.watching = false;
        qt::StopDamage(x);
        qt::X11SelectRawEvents();
        return true;
    }
    if (x.watching) return true;
    // Where X does not show us the screen, neither does its damage.
    if (!qt::X11Open() || !ScreenReadable() || !qt::StartDamage(x)) return false;
    qt::X11HandleHeldEventsLater();  // the damage was made checked: a round trip
    x.watching = true;
    if (qt::X11SelectRawEvents()) return true;
    x.watching = false;
    qt::StopDamage(x);
    return false;
}

}  // namespace tk::backend
