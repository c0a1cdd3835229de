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
//   [x] desktop pick: the desktop portal's Screenshot.PickColor over D-Bus,
//       where a probe read of the root window says X cannot see the screen
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "toolkit/surface.h"
#include "toolkit/types.h"

class QApplication;

namespace tk::qt {

struct QtState {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QFont> defaultFont;
    std::map<std::pair<NativeHandle, int>, std::unique_ptr<QTimer>> timers;
    InputTime inputTime = 0;  // of the latest press, release or key taken in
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
// The pointer and the square around it in one round trip while the pointer
// stands still. False off X11.
bool X11SamplePointer(int radius, PointerSample& sample);
// Gives back the shared memory of the samples.
void X11ReleaseSampler();
// Notes the moment of every input and hands the picking keys to the core,
// before any widget sees them.
void InstallInputFilter();

// Whether RandR names a primary monitor, and where it is (physical pixels);
// Unknown off X11 or where the server has no monitors.
enum class X11Primary { Unknown, Missing, Found };
X11Primary X11PrimaryMonitor(Rect& primary);

// What one read of the root window over our own X connection gives.
enum class X11Probe { NoConnection, Fails, Blank, Reads };
X11Probe X11ProbeScreen();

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
