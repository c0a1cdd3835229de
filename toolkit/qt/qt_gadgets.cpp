// Child gadgets: the canvas over a pixel buffer, string fields, check boxes,
// texts and image views. Each widget reports to the core only what the
// toolkit turns into events; enter, leave and capture are decided there.
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <utility>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>

#include <cmath>

#include "toolkit/backend.h"
#include "toolkit/draw_history.h"
#include "toolkit/packed_pixels.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

using core::PointerAction;

// Drawn at the widget's logical origin, its device pixels land one to one on
// the screen's when the scales agree.
QImage QtImageOf(const Surface& s) {
    QImage image(reinterpret_cast<const uchar*>(s.pixels.data()), s.width, s.height, s.width * 4,
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(s.scale);
    return image;
}

int QtButtons(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? LeftButtonBit : 0) |
           (buttons & Qt::RightButton ? RightButtonBit : 0) |
           (buttons & Qt::MiddleButton ? MiddleButtonBit : 0);
}

// A canvas whose picture takes this much or more is packed once the window
// has it and no canvas has been painted for a while, and stays packed until
// the core draws on it again. Packing at every paint would add a millisecond
// to a change of the look, which draws every canvas.
constexpr std::size_t PackFromBytes = 16 << 10;
constexpr int PackAfterRestMs = 500;

// Shows a pixel buffer owned by the core.
class QtPictureView : public QWidget {
  public:
    using QWidget::QWidget;
    void SetSurface(const Surface* surface) {
        surface_ = surface;
        update();
    }
    // A canvas's own surface, which this view may pack.
    void SetPackable(Surface* surface) { packable_ = surface; }
    // Shows the picture straight on the window (X11PutPicture) once the loop
    // runs again, as Qt's repaints do, so that a picture changed several
    // times in one turn goes once; no repaint of Qt's waits for it. False
    // where it cannot: the picture is then to be painted as usual.
    bool PutSurface(const Surface* surface) {
        if (!surface || !Puttable(*surface)) return false;
        surface_ = surface;
        if (!std::exchange(putQueued_, true)) QueuePut(this);
        return true;
    }
    // Qt shows an exposed part of a window from its own copy of what it
    // painted, which lacks the pictures put since: they are painted into it
    // first.
    void RepaintIfPut() {
        if (std::exchange(put_, false)) update();
    }
    // Puts every picture queued since the last turn of the loop.
    static void PutQueued() {
        for (const QPointer<QtPictureView>& view : std::exchange(PutQueue(), {}))
            if (view) view->PutNow();
        X11Flush();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        put_ = false;
        if (!surface_ || surface_->width == 0) return;
        if (packable_ == surface_) CatchUpDrawing(*packable_);  // a grab of a held window
        QPainter painter(this);
        if (IsPacked(*surface_))
            PaintPacked(painter, event->rect());
        else
            painter.drawImage(0, 0, QtImageOf(*surface_));
        if (Packable()) PackAfterRest(this);
    }

  private:
    bool Packable() const {
        return packable_ && packable_ == surface_ && !IsPacked(*surface_) &&
               surface_->pixels.size() * sizeof(std::uint32_t) >= PackFromBytes;
    }
    // Each paint of a canvas starts the rest again.
    static void PackAfterRest(QtPictureView* view) {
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
    static void PackResting() {
        for (const QPointer<QtPictureView>& view : std::exchange(RestQueue(), {})) {
            if (!view) continue;
            view->restQueued_ = false;
            if (view->Packable()) PackPixels(*view->packable_);
        }
        // The pixel buffers came from the heap: its free pages go back.
        malloc_trim(0);
    }
    static std::vector<QPointer<QtPictureView>>& RestQueue() {
        static std::vector<QPointer<QtPictureView>> queue;
        return queue;
    }
    // Qt repaints a panel where a child of it changes: the rows of the area
    // are unpacked into a picture of the whole panel and drawn as an unpacked
    // one is, so the pixels land where they always do. The other rows are
    // never written and so take no memory.
    void PaintPacked(QPainter& painter, const QRect& area) const {
        const Surface& s = *surface_;
        const std::size_t bytes = std::size_t(s.width) * s.height * sizeof(std::uint32_t);
        void* place =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (place == MAP_FAILED) return;
        const int first = static_cast<int>(std::floor(area.top() * s.scale)) - 2;
        const int last = static_cast<int>(std::ceil((area.bottom() + 1) * s.scale)) + 2;
        UnpackRows(s, first, last, static_cast<std::uint32_t*>(place));
        QImage image(static_cast<const uchar*>(place), s.width, s.height, s.width * 4,
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(s.scale);
        painter.setClipRect(area);
        painter.drawImage(0, 0, image);
        painter.end();
        munmap(place, bytes);
    }
    bool HasChildren() const {
        for (const QObject* child : children())
            if (child->isWidgetType()) return true;
        return false;
    }
    // Shown, of the size the window takes it at, and uncovered.
    bool Puttable(const Surface& surface) const {
        const QWindow* shown = window()->windowHandle();
        const qreal ratio = devicePixelRatioF();
        return isVisible() && shown && shown->isExposed() &&
               surface.width == qRound(width() * ratio) &&
               surface.height == qRound(height() * ratio) && Uncovered();
    }
    void PutNow() {
        putQueued_ = false;
        QWidget* top = window();
        const QPoint at = mapTo(top, QPoint(0, 0)) * devicePixelRatioF();
        if (!surface_ || IsPacked(*surface_) || surface_->stale || !Puttable(*surface_) ||
            !X11PutPicture(top->winId(), {at.x(), at.y()}, *surface_))
            return update();
        put_ = true;
        WatchExposes(top);
    }
    static std::vector<QPointer<QtPictureView>>& PutQueue() {
        static std::vector<QPointer<QtPictureView>> queue;
        return queue;
    }
    static void QueuePut(QtPictureView* view) {
        if (PutQueue().empty())
            QMetaObject::invokeMethod(qApp, &QtPictureView::PutQueued, Qt::QueuedConnection);
        PutQueue().emplace_back(view);
    }
    // Nothing of ours lies over it, and it lies wholly in its parents: a
    // picture put on the window shows as a painted one would.
    bool Uncovered() const {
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
    static void WatchExposes(QWidget* top);
    const Surface* surface_ = nullptr;
    Surface* packable_ = nullptr;
    bool restQueued_ = false;  // to be packed once the panels rest
    bool put_ = false;         // shown by a put since Qt last painted it
    bool putQueued_ = false;   // to be put once the loop runs again
};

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

void QtPictureView::WatchExposes(QWidget* top) {
    QWindow* shown = top->windowHandle();
    if (shown->property("tintwellExposeWatch").toBool()) return;
    shown->setProperty("tintwellExposeWatch", true);
    shown->installEventFilter(new ExposeWatch(top));
}

class QtCanvas : public QtPictureView {
  public:
    explicit QtCanvas(QWidget* parent) : QtPictureView(parent) {
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(false);
        // A cursor of its own: a child without one shows its parent's, and a
        // button on a panel would keep the panel's I-beam.
        setCursor(Qt::ArrowCursor);
    }

  protected:
    // Only canvases in the Tab order take the focus, and only from the keyboard.
    void keyPressEvent(QKeyEvent* e) override {
        const bool press =
            e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (!press || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return QtPictureView::keyPressEvent(e);
        if (!e->isAutoRepeat()) core::PressCanvas(QtHandle(this));
    }
    void focusInEvent(QFocusEvent* e) override {
        QtPictureView::focusInEvent(e);
        core::GadgetEvent(QtHandle(this), FocusIn);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QtPictureView::focusOutEvent(e);
        core::GadgetEvent(QtHandle(this), FocusOut);
    }
    void mouseMoveEvent(QMouseEvent* e) override { Report(PointerAction::Move, e); }
    void mousePressEvent(QMouseEvent* e) override {
        Report(Pick(e->button(), PointerAction::LeftDown, PointerAction::RightDown,
                    PointerAction::MiddleDown),
               e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        Report(Pick(e->button(), PointerAction::LeftUp, PointerAction::RightUp,
                    PointerAction::MiddleUp),
               e);
    }
    // The second press of a double-click arrives here instead of as a press.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        Report(Pick(e->button(), PointerAction::LeftDouble, PointerAction::RightDouble,
                    PointerAction::MiddleDown),
               e);
    }
    void wheelEvent(QWheelEvent* e) override {
        const QPoint p = e->position().toPoint();
        core::CanvasPointerEvent(QtHandle(this), PointerAction::Wheel, p.x(), p.y(),
                                 QtButtons(e->buttons()), e->angleDelta().y() / 120);
    }
    // A leave tells no position, and asking the X server where the pointer
    // is would wait for its answer on every crossing: the last position a
    // canvas saw stands for it.
    void leaveEvent(QEvent*) override {
        const QPoint p = mapFromGlobal(LastPointerSeen);
        core::CanvasPointerEvent(QtHandle(this), PointerAction::Leave, p.x(), p.y(),
                                 QtButtons(QGuiApplication::mouseButtons()));
    }

  private:
    static PointerAction Pick(Qt::MouseButton b, PointerAction left, PointerAction right,
                              PointerAction middle) {
        return b == Qt::RightButton ? right : b == Qt::MiddleButton ? middle : left;
    }
    void Report(PointerAction action, QMouseEvent* e) {
        if (e->button() != Qt::NoButton && e->button() != Qt::LeftButton &&
            e->button() != Qt::RightButton && e->button() != Qt::MiddleButton)
            return;  // extra buttons are not ours to report
        const QPoint p = e->position().toPoint();
        LastPointerSeen = e->globalPosition().toPoint();
        core::CanvasPointerEvent(QtHandle(this), action, p.x(), p.y(), QtButtons(e->buttons()));
    }
    static inline QPoint LastPointerSeen;
};

class QtStringField : public QLineEdit {
  public:
    explicit QtStringField(QWidget* parent) : QLineEdit(parent) {
        setFrame(false);
        QObject::connect(this, &QLineEdit::textEdited,
                         [this] { core::GadgetEvent(QtHandle(this), TextChange); });
    }

  protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        core::GadgetEvent(QtHandle(this), FocusIn);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        core::GadgetEvent(QtHandle(this), FocusOut);
    }
};

QWidget* NewCheckBox(QWidget* parent, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    // clicked, not toggled: only the user's changes raise an event.
    QObject::connect(box, &QCheckBox::clicked,
                     [box] { core::GadgetEvent(QtHandle(box), CheckChange); });
    return box;
}

}  // namespace

bool QtIsCanvas(const QObject* object) {
    return dynamic_cast<const QtCanvas*>(object) != nullptr;
}

}  // namespace tk::qt

namespace tk::backend {

using namespace tk::qt;

NativeHandle NewGadget(GadgetKind kind, NativeHandle parent, const Rect& rect,
                       const std::u16string& text) {
    QWidget* p = QtWidget(parent);
    QWidget* w = nullptr;
    switch (kind) {
        case GadgetKind::Canvas:
            w = new QtCanvas(p);
            break;
        case GadgetKind::StringField: {
            auto* field = new QtStringField(p);
            field->setText(QtString(text));
            w = field;
            break;
        }
        case GadgetKind::CheckBox:
            w = NewCheckBox(p, QtString(text));
            break;
        case GadgetKind::Text:
            w = new QLabel(QtString(text), p);
            break;
        case GadgetKind::Image:
            w = new QtPictureView(p);
            break;
        case GadgetKind::None:
            return 0;
    }
    w->setGeometry(rect.x, rect.y, rect.width, rect.height);
    w->show();  // shown with its window
    return QtHandle(w);
}

void DestroyGadget(NativeHandle gadget) {
    delete QtWidget(gadget);
}

void SetGadgetGeometry(NativeHandle gadget, const Rect& rect) {
    QtWidget(gadget)->setGeometry(rect.x, rect.y, rect.width, rect.height);
}

void SetGadgetVisible(NativeHandle gadget, bool visible) {
    QtWidget(gadget)->setVisible(visible);
}

void SetGadgetEnabled(NativeHandle gadget, bool enabled) {
    QtWidget(gadget)->setEnabled(enabled);
}

void SetGadgetText(NativeHandle gadget, const std::u16string& text) {
    QWidget* w = QtWidget(gadget);
    if (auto* field = qobject_cast<QLineEdit*>(w))
        field->setText(QtString(text));
    else if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setText(QtString(text));
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(QtString(text));
}

std::u16string GadgetText(NativeHandle gadget) {
    QWidget* w = QtWidget(gadget);
    if (auto* field = qobject_cast<QLineEdit*>(w)) return QtText(field->text());
    if (auto* box = qobject_cast<QCheckBox*>(w)) return QtText(box->text());
    if (auto* label = qobject_cast<QLabel*>(w)) return QtText(label->text());
    return {};
}

void SetGadgetFont(NativeHandle gadget, FontHandle font) {
    QtWidget(gadget)->setFont(QtFont(font));
}

void SetGadgetColors(NativeHandle gadget, Color text, Color back) {
    QWidget* w = QtWidget(gadget);
    QPalette palette = QApplication::palette(w);
    if (text >= 0)
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(role, QtColor(text));
    if (back >= 0)
        for (auto role : {QPalette::Base, QPalette::Window})
            palette.setColor(role, QtColor(back));
    w->setPalette(palette);
    w->setAutoFillBackground(back >= 0);
}

void FocusGadget(NativeHandle gadget) {
    QWidget* w = QtWidget(gadget);
    w->setFocus(Qt::OtherFocusReason);
    // A hidden gadget cannot hold the focus; taking it still means that no
    // other gadget of the window keeps it.
    if (!w->hasFocus()) {
        QWidget* current = w->window()->focusWidget();
        if (current && current != w) current->clearFocus();
    }
}

void SetChecked(NativeHandle gadget, bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(QtWidget(gadget))) box->setChecked(checked);
}

bool IsChecked(NativeHandle gadget) {
    auto* box = qobject_cast<QCheckBox*>(QtWidget(gadget));
    return box && box->isChecked();
}

void SetCanvasCursor(NativeHandle canvas, CursorShape shape) {
    QtWidget(canvas)->setCursor(shape == IBeamCursor ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void PresentCanvas(NativeHandle canvas, Surface& surface) {
    auto* view = static_cast<QtPictureView*>(QtWidget(canvas));
    view->SetPackable(&surface);
    if (!view->PutSurface(&surface)) view->SetSurface(&surface);
}

void ShowImage(NativeHandle gadget, const Surface* image) {
    auto* view = static_cast<QtPictureView*>(QtWidget(gadget));
    view->SetPackable(nullptr);
    if (!view->PutSurface(image)) view->SetSurface(image);
}

void PostFieldSelection(NativeHandle field, int start, int end) {
    QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(QtWidget(field));
    if (!edit) return;
    QMetaObject::invokeMethod(
        edit,
        [edit, start, end] {
            if (edit) edit->setSelection(start, end - start);
        },
        Qt::QueuedConnection);
}

void SetFieldHint(NativeHandle field, const std::u16string& text) {
    auto* edit = qobject_cast<QLineEdit*>(QtWidget(field));
    if (!edit) return;
    edit->setPlaceholderText(QtString(text));
    // Also while the field holds text, for whoever points at it.
    edit->setToolTip(QtString(text));
}

}  // namespace tk::backend
