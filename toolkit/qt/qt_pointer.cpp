// The picker's side of the pointer: the picking keys taken from the focused
// widget, the moment of each input noted, the pointer moved, the screen
// around it read.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {

int KeyCodeOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Left:
            return LeftKey;
        case Qt::Key_Right:
            return RightKey;
        case Qt::Key_Up:
            return UpKey;
        case Qt::Key_Down:
            return DownKey;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ReturnKey;
        case Qt::Key_Escape:
            return EscapeKey;
        default:
            return 0;
    }
}

namespace {

bool IsUserInput(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return event->spontaneous();
        default:
            return false;
    }
}

// Sees every press, release and key before any widget does: notes when it
// was made, and hands the picking keys to the core.
class InputFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (IsUserInput(event))
            QtBackend().inputTime =
                static_cast<InputTime>(static_cast<const QInputEvent*>(event)->timestamp());
        if (event->type() != QEvent::KeyPress || !target->isWidgetType()) return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = KeyCodeOf(press->key());
        if (key == 0) return false;
        const QWidget* window = static_cast<QWidget*>(target)->window();
        return core::KeyPress(QtHandle(window), key,
                              press->modifiers().testFlag(Qt::ShiftModifier));
    }
};

}  // namespace

void InstallInputFilter() {
    qApp->installEventFilter(new InputFilter(qApp));
}

}  // namespace tk::qt

namespace tk::backend {

InputTime CurrentInputTime() {
    return qt::QtBackend().inputTime;
}

void MovePointer(Point to) {
    if (qt::X11MovePointer(to)) return;
    QCursor::setPos(to.x, to.y);
}

bool SamplePointer(int radius, PointerSample& sample) {
    return qt::X11SamplePointer(radius, sample);
}

}  // namespace tk::backend
