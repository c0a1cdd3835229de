// Child gadgets: the canvas over a pixel buffer, string fields, check boxes,
// texts and image views. Each widget reports to the core only what the
// toolkit turns into events; enter, leave and capture are decided there.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/qt_picture_view.h"

namespace tk::qt {
namespace {

using core::PointerAction;

// Maps Qt's held buttons onto the toolkit's three button bits; any other button held (back,
// forward) drops out. For example, left and middle held give LeftButtonBit | MiddleButtonBit.
int QtButtons(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? LeftButtonBit : 0) |
           (buttons & Qt::RightButton ? RightButtonBit : 0) |
           (buttons & Qt::MiddleButton ? MiddleButtonBit : 0);
}

// Hands the core every move, press, release, double-click, wheel turn, leave, focus change and
// keyboard press. LastPointerSeen is one value shared by all canvases: Report writes it and
// leaveEvent reads it.
class QtCanvas : public QtPictureView {
  public:
    explicit QtCanvas(QWidget* parent) : QtPictureView(parent) {
        // Tracking makes moves arrive with no button held too, so the core can follow the pointer
        // across the canvas.
        setMouseTracking(true);
        // Stays out of the focus chain until SetTabOrder gives the canvas Qt::TabFocus.
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(false);
        // A cursor of its own: a child without one shows its parent's, and a
        // button on a panel would keep the panel's I-beam.
        setCursor(Qt::ArrowCursor);
    }

  protected:
    // Only canvases in the Tab order take the focus, and only from the keyboard.
    void keyPressEvent(QKeyEvent* e) override {
        // Space, Return and keypad Enter press the canvas. Shift is not checked, so Shift+Space
        // still presses.
        const bool press =
            e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Other keys, and the press keys with Ctrl, Alt or Meta held, go on to the view's own
        // handling.
        if (!press || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return QtPictureView::keyPressEvent(e);
        // Held keys repeat, but the canvas is pressed once per physical press. It goes through the
        // same core::PressCanvas as the accessible press action.
        if (!e->isAutoRepeat()) core::PressCanvas(QtHandle(this));
    }
    void focusInEvent(QFocusEvent* e) override {
        QtPictureView::focusInEvent(e);
        // The base handler runs first, so Qt's focus state is already updated when the core hears
        // of it.
        core::GadgetEvent(QtHandle(this), FocusIn);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QtPictureView::focusOutEvent(e);
        core::GadgetEvent(QtHandle(this), FocusOut);
    }
    // Also reported with no button held, thanks to mouse tracking; the button is NoButton here, so
    // Report lets it through.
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
        // There is no middle double action, so a middle double-click reaches the core as a second
        // plain MiddleDown.
        Report(Pick(e->button(), PointerAction::LeftDouble, PointerAction::RightDouble,
                    PointerAction::MiddleDown),
               e);
    }
    void wheelEvent(QWheelEvent* e) override {
        // A wheel turn does not update LastPointerSeen.
        const QPoint p = e->position().toPoint();
        // One notch is 120 in angleDelta. Integer division gives 240 → 2 and −120 → −1, but finer
        // steps under 120 give 0. Only the vertical wheel is read.
        core::CanvasPointerEvent(QtHandle(this), PointerAction::Wheel, p.x(), p.y(),
                                 QtButtons(e->buttons()), e->angleDelta().y() / 120);
    }
    // A leave tells no position, and asking the X server where the pointer
    // is would wait for its answer on every crossing: the last position a
    // canvas saw stands for it.
    void leaveEvent(QEvent*) override {
        // If no canvas has seen a move or press yet, this maps the global origin. The position may
        // lie outside this canvas.
        const QPoint p = mapFromGlobal(LastPointerSeen);
        core::CanvasPointerEvent(QtHandle(this), PointerAction::Leave, p.x(), p.y(),
                                 QtButtons(QGuiApplication::mouseButtons()));
    }

  private:
    static PointerAction Pick(Qt::MouseButton b, PointerAction left, PointerAction right,
                              PointerAction middle) {
        // Any button that is not right or middle falls to the left action; buttons beyond the
        // three are already dropped in Report.
        return b == Qt::RightButton ? right : b == Qt::MiddleButton ? middle : left;
    }
    void Report(PointerAction action, QMouseEvent* e) {
        // NoButton is let through so that moves are reported.
        if (e->button() != Qt::NoButton && e->button() != Qt::LeftButton &&
            e->button() != Qt::RightButton && e->button() != Qt::MiddleButton)
            return;  // extra buttons are not ours to report
        const QPoint p = e->position().toPoint();
        // Stored before the core runs, so a leave raised during the core's handling already sees
        // this position.
        LastPointerSeen = e->globalPosition().toPoint();
        core::CanvasPointerEvent(QtHandle(this), action, p.x(), p.y(), QtButtons(e->buttons()));
    }
    static inline QPoint LastPointerSeen;
};

// textEdited fires only for the user's edits, not for setText, so SetGadgetText and NewGadget's
// initial text raise no TextChange.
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
    // Only QtCanvas counts; the Image gadget's plain QtPictureView does not, so it gets no
    // CanvasAccessible and no TabFocus.
    return dynamic_cast<const QtCanvas*>(object) != nullptr;
}

}  // namespace tk::qt

namespace tk::backend {

using namespace tk::qt;

// The parent handle is taken as the widget the gadget is made a child of. GadgetKind::None makes
// nothing and returns the handle 0.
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
    // A child widget stays hidden while its window is hidden, and appears when the window does.
    w->show();  // shown with its window
    return QtHandle(w);
}

void DestroyGadget(NativeHandle gadget) {
    // Deleting a Qt widget also deletes its children, and QPointers to any of them turn null.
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

// Canvases and image views have no text, so they are left unchanged, just as GadgetText returns an
// empty string for them.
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

// A negative colour leaves that part at the default. The palette is rebuilt from the application's
// palette for this widget each time, so colours from an earlier call are dropped. Text 0x0000FF
// gives red, because QtColor reads red from the low byte.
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
    // The background is filled only when a background colour was given, so otherwise the parent
    // shows through.
    w->setAutoFillBackground(back >= 0);
}

void FocusGadget(NativeHandle gadget) {
    QWidget* w = QtWidget(gadget);
    w->setFocus(Qt::OtherFocusReason);
    // A hidden gadget cannot hold the focus; taking it still means that no
    // other gadget of the window keeps it.
    if (!w->hasFocus()) {
        QWidget* current = w->window()->focusWidget();
        // Clearing the old focus widget leaves the window with no focus widget at all, rather than
        // one other than the gadget.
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
    // Every shape other than IBeamCursor shows the arrow.
    QtWidget(canvas)->setCursor(shape == IBeamCursor ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void PresentCanvas(NativeHandle canvas, Surface& surface) {
    auto* view = static_cast<QtPictureView*>(QtWidget(canvas));
    view->SetPackable(&surface);
    // PutSurface is tried first; SetSurface is used only when it returns false.
    if (!view->PutSurface(&surface)) view->SetSurface(&surface);
}

void ShowImage(NativeHandle gadget, const Surface* image) {
    auto* view = static_cast<QtPictureView*>(QtWidget(gadget));
    // Clears the packable surface that PresentCanvas may have set on this view, then shows the
    // image by the same two-step path.
    view->SetPackable(nullptr);
    if (!view->PutSurface(image)) view->SetSurface(image);
}

void PostFieldSelection(NativeHandle field, int start, int end) {
    QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(QtWidget(field));
    if (!edit) return;
    // Queued, so the selection is set after the events now being handled. The QPointer skips a
    // field deleted before then.
    QMetaObject::invokeMethod(
        edit,
        [edit, start, end] {
            // setSelection takes a start and a length: start 2 and end 5 select three characters.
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
