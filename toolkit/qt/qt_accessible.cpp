// Accessibility with Qt: an accessible interface for the canvases that act
// as controls, names and descriptions on the native widgets, and the change
// events, with the text changes of quiet widgets held back.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QWidget>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

// What a canvas answers, kept on its widget so that it goes with it.
constexpr char RoleProperty[] = "tintwellAccessRole";
constexpr char StatesProperty[] = "tintwellAccessStates";
constexpr char QuietProperty[] = "tintwellQuietText";
constexpr char ToldTextProperty[] = "tintwellToldText";

AccessRole RoleOf(const QWidget* w) {
    return static_cast<AccessRole>(w->property(RoleProperty).toInt());
}

unsigned StatesOf(const QWidget* w) {
    return w->property(StatesProperty).toUInt();
}

QAccessible::Role QtRole(AccessRole role) {
    switch (role) {
        case AccessRole::PushButton:
            return QAccessible::Button;
        case AccessRole::Link:
            return QAccessible::Link;
        case AccessRole::Graphic:
            return QAccessible::Graphic;
        case AccessRole::Panel:
            return QAccessible::Pane;
        case AccessRole::Default:
            break;
    }
    return QAccessible::Client;
}

bool Pressable(AccessRole role) {
    return role == AccessRole::PushButton || role == AccessRole::Link;
}

// Answers from the widget's own properties, set by SetGadgetAccess.
class CanvasAccessible : public QAccessibleWidget {
  public:
    explicit CanvasAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}

    QAccessible::Role role() const override { return QtRole(RoleOf(widget())); }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const unsigned states = StatesOf(widget());
        if (states & (AccessExpanded | AccessCollapsed)) s.expandable = true;
        if (states & AccessExpanded) s.expanded = true;
        if (states & AccessCollapsed) s.collapsed = true;
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Pressable(RoleOf(widget()))) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && Pressable(RoleOf(widget())))
            core::PressCanvas(QtHandle(widget()));
        else
            QAccessibleWidget::doAction(action);
    }
};

// Our canvases, and our own top-level windows (plain widgets, where the
// dialogs are of their own classes).
QAccessibleInterface* GadgetFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (QtIsCanvas(object)) return new CanvasAccessible(w);
    if (w->isWindow() && object->metaObject() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
}

bool IsTextChange(QAccessible::Event type) {
    switch (type) {
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
        case QAccessible::ValueChanged:
            return true;
        default:
            return false;
    }
}

QAccessible::UpdateHandler NextHandler = nullptr;
void FilterUpdate(QAccessibleEvent* event);

// Hands an event on as if no filter stood in the way.
void Forward(QAccessibleEvent* event) {
    if (NextHandler) return NextHandler(event);
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(FilterUpdate);
}

void FilterUpdate(QAccessibleEvent* event) {
    const QObject* object = event->object();
    if (object && IsTextChange(event->type()) && object->property(QuietProperty).toBool()) return;
    Forward(event);
}

// Put in front of whatever handles the events now each time a widget goes
// quiet: until the first, nothing stands between Qt and the platform.
void InstallFilter() {
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(FilterUpdate);
    if (current != FilterUpdate) NextHandler = current;
}

QString TextOf(QWidget* w) {
    if (auto* field = qobject_cast<QLineEdit*>(w)) return field->text();
    return {};
}

void SetName(QWidget* w, const QString& name, const QString& description) {
    // Qt raises the name and description change events itself.
    if (w->accessibleName() != name) w->setAccessibleName(name);
    if (w->accessibleDescription() != description) w->setAccessibleDescription(description);
}

}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(GadgetFactory);
}

}  // namespace tk::qt

namespace tk::backend {

using namespace tk::qt;

void SetGadgetAccess(NativeHandle gadget, const AccessInfo& info) {
    QWidget* w = QtWidget(gadget);
    const unsigned before = StatesOf(w);
    w->setProperty(RoleProperty, static_cast<int>(info.role));
    w->setProperty(StatesProperty, info.states);
    SetName(w, QtString(info.name), QtString(info.description));
    if (before != info.states && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(w, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void SetWindowAccess(NativeHandle window, const std::u16string& name,
                     const std::u16string& description) {
    SetName(QtWidget(window), QtString(name), QtString(description));
}

void SetTextChangesQuiet(NativeHandle gadget, bool quiet) {
    QWidget* w = QtWidget(gadget);
    if (quiet) {
        InstallFilter();
        w->setProperty(ToldTextProperty, TextOf(w));
    }
    w->setProperty(QuietProperty, quiet);
}

void TellTextChange(NativeHandle gadget) {
    QWidget* w = QtWidget(gadget);
    const QString told = w->property(ToldTextProperty).toString();
    const QString now = TextOf(w);
    w->setProperty(ToldTextProperty, now);
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent event(w, 0, told, now);
    Forward(&event);
}

void SetTabOrder(const std::vector<NativeHandle>& gadgets) {
    for (NativeHandle h : gadgets)
        if (QtIsCanvas(QtWidget(h))) QtWidget(h)->setFocusPolicy(Qt::TabFocus);
    for (std::size_t i = 1; i < gadgets.size(); ++i)
        QWidget::setTabOrder(QtWidget(gadgets[i - 1]), QtWidget(gadgets[i]));
    // Qt would give a window without a focus widget the first of its whole
    // focus chain on activation.
    if (!gadgets.empty() && !QtWidget(gadgets.front())->window()->focusWidget())
        QtWidget(gadgets.front())->setFocus(Qt::OtherFocusReason);
}

}  // namespace tk::backend
