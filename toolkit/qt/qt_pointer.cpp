// The picker's side of the pointer: the picking keys taken from the focused
// widget, the pointer moved, the screen around it read.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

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

// Sees every key press before the focused widget does.
class KeyFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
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

void InstallKeyFilter() {
    qApp->installEventFilter(new KeyFilter(qApp));
}

}  // namespace tk::qt

namespace tk::backend {

void MovePointer(Point to) {
    if (qt::X11MovePointer(to)) return;
    QCursor::setPos(to.x, to.y);
}

bool SamplePointer(int radius, PointerSample& sample) {
    return qt::X11SamplePointer(radius, sample);
}

}  // namespace tk::backend
