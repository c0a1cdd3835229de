// What a Wayland session changes for an X client. Whether it lets us read the
// screen over X, decided once: by what a probe read of the root window gives,
// and whether we run in a Wayland session, where XWayland shows X clients
// neither the pixels of Wayland windows nor presses outside X windows. And who
// moves the window.
#include <QByteArray>
#include <QWidget>
#include <QWindow>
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

// A Wayland compositor moves XWayland windows only itself (sway centres a
// floating one that asks to move): the drag goes to it.
bool StartWindowMove(NativeHandle window) {
    if (!qt::InWaylandSession()) return false;
    QWindow* native = qt::QtWidget(window)->windowHandle();
    return native && native->startSystemMove();
}

}  // namespace tk::backend
