// Application object, event pump, timers, screen and pointer.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QSocketNotifier>

#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <xcb/xcb.h>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {

QtState& QtBackend() {
    static QtState state;
    return state;
}

namespace {

// Qt's own answer to an X server it cannot reach is a message of several
// lines and an abort. Asking first gives one line and an ordinary failure.
void EnsureXServerReachable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform != "xcb" && !platform.startsWith("xcb:")) return;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (reached) return;
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        std::fprintf(stderr,
                     "tintwell: cannot open the X display \"%s\"; is an X server running there?\n",
                     display);
    else
        std::fprintf(stderr, "tintwell: cannot open the X display: DISPLAY is not set\n");
    std::exit(EXIT_FAILURE);
}

// Without a desktop that names a face, Qt asks for its generic "Sans Serif",
// which fontconfig resolves to the system's first sans-serif face, or on a
// minimal system to whatever face there is, even a monospace one (with only
// fonts-liberation2, Liberation Mono): then the dialogs and the fields read
// like a terminal. There the default face is asked for by name: first the one
// the tool's own text is in (Liberation Sans, which the package depends on),
// as the gadgets' system font goes with the tool's own faces on Windows. A
// start then opens one face, not two: Qt lays out every new field's empty text
// in the default face, and a second face costs a quarter of a megabyte that
// nothing on the window shows. A face the desktop chose is kept, unless it is
// a monospace one.
//
// That question goes to fontconfig, which Qt's font database asks too: put to
// Qt, it would open the face and set up its shaping for a check.
bool MatchesMonospace(const QString& family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    if (!pattern) return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    int spacing = FC_PROPORTIONAL;
    if (match) FcPatternGetInteger(match, FC_SPACING, 0, &spacing);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return spacing >= FC_MONO;
}

void UseSansSerifDefault() {
    QFont font = QApplication::font();
    const bool named = font.family() != QLatin1String("Sans Serif");
    if (named && !MatchesMonospace(font.family())) return;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}

// The screen whose physical area holds the point; Qt's own screens keep
// their top-left corners where they are in physical pixels.
const QScreen* ScreenAtPhysical(Point p) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        if (QRect(logical.topLeft(), logical.size() * screen->devicePixelRatio())
                .contains(p.x, p.y))
            return screen;
    }
    return nullptr;
}

// Where new windows go: the primary monitor, or where none is named, the one
// under the pointer.
const QScreen* PlacementScreen() {
    Rect primary;
    const QScreen* screen = nullptr;
    switch (X11PrimaryMonitor(primary)) {
        case X11Primary::Found:
            screen = ScreenAtPhysical({primary.x, primary.y});
            break;
        case X11Primary::Missing:
            screen = QGuiApplication::screenAt(QCursor::pos());
            break;
        case X11Primary::Unknown:
            break;
    }
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

xcb_connection_t* QtXcbConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}  // namespace tk::qt

namespace tk::backend {

using namespace tk::qt;

void Init() {
    QtState& st = QtBackend();
    if (st.app) return;
    // The desktop's scale as every Qt program takes it (Xft.dpi,
    // QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS), fractions kept: 144 dpi is
    // 1.5, not 2. The layout stays in logical pixels and Qt multiplies it.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Reading the screen and seeing presses outside the window need X11,
    // so a Wayland session runs us through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    EnsureXServerReachable();
    // Pictures of the whole screen and the backing stores of the windows
    // that show them come and go with each pick. Blocks of this size or more
    // are mapped on their own and given back when freed; glibc's sliding
    // threshold would otherwise take them from the heap after the first one
    // and keep tens of megabytes after the pick. (Smaller ones stay on the
    // heap: at 128 KiB, the magnifier's tick took 40 % longer.)
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    // Qt's shared-memory backing store waits for the X server before it
    // repaints an area it showed last: a round trip on every change of the
    // picker's readout. Our windows are small, and sending the pixels that
    // changed costs less than that wait.
    const bool sendPixels = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (sendPixels) qputenv("QT_XCB_NO_MITSHM", "1");
    // Reading the font configuration is the longest single step of a start
    // (its XML files, the font list). Nothing needs it before the first
    // face is resolved, so it runs beside the application's set-up on a
    // second core; fontconfig's default configuration is made thread-safely
    // and Qt finds it ready. fontconfig reads the environment as it goes,
    // and adding a variable can move the environment's array under a reader:
    // ours is written before the thread starts and after it ends.
    std::jthread fontConfiguration([] { FcInit(); });
    static int argc = 1;
    static char name[] = "tintwell";
    static char* argv[] = {name, nullptr};
    st.app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    fontConfiguration.join();
    if (sendPixels) qunsetenv("QT_XCB_NO_MITSHM");  // not for the programs we start
    // Faces the tool asks for by their usual names, mapped to what a Debian
    // desktop has (package fonts-liberation2).
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    UseSansSerifDefault();
    st.defaultFont = std::make_unique<QFont>(QApplication::font());
    InstallInputFilter();
    InstallAccessibility();
}

void Shutdown() {
    QtState& st = QtBackend();
    X11Close();
    st.timers.clear();
    ForgetMeasuredText(st.defaultFont.get());
    st.defaultFont.reset();
    st.app.reset();
}

void ProcessEvents(bool wait) {
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

void WakeUp() {
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

void StartTimer(NativeHandle window, int timer, int milliseconds) {
    auto& slot = QtBackend().timers[{window, timer}];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        QObject::connect(slot.get(), &QTimer::timeout,
                         [window, timer] { core::TimerEvent(window, timer); });
    }
    slot->start(milliseconds);
}

void StopTimer(NativeHandle window, int timer) {
    // Stopped, not deleted: this may run in the timer's own timeout.
    const auto& timers = QtBackend().timers;
    if (const auto it = timers.find({window, timer}); it != timers.end()) it->second->stop();
}

Size PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QSize size = screen->geometry().size();
    return {size.width(), size.height()};
}

Rect PrimaryWorkArea() {
    const QScreen* screen = PlacementScreen();
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

double DeviceScale(NativeHandle windowOrGadget) {
    if (windowOrGadget) return QtWidget(windowOrGadget)->devicePixelRatioF();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

Point PointerPosition() {
    Point position;
    if (X11PointerPosition(position)) return position;
    // Off X11 only Qt's own, logical reading is there: scaled back from the
    // corner of its screen (see DesktopFromPhysical).
    const QPoint p = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(p);
    if (!screen) return {p.x(), p.y()};
    const QPoint origin = screen->geometry().topLeft();
    const double scale = screen->devicePixelRatio();
    return {origin.x() + static_cast<int>(std::lround((p.x() - origin.x()) * scale)),
            origin.y() + static_cast<int>(std::lround((p.y() - origin.y()) * scale))};
}

// Qt keeps each screen's top-left corner where it is in physical pixels and
// divides the distances from it by the screen's scale.
Point DesktopFromPhysical(Point physical) {
    const QPoint p(physical.x, physical.y);
    const QScreen* on = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const QRect native(logical.topLeft(), logical.size() * screen->devicePixelRatio());
        if (native.contains(p)) on = screen;
    }
    if (!on || on->devicePixelRatio() == 1.0) return physical;
    const QPoint origin = on->geometry().topLeft();
    const double scale = on->devicePixelRatio();
    return {origin.x() + static_cast<int>(std::floor((p.x() - origin.x()) / scale)),
            origin.y() + static_cast<int>(std::floor((p.y() - origin.y()) / scale))};
}

}  // namespace tk::backend
