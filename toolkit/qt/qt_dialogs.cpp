// The colour and font dialogs: Qt's own, modal over the owner window.
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QPointer>

#include <vector>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

// A modal dialog already blocks input to the other windows; but a window that
// stays on top would cover it, so none does while the dialog is open.
class ModalScope {
  public:
    ModalScope() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
                backend::SetWindowTopmost(QtHandle(w), false);
                lowered_.push_back(w);
            }
    }
    ~ModalScope() {
        for (const QPointer<QWidget>& w : lowered_)
            if (w) backend::SetWindowTopmost(QtHandle(w), true);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

  private:
    std::vector<QPointer<QWidget>> lowered_;
};

}  // namespace
}  // namespace tk::qt

namespace tk::backend {

using namespace tk::qt;

Color ChooseColor(NativeHandle owner, Color initial, CustomColorSet& custom) {
    for (int i = 0; i < static_cast<int>(custom.size()); ++i)
        QColorDialog::setCustomColor(i, QtColor(custom[i]));
    QColorDialog dialog(QtColor(initial < 0 ? 0 : initial), owner ? QtWidget(owner) : nullptr);
    QtGiveWindowIconWhenShown(&dialog);
    bool accepted = false;
    {
        const ModalScope modal;
        accepted = dialog.exec() == QDialog::Accepted;
    }
    for (int i = 0; i < static_cast<int>(custom.size()); ++i) {
        const QColor c = QColorDialog::customColor(i);
        custom[i] = c.red() | c.green() << 8 | c.blue() << 16;
    }
    if (!accepted) return -1;
    const QColor chosen = dialog.selectedColor();
    return chosen.red() | chosen.green() << 8 | chosen.blue() << 16;
}

std::optional<FontChoice> ChooseFont(NativeHandle owner, const std::u16string& face, int points) {
    QFont initial(QtString(face));
    initial.setPointSize(points);
    // The dialog lists resolved families: seed it with the one the face is.
    initial.setFamily(QFontInfo(initial).family());
    QFontDialog dialog(initial, owner ? QtWidget(owner) : nullptr);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    QtGiveWindowIconWhenShown(&dialog);
    bool accepted = false;
    {
        const ModalScope modal;
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted) return std::nullopt;
    const QFont f = dialog.selectedFont();
    FontChoice choice;
    choice.face = QtText(f.family());
    choice.sizeTenths = static_cast<int>(f.pointSizeF() * 10);
    choice.weight = f.weight();
    choice.italic = f.italic();
    choice.underline = f.underline();
    choice.strikeOut = f.strikeOut();
    return choice;
}

}  // namespace tk::backend
