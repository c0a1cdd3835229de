// Accessibility with Win32: what MSAA clients (screen readers) get of our
// windows and gadgets. Each answers WM_GETOBJECT with the system's own
// accessible object for it, wrapped so that the name, description, role and
// states come from what the toolkit told us; change events go out through
// NotifyWinEvent. The canvases in the Tab order take the focus from the
// keyboard and are pressed by Space and Return.
#include <string>

#include "toolkit/backend.h"
#include "toolkit/win32/win32_backend.h"

#include <oleacc.h>  // after windows.h

namespace tk::win32 {
namespace {

// What a window or gadget tells, or null when it tells nothing of its own.
struct Told {
    AccessRole role = AccessRole::Default;
    // These point into the gadget's or window's record in the backend state, so a Told is only
    // good while that record lives and is left unchanged.
    const std::u16string* name = nullptr;
    const std::u16string* description = nullptr;
    unsigned states = 0;
    // True for a canvas gadget; only canvases get the Press default action and the Tab-stop
    // focusable state.
    bool canvas = false;
};

// Fills told from the gadget record when the handle is a described gadget, else from the window
// record when it is a described top-level window; gadgets are looked up first. False when neither
// has been described, which makes Win32NewAccessible give null and WM_GETOBJECT fall through to
// the default handling.
bool TellsOf(HWND hwnd, Told& told) {
    Win32State& st = Win32Backend();
    if (const auto g = st.gadgets.find(hwnd); g != st.gadgets.end() && g->second.described) {
        const AccessInfo& a = g->second.access;
        told = {a.role, &a.name, &a.description, a.states, g->second.kind == GadgetKind::Canvas};
        return true;
    }
    if (const auto w = st.windows.find(hwnd); w != st.windows.end() && w->second.described) {
        // A window has no role or states of its own to tell, so the role stays Default and the
        // states 0.
        told = {AccessRole::Default, &w->second.accessName, &w->second.accessDescription, 0, false};
        return true;
    }
    return false;
}

// Maps the toolkit's role to an MSAA role constant; Default gives 0, meaning no role of our own,
// and callers then ask the system's object.
long MsaaRole(AccessRole role) {
    switch (role) {
        case AccessRole::PushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
        case AccessRole::Link:
            return ROLE_SYSTEM_LINK;
        case AccessRole::Graphic:
            return ROLE_SYSTEM_GRAPHIC;
        case AccessRole::Panel:
            return ROLE_SYSTEM_PANE;
        case AccessRole::Default:
            break;
    }
    return 0;
}

// Only push buttons and links answer to the default action.
bool Pressable(AccessRole role) {
    return role == AccessRole::PushButton || role == AccessRole::Link;
}

// True when the client asks about the object itself rather than a child; every override answers
// only for CHILDID_SELF and leaves children to the system's object.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Hands the text over as a newly allocated BSTR that the client frees; empty text gives a null
// BSTR and S_FALSE, the COM result for no value.
HRESULT Text(const std::u16string& text, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out =
        text.empty() ? nullptr : SysAllocStringLen(Win32Text(text), static_cast<UINT>(text.size()));
    return text.empty() ? S_FALSE : S_OK;
}

// The role of a gadget that keeps its kind's, where the system gives none.
long KindRole(HWND hwnd) {
    const auto& gadgets = Win32Backend().gadgets;
    const auto it = gadgets.find(hwnd);
    // A handle that is not among our gadgets is a top-level window.
    if (it == gadgets.end()) return ROLE_SYSTEM_WINDOW;
    switch (it->second.kind) {
        case GadgetKind::StringField:
            return ROLE_SYSTEM_TEXT;
        case GadgetKind::CheckBox:
            return ROLE_SYSTEM_CHECKBUTTON;
        case GadgetKind::Text:
            return ROLE_SYSTEM_STATICTEXT;
        case GadgetKind::Image:
            return ROLE_SYSTEM_GRAPHIC;
        default:
            // Canvases and any other kind report a client area.
            return ROLE_SYSTEM_CLIENT;
    }
}

// The states a window shows by itself, where the system gives none.
long WindowStates(HWND hwnd) {
    long state = 0;
    if (!::IsWindowVisible(hwnd)) state |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(hwnd)) state |= STATE_SYSTEM_UNAVAILABLE;
    if (GetFocus() == hwnd) state |= STATE_SYSTEM_FOCUSED;
    const auto& gadgets = Win32Backend().gadgets;
    if (const auto it = gadgets.find(hwnd); it != gadgets.end()) {
        const Win32Gadget& g = it->second;
        // Edit fields and check boxes take the focus by themselves; a canvas is focusable only as
        // a Tab stop, which get_accState adds.
        if (g.kind == GadgetKind::StringField || g.kind == GadgetKind::CheckBox)
            state |= STATE_SYSTEM_FOCUSABLE;
        // The check state is read from the control itself, so it is current without any
        // bookkeeping of the toolkit.
        if (g.kind == GadgetKind::CheckBox && SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
            state |= STATE_SYSTEM_CHECKED;
    }
    return state;
}

std::u16string WindowText(HWND hwnd) {
    // Room for the text and its terminator; the string is then cut to the count GetWindowTextW
    // reports, which drops the terminator.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return Win32String(text.c_str(), text.size());
}

// The system's object for the window with our answers in front of it, or,
// where the system has none for our window class (Wine), our answers alone.
class Wrapped : public IAccessible {
  public:
    // Takes over the caller's reference to inner, which may be null, and releases it on
    // destruction.
    Wrapped(HWND hwnd, IAccessible* inner) : hwnd_(hwnd), inner_(inner) {}
    virtual ~Wrapped() {
        if (inner_) inner_->Release();
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // The three interfaces this object implements are answered by itself; any other goes to
        // the system's object when there is one.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        if (!inner_) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return inner_ ? inner_->QueryInterface(riid, out) : E_NOTIMPL;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is read into a local before deleting this, since the member is gone
        // afterwards.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // Dispatch calls have no answers of ours; without a system object they are not
        // implemented.
        return inner_ ? inner_->GetTypeInfoCount(count) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID lcid, ITypeInfo** info) override {
        return inner_ ? inner_->GetTypeInfo(i, lcid, info) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override {
        return inner_ ? inner_->GetIDsOfNames(riid, names, count, lcid, ids) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argError) override {
        return inner_ ? inner_->Invoke(id, riid, lcid, flags, params, result, exception, argError)
                      : E_NOTIMPL;
    }

    // IAccessible: ours where the toolkit told us, the system's otherwise.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        Told t;
        // An empty told name is not reported; the system's object, or the window text in the
        // fallback, answers instead.
        if (IsSelf(child) && TellsOf(hwnd_, t) && !t.name->empty()) return Text(*t.name, name);
        return inner_ ? inner_->get_accName(child, name) : Fallbackget_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        Told t;
        // Unlike the name, an empty description is reported as such (S_FALSE), hiding whatever the
        // system's object would say.
        if (IsSelf(child) && TellsOf(hwnd_, t)) return Text(*t.description, description);
        return inner_ ? inner_->get_accDescription(child, description) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        Told t;
        // A role of our own wins only when it maps to an MSAA role; a null out-pointer falls
        // through to the system.
        if (IsSelf(child) && TellsOf(hwnd_, t) && MsaaRole(t.role) != 0 && role) {
            role->vt = VT_I4;
            role->lVal = MsaaRole(t.role);
            return S_OK;
        }
        // Without a system object the role comes from the gadget kind alone.
        if (!inner_) return Fallbackget_accRole(child, role);
        const HRESULT hr = inner_->get_accRole(child, role);
        // Wine's object calls every control a client area; ours knows the kind.
        if (SUCCEEDED(hr) && role && role->vt == VT_I4 && role->lVal == ROLE_SYSTEM_CLIENT &&
            IsSelf(child))
            role->lVal = KindRole(hwnd_);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // E_INVALIDARG remains when there is no system object and the query is about a child or
        // has no out-pointer.
        HRESULT hr = E_INVALIDARG;
        if (inner_) {
            hr = inner_->get_accState(child, state);
        } else if (state && IsSelf(child)) {
            state->vt = VT_I4;
            state->lVal = WindowStates(hwnd_);
            hr = S_OK;
        }
        Told t;
        // Our additions apply only to a successful integer state about a described object itself;
        // anything else goes back as it was obtained.
        if (FAILED(hr) || !state || state->vt != VT_I4 || !IsSelf(child) || !TellsOf(hwnd_, t))
            return hr;
        // Expanded and collapsed are told by the toolkit, as nothing on the window shows them.
        if (t.states & AccessExpanded) state->lVal |= STATE_SYSTEM_EXPANDED;
        if (t.states & AccessCollapsed) state->lVal |= STATE_SYSTEM_COLLAPSED;
        // The states a window shows by itself, where the system's object
        // leaves them out (Wine's).
        state->lVal |= WindowStates(hwnd_) & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED);
        // A canvas counts as focusable only once SetTabOrder has made it a Tab stop.
        if (t.canvas && Win32Backend().gadgets[hwnd_].tabStop)
            state->lVal |= STATE_SYSTEM_FOCUSABLE;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        Told t;
        // Only a canvas with a pressable role gets the Press action; native controls keep the
        // system's actions.
        if (IsSelf(child) && TellsOf(hwnd_, t) && t.canvas && Pressable(t.role))
            return Text(u"Press", action);
        return inner_ ? inner_->get_accDefaultAction(child, action) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        Told t;
        if (IsSelf(child) && TellsOf(hwnd_, t) && t.canvas && Pressable(t.role)) {
            // The same core call as Space or Return in Win32CanvasKeyboard, so a screen reader's
            // press and a key press give the same result.
            core::PressCanvas(Win32Handle(hwnd_));
            return S_OK;
        }
        return inner_ ? inner_->accDoDefaultAction(child) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return inner_ ? inner_->get_accParent(parent) : Fallbackget_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return inner_ ? inner_->get_accChildCount(count) : Fallbackget_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return inner_ ? inner_->get_accChild(child, out) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return inner_ ? inner_->get_accValue(child, value) : Fallbackget_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return inner_ ? inner_->get_accHelp(child, help) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return inner_ ? inner_->get_accHelpTopic(file, child, topic) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return inner_ ? inner_->get_accKeyboardShortcut(child, keys) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return inner_ ? inner_->get_accFocus(child) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return inner_ ? inner_->get_accSelection(children) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return inner_ ? inner_->accSelect(flags, child) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h,
                                          VARIANT child) override {
        return inner_ ? inner_->accLocation(x, y, w, h, child)
                      : FallbackaccLocation(x, y, w, h, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return inner_ ? inner_->accNavigate(direction, start, end) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return inner_ ? inner_->accHitTest(x, y, child) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return inner_ ? inner_->put_accName(child, name) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return inner_ ? inner_->put_accValue(child, value) : E_NOTIMPL;
    }

  private:
    // The fallbacks serve only when CreateStdAccessibleObject gave no object, and answer just for
    // the object itself from the window's own properties.
    HRESULT Fallbackget_accName(VARIANT child, BSTR* name) {
        return IsSelf(child) ? Text(WindowText(hwnd_), name) : E_INVALIDARG;
    }
    HRESULT Fallbackget_accValue(VARIANT child, BSTR* value) {
        // Only an edit field has a value, its window text; other kinds report that there is no
        // such member.
        if (!IsSelf(child) || KindRole(hwnd_) != ROLE_SYSTEM_TEXT) return DISP_E_MEMBERNOTFOUND;
        return Text(WindowText(hwnd_), value);
    }
    HRESULT Fallbackget_accRole(VARIANT child, VARIANT* role) {
        if (!IsSelf(child) || !role) return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = KindRole(hwnd_);
        return S_OK;
    }
    HRESULT FallbackaccLocation(long* x, long* y, long* w, long* h, VARIANT child) {
        RECT r{};
        // The whole window rectangle in screen coordinates, as MSAA locations are given.
        if (!IsSelf(child) || !x || !y || !w || !h || !GetWindowRect(hwnd_, &r))
            return E_INVALIDARG;
        *x = r.left;
        *y = r.top;
        *w = r.right - r.left;
        *h = r.bottom - r.top;
        return S_OK;
    }
    HRESULT Fallbackget_accChildCount(long* count) {
        // With no system object no children are exposed, so the count is zero.
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT Fallbackget_accParent(IDispatch** parent) {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        // The parent window's accessible object serves as the parent; with no parent window the
        // answer is S_FALSE with a null parent.
        HWND up = GetAncestor(hwnd_, GA_PARENT);
        if (!up) return S_FALSE;
        return AccessibleObjectFromWindow(up, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }

    HWND hwnd_;
    IAccessible* inner_;
    ULONG refs_ = 1;
};

void Notify(DWORD event, HWND hwnd) {
    // Events name the client object, the same OBJID_CLIENT that WM_GETOBJECT is answered for.
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

// The control's own procedure, kept on the window: it outlives our record of
// the gadget, which goes before the window is destroyed.
constexpr wchar_t NativeProcProperty[] = L"TintwellNativeProc";

// The native controls answer WM_GETOBJECT through us once they are described.
LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Our answer comes first, so a described control never reaches its own WM_GETOBJECT handling
    // for the client object.
    if (Win32AnswerGetObject(control, message, wParam, lParam, result)) return result;
    const auto native = reinterpret_cast<WNDPROC>(GetPropW(control, NativeProcProperty));
    // The procedure is read before the property goes, so WM_NCDESTROY, the last message the window
    // gets, still reaches the native procedure.
    if (message == WM_NCDESTROY) RemovePropW(control, NativeProcProperty);
    // Without a stored procedure the default window procedure stands in.
    return native ? CallWindowProcW(native, control, message, wParam, lParam)
                  : DefWindowProcW(control, message, wParam, lParam);
}

}  // namespace

// Returns a new object holding one reference for the caller, or null for a window the toolkit has
// not described.
IAccessible* Win32NewAccessible(HWND hwnd) {
    Told told;
    if (!TellsOf(hwnd, told)) return nullptr;
    IAccessible* inner = nullptr;
    // A failed creation leaves inner null, and the wrapper then answers from its fallbacks.
    if (FAILED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&inner))))
        inner = nullptr;
    return new Wrapped(hwnd, inner);
}

bool Win32AnswerGetObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Only the client object is ours; requests for other object IDs go to the default handling.
    if (message != WM_GETOBJECT || static_cast<LONG>(lParam) != OBJID_CLIENT) return false;
    // Marshalling the object needs COM on this thread; a second call only counts.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return false;
    IAccessible* object = Win32NewAccessible(hwnd);
    if (!object) return false;
    // LresultFromObject takes its own reference for the client, so ours is released straight
    // after.
    result = LresultFromObject(IID_IAccessible, wParam, object);
    object->Release();
    return true;
}

// True when the message was handled for the canvas, so the caller stops there; false leaves it to
// the normal handling.
bool Win32CanvasKeyboard(HWND canvas, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFOCUS:
            // Focus changes become FocusIn and FocusOut gadget events.
            core::GadgetEvent(Win32Handle(canvas), FocusIn);
            return true;
        case WM_KILLFOCUS:
            core::GadgetEvent(Win32Handle(canvas), FocusOut);
            return true;
        case WM_KEYDOWN: {
            if (wParam != VK_SPACE && wParam != VK_RETURN) return false;
            // A negative GetKeyState means the key is held; with Control or Alt down the key is
            // not taken.
            if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
            // Bit 30 of lParam is set when the key was already down, so holding Space presses the
            // canvas once while the repeats are still consumed.
            const bool repeat = (lParam & (1 << 30)) != 0;
            if (!repeat) core::PressCanvas(Win32Handle(canvas));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace tk::win32

namespace tk::backend {

using namespace tk::win32;

void SetGadgetAccess(NativeHandle gadget, const AccessInfo& info) {
    HWND hwnd = Win32Hwnd(gadget);
    const auto it = Win32Backend().gadgets.find(hwnd);
    if (it == Win32Backend().gadgets.end()) return;
    Win32Gadget& g = it->second;
    // The old info is kept so that change events go out only for what differs.
    const AccessInfo before = g.access;
    const bool first = !g.described;
    g.access = info;
    g.described = true;
    // On the first description of a native control its procedure is replaced by ControlProc and
    // the old one kept in a window property; canvases are left as they are. The property check
    // keeps a second replacement from storing ControlProc as the native procedure.
    if (first && g.kind != GadgetKind::Canvas && !GetPropW(hwnd, NativeProcProperty)) {
        const LONG_PTR native =
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc));
        SetPropW(hwnd, NativeProcProperty, reinterpret_cast<HANDLE>(native));
    }
    if (first) return;  // nobody has asked yet
    // Role changes send no event; only name, description and states are compared.
    if (before.name != info.name) Notify(EVENT_OBJECT_NAMECHANGE, hwnd);
    if (before.description != info.description) Notify(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd);
    if (before.states != info.states) Notify(EVENT_OBJECT_STATECHANGE, hwnd);
}

void SetWindowAccess(NativeHandle window, const std::u16string& name,
                     const std::u16string& description) {
    HWND hwnd = Win32Hwnd(window);
    const auto it = Win32Backend().windows.find(hwnd);
    if (it == Win32Backend().windows.end()) return;
    Win32TopLevel& w = it->second;
    // Unlike gadgets, a window sends change events on its first description too, whenever the
    // texts differ from what was stored.
    const bool nameChanged = w.accessName != name;
    const bool descriptionChanged = w.accessDescription != description;
    w.accessName = name;
    w.accessDescription = description;
    w.described = true;
    if (nameChanged) Notify(EVENT_OBJECT_NAMECHANGE, hwnd);
    if (descriptionChanged) Notify(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd);
}

// The edit control tells its own changes as the system makes them; they
// cannot be held back, so a quiet field is only told once more on request.
void SetTextChangesQuiet(NativeHandle, bool) {}

void TellTextChange(NativeHandle gadget) {
    // A value change of the gadget's client object, after which clients ask get_accValue again.
    Notify(EVENT_OBJECT_VALUECHANGE, Win32Hwnd(gadget));
}

void SetTabOrder(const std::vector<NativeHandle>& gadgets) {
    auto& all = Win32Backend().gadgets;
    // Given back on activation as if the user had left it there.
    if (!gadgets.empty()) {
        auto& windows = Win32Backend().windows;
        // The window comes from the first gadget's root, so the list is taken to belong to one
        // window; that gadget becomes the remembered focus only when none is set yet.
        const auto root = windows.find(GetAncestor(Win32Hwnd(gadgets.front()), GA_ROOT));
        if (root != windows.end() && !root->second.focus)
            root->second.focus = Win32Hwnd(gadgets.front());
    }
    // Known gadgets are numbered 1, 2, … in list order and unknown handles are skipped without
    // leaving a gap: for [A, unknown, B], A gets 1 and B gets 2.
    unsigned order = 0;
    for (NativeHandle h : gadgets) {
        const auto it = all.find(Win32Hwnd(h));
        if (it == all.end()) continue;
        it->second.order = ++order;
        // Each canvas in the list becomes a Tab stop, which get_accState then reports as
        // focusable.
        if (it->second.kind == GadgetKind::Canvas) it->second.tabStop = true;
    }
}

}  // namespace tk::backend
