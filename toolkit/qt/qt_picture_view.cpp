#include "toolkit/qt/qt_picture_view.h"

#include <QApplication>
#include <QImage>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <utility>

#include <malloc.h>
#include <sys/mman.h>

#include "toolkit/draw_history.h"
#include "toolkit/images.h"
#include "toolkit/packed_pixels.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

// A canvas whose picture is worth packing is packed once the window has it
// and no canvas has been painted for a while, and stays packed until the core
// draws on it again; so are the images. Packing at every paint would add a
// millisecond to a change of the look, which draws every canvas.
constexpr int PackAfterRestMs = 500;

// Drawn at the widget's logical origin, its device pixels land one to one on
// the screen's when the scales agree.
QImage QtImageOf(const std::uint32_t* pixels, const Surface& s) {
    QImage image(reinterpret_cast<const uchar*>(pixels), s.width, s.height, s.width * 4,
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(s.scale);
    return image;
}

// Under a clip of many rectangles (a canvas that children cover in part), Qt
// draws a picture by spans and hands a large one to a pool of threads, which
// then stay. Under the clip of each rectangle alone it copies the rows on the
// spot. Only at scale 1: a scaled rectangle's edges fall between pixels.
void DrawPicture(QPainter& painter, const QRegion& area, const QImage& image) {
    if (area.rectCount() <= 1 || painter.device()->devicePixelRatio() != 1.0) {
        painter.drawImage(0, 0, image);
        return;
    }
    for (const QRect& rect : area) {
        painter.setClipRect(rect);
        painter.drawImage(0, 0, image);
    }
}

}  // namespace

// Sees a window's exposes before Qt shows them. Qt 6 hands an expose of a
// window already shown to it as a paint event.
class ExposeWatch : public QObject {
  public:
    explicit ExposeWatch(QWidget* top) : QObject(top), top_(top) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // These classes have no meta-object of their own: qobject_cast
        // would take any widget for one.
        if (event->type() == QEvent::Expose || event->type() == QEvent::Paint)
            for (QWidget* widget : top_->findChildren<QWidget*>())
                if (auto* view = dynamic_cast<QtPictureView*>(widget)) view->RepaintIfPut();
        return false;
    }

  private:
    QWidget* top_;
};

bool QtPictureView::PutSurface(const Surface* surface) {
    if (!surface || !Puttable(*surface)) return false;
    surface_ = surface;
    if (!std::exchange(putQueued_, true)) {
        if (PutQueue().empty())
            QMetaObject::invokeMethod(qApp, &QtPictureView::PutQueued, Qt::QueuedConnection);
        PutQueue().emplace_back(this);
    }
    return true;
}

void QtPictureView::RepaintIfPut() {
    if (std::exchange(put_, false)) update();
}

void QtPictureView::paintEvent(QPaintEvent* event) {
    put_ = false;
    if (!surface_ || surface_->width == 0) return;
    if (packable_ == surface_) CatchUpDrawing(*packable_);  // a grab of a held window
    if (!IsPacked(*surface_) && surface_->pixels.empty()) return;
    QPainter painter(this);
    if (IsPacked(*surface_))
        PaintPacked(painter, event->region());
    else
        DrawPicture(painter, event->region(), QtImageOf(surface_->pixels.data(), *surface_));
    if (Packable()) PackAfterRest(this);
}

QtPictureView::Queue& QtPictureView::PutQueue() {
    static Queue queue;
    return queue;
}

QtPictureView::Queue& QtPictureView::RestQueue() {
    static Queue queue;
    return queue;
}

// Puts every picture queued since the last turn of the loop.
void QtPictureView::PutQueued() {
    for (const QPointer<QtPictureView>& view : std::exchange(PutQueue(), {}))
        if (view) view->PutNow();
    X11Flush();
}

bool QtPictureView::Packable() const {
    return packable_ && packable_ == surface_ && !IsPacked(*surface_) && WorthPacking(*surface_);
}

// Each paint of a canvas starts the rest again.
void QtPictureView::PackAfterRest(QtPictureView* view) {
    static QPointer<QTimer> rest;
    if (!rest) {
        rest = new QTimer(qApp);
        rest->setSingleShot(true);
        rest->setInterval(PackAfterRestMs);
        QObject::connect(rest, &QTimer::timeout, &QtPictureView::PackResting);
    }
    if (!std::exchange(view->restQueued_, true)) RestQueue().emplace_back(view);
    rest->start();
}

void QtPictureView::PackResting() {
    for (const QPointer<QtPictureView>& view : std::exchange(RestQueue(), {})) {
        if (!view) continue;
        view->restQueued_ = false;
        if (view->Packable()) PackPixels(*view->packable_);
    }
    PackImages();
    // The pixel buffers came from the heap: its free pages go back.
    malloc_trim(0);
}

// Qt repaints a canvas where a child of it goes or the window changes size:
// the rows of the area are unpacked into a picture of the whole canvas and
// drawn as an unpacked one is, so the pixels land where they always do. The
// other rows are never written and so take no memory.
void QtPictureView::PaintPacked(QPainter& painter, const QRegion& region) const {
    const Surface& s = *surface_;
    const QRect area = region.boundingRect();
    const std::size_t bytes = std::size_t(s.width) * s.height * sizeof(std::uint32_t);
    void* place = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (place == MAP_FAILED) return;
    const int first = static_cast<int>(std::floor(area.top() * s.scale)) - 2;
    const int last = static_cast<int>(std::ceil((area.bottom() + 1) * s.scale)) + 2;
    UnpackRows(s, first, last, static_cast<std::uint32_t*>(place));
    painter.setClipRect(area);
    DrawPicture(painter, region, QtImageOf(static_cast<const std::uint32_t*>(place), s));
    painter.end();
    munmap(place, bytes);
}

bool QtPictureView::HasChildren() const {
    for (const QObject* child : children())
        if (child->isWidgetType()) return true;
    return false;
}

// Shown, of the size the window takes it at, and uncovered.
bool QtPictureView::Puttable(const Surface& surface) const {
    const QWindow* shown = window()->windowHandle();
    const qreal ratio = devicePixelRatioF();
    return isVisible() && shown && shown->isExposed() && surface.width == qRound(width() * ratio) &&
           surface.height == qRound(height() * ratio) && Uncovered();
}

// Nothing of ours lies over it, and it lies wholly in its parents: a picture
// put on the window shows as a painted one would.
bool QtPictureView::Uncovered() const {
    if (HasChildren()) return false;
    for (const QWidget* w = this; !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent->rect().contains(w->geometry())) return false;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above && above->isVisible() && above->geometry().intersects(w->geometry()))
                return false;
        }
    }
    return true;
}

void QtPictureView::PutNow() {
    putQueued_ = false;
    QWidget* top = window();
    const QPoint at = mapTo(top, QPoint(0, 0)) * devicePixelRatioF();
    if (!surface_ || IsPacked(*surface_) || surface_->stale || !Puttable(*surface_) ||
        !X11PutPicture(top->winId(), {at.x(), at.y()}, *surface_))
        return update();
    put_ = true;
    WatchExposes(top);
}

void QtPictureView::WatchExposes(QWidget* top) {
    QWindow* shown = top->windowHandle();
    if (shown->property("tintwellExposeWatch").toBool()) return;
    shown->setProperty("tintwellExposeWatch", true);
    shown->installEventFilter(new ExposeWatch(top));
}

}  // namespace tk::qt
