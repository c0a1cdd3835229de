// Top-level windows: frameless QWidgets. A close request from the window
// manager becomes the toolkit's close event; the window itself stays.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"

// The window icon's value and the pages of its section (app/window_icon.cpp);
// weak, they are null in a program built without it, such as the tests.
extern "C" {
extern const unsigned char tintwell_window_icon[] __attribute__((weak));
extern const unsigned char tintwell_window_icon_end[] __attribute__((weak));
extern const unsigned char __start_tintwell_icon[] __attribute__((weak));
extern const unsigned char __stop_tintwell_icon[] __attribute__((weak));
}

namespace tk::qt {
namespace {

class QtWindow : public QWidget {
  public:
    QtWindow(QWidget* owner, Qt::WindowFlags flags) : QWidget(owner, flags) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        core::CloseRequest(QtHandle(this));
    }
    // Sent to the window and its children once it lies on another screen,
    // which may have another scale (QT_SCREEN_SCALE_FACTORS).
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::ScreenChangeInternal) core::WindowScaleChanged(QtHandle(this));
        return handled;
    }
};

xcb_atom_t QtAtom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
}

// The window manager's "above" state of a mapped window, asked for the way
// every client does: a _NET_WM_STATE message to the root window.
void QtRequestAbove(QWidget* w, bool above) {
    xcb_connection_t* c = QtXcbConnection();
    if (!c) return;  // not on X11
    static const xcb_atom_t state = QtAtom(c, "_NET_WM_STATE");
    static const xcb_atom_t aboveAtom = QtAtom(c, "_NET_WM_STATE_ABOVE");
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(w->winId());
    message.type = state;
    message.data.data32[0] = above ? 1 : 0;  // add or remove
    message.data.data32[1] = aboveAtom;
    message.data.data32[3] = 1;  // from an application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

// Pages of read-only data that will not be read again for a while leave
// memory; a later read brings them back from the executable's file.
void ForgetPages(const void* data, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

// The icon is built into the executable as the property's value (see
// tools/window_icon.cpp), so it is sent as it lies: Qt's own way would
// convert every size from a QIcon for every window it creates. A program
// without it gives none.
void QtGiveWindowIcon(QWidget* w) {
    const unsigned char* icon = tintwell_window_icon;
    xcb_connection_t* c = QtXcbConnection();
    if (!c || !icon) return;
    const auto size = static_cast<std::size_t>(tintwell_window_icon_end - icon);
    if (size % 4 != 0) return;
    const auto words = static_cast<std::uint32_t>(size / 4);
    // The request's own six words come on top of the value.
    if (words == 0 || words + 6 > xcb_get_maximum_request_length(c)) return;
    static const xcb_atom_t atom = QtAtom(c, "_NET_WM_ICON");
    // xcb has copied or written the value when the call returns; only the
    // next window reads it again.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(w->winId()), atom,
                        XCB_ATOM_CARDINAL, 32, words, icon);
    ForgetPages(__start_tintwell_icon,
                static_cast<std::size_t>(__stop_tintwell_icon - __start_tintwell_icon));
}

}  // namespace

void QtGiveWindowIconWhenShown(QWidget* w) {
    // Qt clears the property of a native window it creates, at the end of
    // the creation, so the icon goes with the show that follows, before the
    // window is mapped; a window that keeps its native window keeps it.
    class IconWhenShown : public QObject {
      public:
        using QObject::QObject;
        bool eventFilter(QObject* target, QEvent* event) override {
            if (event->type() != QEvent::Show) return false;
            auto* shown = static_cast<QWidget*>(target);
            if (shown->winId() != given_) QtGiveWindowIcon(shown);
            given_ = shown->winId();
            return false;
        }

      private:
        WId given_ = 0;
    };
    w->installEventFilter(new IconWhenShown(w));
}

}  // namespace tk::qt

namespace tk::backend {

using namespace tk::qt;

NativeHandle NewWindow(const Rect& rect, const std::u16string& title, NativeHandle owner,
                       bool withoutFocus) {
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    flags |= withoutFocus ? Qt::Tool | Qt::WindowDoesNotAcceptFocus : Qt::Window;
    auto* w = new QtWindow(owner ? QtWidget(owner) : nullptr, flags);
    // A window that takes no focus shows in no task bar or switcher.
    if (!withoutFocus) QtGiveWindowIconWhenShown(w);
    w->setAttribute(Qt::WA_ShowWithoutActivating, withoutFocus);
    w->setWindowTitle(QtString(title));
    w->setGeometry(rect.x, rect.y, rect.width, rect.height);
    // Minimum = maximum goes to the window manager as the size hints.
    w->setFixedSize(rect.width, rect.height);
    return QtHandle(w);
}

void DestroyWindow(NativeHandle window) {
    delete QtWidget(window);
}

void ShowWindow(NativeHandle window, bool activate) {
    QWidget* w = QtWidget(window);
    if (!(w->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        w->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    w->show();
    if (activate) {
        w->raise();
        w->activateWindow();
    }
    // The map request goes out now, not at the next turn of the loop.
    if (xcb_connection_t* c = QtXcbConnection()) xcb_flush(c);
}

void HideWindow(NativeHandle window) {
    QtWidget(window)->hide();
}

bool IsWindowVisible(NativeHandle window) {
    return QtWidget(window)->isVisible();
}

void SetWindowGeometry(NativeHandle window, const Rect& rect) {
    QWidget* w = QtWidget(window);
    w->move(rect.x, rect.y);
    w->setFixedSize(rect.width, rect.height);
}

Rect WindowGeometry(NativeHandle window) {
    const QWidget* w = QtWidget(window);
    const QPoint corner = w->frameGeometry().topLeft();
    return {corner.x(), corner.y(), w->width(), w->height()};
}

void SetWindowBackground(NativeHandle window, Color color) {
    QWidget* w = QtWidget(window);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, QtColor(color));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

void SuspendWindowUpdates(NativeHandle window, bool suspend) {
    // Enabling updates again repaints the whole window in one pass.
    QtWidget(window)->setUpdatesEnabled(!suspend);
}

void SetWindowTopmost(NativeHandle window, bool topmost) {
    QWidget* w = QtWidget(window);
    const Qt::WindowFlags flags = w->windowFlags().setFlag(Qt::WindowStaysOnTopHint, topmost);
    // QWidget::setWindowFlags would recreate the native window and hide it.
    // Record the flag on the widget and its platform window, which apply it
    // the next time the window is mapped, and ask the window manager for the
    // change now: Qt does not tell it about a mapped window.
    w->overrideWindowFlags(flags);
    if (QWindow* native = w->windowHandle()) native->setFlags(flags);
    if (w->isVisible()) {
        QtRequestAbove(w, topmost);
        if (topmost) w->raise();
    }
}

}  // namespace tk::backend
