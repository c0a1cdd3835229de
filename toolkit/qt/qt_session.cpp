// Whether this session lets us read the screen over X, decided once: by what
// a probe read of the root window gives, and whether we run in a Wayland
// session, where XWayland shows X clients neither the pixels of Wayland
// windows nor presses outside X windows.
#include <QByteArray>
#include <QtGlobal>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

bool InWaylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
}

bool ProbeScreen() {
    switch (X11ProbeScreen()) {
        case X11Probe::Reads:
            return true;
        case X11Probe::Blank:
            // A black middle of the screen is a plain desktop on X11; on a
            // Wayland desktop it is what XWayland shows of what it does not own.
            return !InWaylandSession();
        case X11Probe::Fails:
        case X11Probe::NoConnection:
            break;
    }
    return false;
}

}  // namespace
}  // namespace tk::qt

namespace tk::backend {

bool ScreenReadable() {
    static const bool readable = qt::ProbeScreen();
    return readable;
}

}  // namespace tk::backend
