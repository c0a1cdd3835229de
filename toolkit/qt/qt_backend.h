// Private to the Qt backend: its one state struct and small conversions.
//
// The backend implements toolkit/backend.h with Qt 6 Widgets on X11:
//   [x] loop: QApplication, processEvents, a wake-up through the dispatcher
//   [x] windows: frameless QWidgets; ownership as Qt parent (transient for)
//   [x] gadgets: QtCanvas (QWidget over a pixel buffer), QLineEdit, QCheckBox,
//       QLabel, QtImageView
//   [x] fonts: QFont by pixel size; text drawn with QPainter into the buffer
//   [x] timers: one QTimer per (window, timer number)
//   [x] pointer: XQueryPointer and XWarpPointer on the second X connection,
//       QCursor off X11; picking keys through an application event filter
//   [x] screen: reads, XInput 2 raw presses and motion, RandR and DAMAGE on
//       a second X connection of our own (x11_connection.h and its x11_ files)
//   [x] accessibility: an accessible interface for the canvases (a factory),
//       names on the native widgets, change events; Tab through the canvases
//   [x] desktop pick: the desktop portal's Screenshot.PickColor over D-Bus,
//       where a probe read of the root window says X cannot see the screen
//   [x] screen pick there: the portal's ScreenCast streamed over PipeWire,
//       else its Screenshot image, under a pick layer of override-redirect
//       windows that takes pointer and presses
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/surface.h"
#include "toolkit/types.h"

#include "toolkit/desktop_pick.h"
#include "toolkit/live_screen.h"
#include "toolkit/mouse_observer.h"

class QApplication;

struct xcb_connection_t;  // xcb's connection; its header stays out of this one

namespace tk::qt {

struct QtState {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QFont> defaultFont;
    std::map<std::pair<NativeHandle, int>, std::unique_ptr<QTimer>> timers;
    InputTime inputTime = 0;  // of the latest press, release or key taken in
    // The portal requests open now (portal_request.h), and the pick layer's
    // windows, one per monitor, while a picture of the screen is held.
    QPointer<QObject> colorRequest;
    QPointer<QObject> screenRequest;
    std::vector<QPointer<QWidget>> pickLayers;
    QPointer<QObject> castSession;  // portal_screencast.cpp
    NativeHandle pickOwner = 0;
    MouseObserver pickPresses = nullptr;
};

// Our own X connection is opened on first use and closed at shutdown.
void X11Close();
// The pointer's place on the screen read over our own X connection, which
// the picker's ticks already use: one thread and no wake-up of Qt's event
// reader. False off X11.
bool X11PointerPosition(Point& position);
// Warps the pointer over the same connection, so that the next reading of it
// there already sees it moved. False off X11.
bool X11MovePointer(Point to);
// Fills a window of ours with its background of all zero bits (clear, in a
// window with alpha) by the X server, so that the compositor gets a picture
// of it without us keeping one.
void X11ClearWindow(unsigned long window);
// The pointer and the square around it in one round trip while the pointer
// stands still. False off X11.
bool X11SamplePointer(int radius, PointerSample& sample);
// Gives back the shared memory of the samples and of the pictures put.
void X11ReleaseSampler();
// Puts the picture's device pixels onto the window at the place, not
// waiting for the server, to be sent with X11Flush; false off X11 or where
// the window's pixels are laid out otherwise.
bool X11PutPicture(unsigned long window, Point at, const Surface& picture);
// Sends what is written on our own connection.
void X11Flush();
// Notes the moment of every input and hands the picking keys to the core,
// before any widget sees them.
void InstallInputFilter();

// Closes the open PickColor request, if any; its handler never runs.
void CloseDesktopPick();
// Asks the portal for a picture of the whole screen (portal_screenshot.cpp);
// done gets Ready with the picture, or why there is none. Replaces any
// request still open.
using ScreenPictureDone = std::function<void(ScreenPickOutcome outcome, QImage picture)>;
void RequestScreenPicture(NativeHandle owner, ScreenPictureDone done);
// Closes it; its done never runs.
void CloseScreenPicture();
// Opens a screen cast of the desktop's monitors (portal_screencast.cpp) and
// holds a live screen of its streams: report gets None once every stream has
// shown a picture, or the reason there is no live screen, before or after
// that; it runs at most once. Replaces any session still open.
using CastReport = std::function<void(LiveScreenLoss loss)>;
void StartScreenCast(NativeHandle owner, CastReport report);
// Closes the session and its streams; its report never runs. The live
// screen stays held for the caller to release.
void EndScreenCast();
// The toolkit's key code of a Qt key, 0 for keys the picker does not take.
int KeyCodeOf(int qtKey);
// Whether the object is one of our canvases (qt_gadgets.cpp).
bool QtIsCanvas(const QObject* object);
// Hands the window manager the tool's icon for a top-level window at every
// show that follows the creation of its native window (qt_windows.cpp).
void QtGiveWindowIconWhenShown(QWidget* window);
// Makes the canvases answer assistive technology (at start-up).
void InstallAccessibility();
// Whether RandR names a primary monitor, and where it is (physical pixels);
// Unknown off X11 or where the server has no monitors. Asked on Qt's
// connection, which has agreed on RandR at its start: a window is placed
// before our own connection is needed (x11_connection.cpp).
enum class X11Primary { Unknown, Missing, Found };
X11Primary X11PrimaryMonitor(Rect& primary);
// Qt's own X connection; null off X11 (qt_loop.cpp).
xcb_connection_t* QtXcbConnection();

// What one read of the root window over our own X connection gives.
enum class X11Probe { NoConnection, Fails, Blank, Reads };
X11Probe X11ProbeScreen();

// Drops the text widths kept for a font about to be freed, whose address may
// come back for another (qt_text.cpp).
void ForgetMeasuredText(const QFont* font);

QtState& QtBackend();

inline QString QtString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string QtText(const QString& text) {
    return text.toStdU16String();
}

inline QColor QtColor(Color c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline QWidget* QtWidget(NativeHandle handle) {
    return reinterpret_cast<QWidget*>(handle);
}

inline NativeHandle QtHandle(const QWidget* widget) {
    return reinterpret_cast<NativeHandle>(widget);
}

inline const QFont& QtFont(FontHandle font) {
    return *reinterpret_cast<const QFont*>(font);
}

}  // namespace tk::qt
