// The pick layer: while the screen is streamed, override-redirect windows
// over every monitor draw nothing, so the real, moving screen shows through;
// while a picture of the screen is held instead, they show it, so the screen
// looks frozen. Either way they show a crosshair and take the pointer and the presses that XWayland
// shows us nowhere else. The tool's own window stays uncovered: the layer frames it with up to four
// windows per monitor rather than relying on a shaped hole, which not every compositor honours for
// input. Pointer motion moves the held picture's pointer; left and middle presses go to the
// observer with the picture's pixel; the picking keys go to the tool's window.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <malloc.h>

#include <utility>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/live_screen.h"
#include "toolkit/qt/qt_backend.h"
#include "toolkit/screen_picture.h"

namespace tk::qt {
namespace {

// Where the pointer is on the held picture, from a point of the layer. The
// picker's tick reads it from there; a sampling woken by motion, rather than
// by the tick, is woken here.
void FollowPointer(const QPointF& global) {
    if (HeldLiveScreen()) return FollowLivePointer(global.x(), global.y());
    ScreenPicture* held = HeldScreenPicture();
    if (!held) return;
    if (const auto at = PicturePointAt(held->monitors, global.x(), global.y())) {
        MovePicturePointer(*at);
        core::ScreenMayHaveChanged();  // the readout follows at once, not on a poll
    }
}

class PickLayer : public QWidget {
  public:
    // piece: the part of the desktop (Qt's coordinates) this window covers;
    // source: the picture's pixels shown there; no picture: the window is
    // clear and the screen under it shows.
    PickLayer(const QRect& piece, const QRectF& source, const QImage& picture)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowStaysOnTopHint),
          source_(source),
          picture_(picture) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        if (picture.isNull()) {
            // Nothing is drawn: no buffer of the window's size is kept here.
            setAttribute(Qt::WA_TranslucentBackground);
            setAttribute(Qt::WA_PaintOnScreen);
            setAttribute(Qt::WA_NoSystemBackground);
        } else {
            setAttribute(Qt::WA_OpaquePaintEvent);
            setAttribute(Qt::WA_NoSystemBackground);
        }
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
        setGeometry(piece);
    }

    QPaintEngine* paintEngine() const override {
        return picture_.isNull() ? nullptr : QWidget::paintEngine();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) return;
        QPainter painter(this);
        painter.drawImage(QRectF(rect()), picture_, source_);
    }
    void mouseMoveEvent(QMouseEvent* event) override { FollowPointer(event->globalPosition()); }
    void mousePressEvent(QMouseEvent* event) override {
        const bool left = event->button() == Qt::LeftButton;
        if (!left && event->button() != Qt::MiddleButton) return;
        FollowPointer(event->globalPosition());
        const ScreenPicture* held = HeldScreenPicture();
        const LiveScreen* live = HeldLiveScreen();
        const MouseObserver presses = QtBackend().pickPresses;
        if ((!held && !live) || !presses) return;
        MousePress press;
        press.button = left ? ObservedButton::Left : ObservedButton::Middle;
        press.hasPosition = true;
        press.position = live ? live->pointer : held->pointer;
        press.color = live ? LivePixel(*live, press.position.x, press.position.y)
                           : PicturePixel(*held, press.position.x, press.position.y);
        press.hasColor = press.color >= 0;
        press.time = static_cast<InputTime>(event->timestamp());
        presses(press);  // may end the pick, and this window with it, later
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int key = KeyCodeOf(event->key());
        const NativeHandle owner = QtBackend().pickOwner;
        if (key && owner)
            core::KeyPress(owner, key, event->modifiers().testFlag(Qt::ShiftModifier));
    }

  private:
    QRectF source_;
    QImage picture_;  // over the held picture's pixels, not a copy
};

// Each monitor's part of the desktop in Qt's coordinates and in the
// desktop's physical pixels (Qt keeps a screen's corner where it is and
// divides the distances from it by the scale).
void MonitorRects(std::vector<Rect>& layer, std::vector<Rect>& desktop) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        const double scale = screen->devicePixelRatio();
        layer.push_back({g.x(), g.y(), g.width(), g.height()});
        desktop.push_back({g.x(), g.y(), static_cast<int>(g.width() * scale + 0.5),
                           static_cast<int>(g.height() * scale + 0.5)});
    }
}

void RemoveLayer() {
    for (QPointer<QWidget>& window : QtBackend().pickLayers)
        if (window) {
            window->hide();
            window->deleteLater();  // a press on it may be what ends the pick
        }
    QtBackend().pickLayers.clear();
}

void CoverMonitors(const std::vector<PictureMonitor>& monitors, const QImage& shown);

// Holds the picture and covers every monitor but the tool's window.
bool ShowLayer(QImage picture) {
    std::vector<Rect> layer, desktop;
    MonitorRects(layer, desktop);
    Surface pixels(picture.width(), picture.height(), 0);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        std::copy(row, row + picture.width(),
                  pixels.pixels.begin() + std::ptrdiff_t(y) * picture.width());
    }
    picture = QImage();
    std::vector<PictureMonitor> monitors =
        MonitorsInPicture(desktop, layer, {pixels.width, pixels.height});
    if (monitors.empty()) return false;
    HoldScreenPicture(std::move(pixels), std::move(monitors));
    ScreenPicture& held = *HeldScreenPicture();
    const QImage shown(reinterpret_cast<const uchar*>(held.pixels.pixels.data()), held.pixels.width,
                       held.pixels.height, static_cast<qsizetype>(held.pixels.width) * 4,
                       QImage::Format_RGB32);

    CoverMonitors(held.monitors, shown);
    return true;
}

// Covers the monitors but the tool's window, showing the picture where there
// is one.
void CoverMonitors(const std::vector<PictureMonitor>& monitors, const QImage& shown) {
    const QWidget* owner =
        QtBackend().pickOwner ? QtWidget(QtBackend().pickOwner)->window() : nullptr;
    const QRegion hole = owner && owner->isVisible() ? QRegion(owner->frameGeometry()) : QRegion();
    for (const PictureMonitor& m : monitors) {
        const QRect area(m.layer.x, m.layer.y, m.layer.width, m.layer.height);
        const double sx = double(m.picture.width) / area.width();
        const double sy = double(m.picture.height) / area.height();
        for (const QRect& piece : QRegion(area).subtracted(hole)) {
            const QRectF source(m.picture.x + (piece.x() - area.x()) * sx,
                                m.picture.y + (piece.y() - area.y()) * sy, piece.width() * sx,
                                piece.height() * sy);
            auto* window = new PickLayer(piece, source, shown);
            window->show();
            // A window that never draws is never shown by the compositor,
            // nor given input: the server clears it once.
            if (shown.isNull()) X11ClearWindow(window->winId());
            QtBackend().pickLayers.emplace_back(window);
        }
    }
    FollowPointer(QCursor::pos());
}

// Covers the streamed monitors with clear windows.
void ShowLiveLayer() {
    if (const LiveScreen* live = HeldLiveScreen()) CoverMonitors(live->monitors, QImage());
}

void RemoveLiveScreen() {
    if (!HeldLiveScreen()) return;
    ReleaseLiveScreen();
    malloc_trim(0);
}

// The frozen picture of the screen, where the live one is not to be had.
void StartPicturePick(NativeHandle owner, ScreenPickHandler done) {
    RequestScreenPicture(owner, [done](ScreenPickOutcome outcome, QImage picture) {
        RemoveLayer();
        RemoveLiveScreen();
        if (outcome == ScreenPickOutcome::Ready && !ShowLayer(std::move(picture))) {
            backend::EndScreenPick();
            outcome = ScreenPickOutcome::Failed;
        }
        done(outcome);
    });
}

}  // namespace
}  // namespace tk::qt

namespace tk::backend {

void StartScreenPick(NativeHandle owner, ScreenPickHandler done, MouseObserver presses) {
    if (!done) return;
    if (ScreenReadable()) return done(ScreenPickOutcome::Ready);
    EndScreenPick();
    qt::QtBackend().pickOwner = owner;
    qt::QtBackend().pickPresses = presses;
    SetWhyNotLive(LiveScreenLoss::None);
    // Live where the desktop streams the screen; the frozen picture where it
    // does not, or stops. Before the stream's first picture, and between its
    // loss and the picture, nothing reads as a colour.
    qt::StartScreenCast(owner, [owner, done](LiveScreenLoss loss) {
        if (loss == LiveScreenLoss::None) {
            qt::ShowLiveLayer();
            return done(ScreenPickOutcome::Ready);
        }
        SetWhyNotLive(loss);
        qt::EndScreenCast();
        qt::StartPicturePick(owner, done);
    });
}

void EndScreenPick() {
    qt::EndScreenCast();
    qt::RemoveLiveScreen();
    qt::CloseDesktopPick();
    qt::CloseScreenPicture();
    qt::RemoveLayer();
    qt::QtBackend().pickPresses = nullptr;
    if (!HeldScreenPicture()) return;
    ReleaseScreenPicture();
    malloc_trim(0);  // the picture was tens of megabytes: give them back
}

}  // namespace tk::backend
