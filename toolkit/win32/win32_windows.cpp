// Top-level windows: borderless popups. A close request becomes the toolkit's
// close event; the window itself stays until the core destroys it.
#include <cmath>

#include "toolkit/backend.h"
#include "toolkit/win32/win32_backend.h"

namespace tk::win32 {
namespace {

bool OnEraseBackground(HWND window, HDC dc) {
    auto& windows = Win32Backend().windows;
    const auto it = windows.find(window);
    if (it == windows.end() || !it->second.background) return false;
    RECT r;
    GetClientRect(window, &r);
    FillRect(dc, &r, it->second.background);
    return true;
}

bool IsWithoutFocus(HWND window) {
    const auto& windows = Win32Backend().windows;
    const auto it = windows.find(window);
    return it != windows.end() && it->second.withoutFocus;
}

// The wheel goes to the focused window; hand it to the canvas under the pointer.
void OnWheel(WPARAM wParam, LPARAM lParam) {
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HWND under = WindowFromPoint(p);
    if (under && Win32Backend().gadgets.count(under) &&
        Win32Backend().gadgets[under].kind == GadgetKind::Canvas)
        SendMessageW(under, WM_MOUSEWHEEL, wParam, lParam);
}

// A fixed size: nothing, not even the system's own commands, makes the
// window larger or smaller than the layout.
void OnMinMaxInfo(HWND window, MINMAXINFO* info) {
    const auto& windows = Win32Backend().windows;
    const auto it = windows.find(window);
    if (it == windows.end()) return;
    const POINT size{Win32Px(it->second.logical.width), Win32Px(it->second.logical.height)};
    info->ptMinTrackSize = info->ptMaxTrackSize = info->ptMaxSize = size;
}

}  // namespace

LRESULT CALLBACK Win32WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Win32ParentMessage(window, message, wParam, lParam, result) ||
        Win32AnswerGetObject(window, message, wParam, lParam, result))
        return result;
    switch (message) {
        case WM_CLOSE:
            core::CloseRequest(Win32Handle(window));
            return 0;
        case WM_TIMER:
            core::TimerEvent(Win32Handle(window), static_cast<int>(wParam - 1));
            return 0;
        case WM_ERASEBKGND:
            if (OnEraseBackground(window, reinterpret_cast<HDC>(wParam))) return 1;
            break;
        case WM_DPICHANGED:
            Win32OnDpiChanged(window, wParam, reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_GETMINMAXINFO:
            OnMinMaxInfo(window, reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        case WM_ACTIVATE:
            if (Win32OnActivate(window, wParam)) return 0;
            break;
        case WM_MOUSEACTIVATE:
            if (IsWithoutFocus(window)) return MA_NOACTIVATE;
            break;
        case WM_MOUSEWHEEL:
            OnWheel(wParam, lParam);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace tk::win32

namespace tk::backend {

using namespace tk::win32;

NativeHandle NewWindow(const Rect& rect, const std::u16string& title, NativeHandle owner,
                       bool withoutFocus) {
    Win32State& st = Win32Backend();
    DWORD exStyle = 0;
    if (withoutFocus) exStyle |= WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
    const int x = Win32Px(rect.x), y = Win32Px(rect.y);
    const int w = Win32Px(rect.width), h = Win32Px(rect.height);
    HWND window =
        CreateWindowExW(exStyle, WindowClassName, Win32Text(title), WS_POPUP | WS_CLIPCHILDREN, x,
                        y, w, h, Win32Hwnd(owner), nullptr, st.instance, nullptr);
    if (!window) return 0;
    Win32TopLevel& top = st.windows[window];
    top.withoutFocus = withoutFocus;
    top.logical = {rect.width, rect.height};
    // The creation asked for the limits before they were known.
    SetWindowPos(window, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return Win32Handle(window);
}

void DestroyWindow(NativeHandle window) {
    Win32State& st = Win32Backend();
    HWND w = Win32Hwnd(window);
    ::DestroyWindow(w);
    const auto it = st.windows.find(w);
    if (it == st.windows.end()) return;
    if (it->second.background) DeleteObject(it->second.background);
    st.windows.erase(it);
}

void ShowWindow(NativeHandle window, bool activate) {
    HWND w = Win32Hwnd(window);
    if (activate && !IsWithoutFocus(w)) {
        ::ShowWindow(w, SW_SHOW);
        SetForegroundWindow(w);
    } else {
        ::ShowWindow(w, SW_SHOWNOACTIVATE);
    }
}

void HideWindow(NativeHandle window) {
    ::ShowWindow(Win32Hwnd(window), SW_HIDE);
}

bool IsWindowVisible(NativeHandle window) {
    HWND hwnd = Win32Hwnd(window);
    // Suspended updates clear WS_VISIBLE, yet the window stays shown.
    const auto& windows = Win32Backend().windows;
    const auto it = windows.find(hwnd);
    return ::IsWindowVisible(hwnd) || (it != windows.end() && it->second.redrawHeld);
}

void SetWindowGeometry(NativeHandle window, const Rect& rect) {
    HWND w = Win32Hwnd(window);
    if (auto it = Win32Backend().windows.find(w); it != Win32Backend().windows.end())
        it->second.logical = {rect.width, rect.height};
    // A place that is the current one, read back, stays exactly where it is:
    // no pixel of drift when only the size changes at a fractional scale.
    RECT outer{};
    GetWindowRect(w, &outer);
    const Rect now = WindowGeometry(window);
    const int x = rect.x == now.x ? outer.left : Win32Px(rect.x);
    const int y = rect.y == now.y ? outer.top : Win32Px(rect.y);
    SetWindowPos(w, nullptr, x, y, Win32Px(rect.width), Win32Px(rect.height),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The place read back from the system, the size as the layout gave it.
Rect WindowGeometry(NativeHandle window) {
    HWND w = Win32Hwnd(window);
    RECT outer{};
    GetWindowRect(w, &outer);
    const auto& windows = Win32Backend().windows;
    const auto it = windows.find(w);
    Size size{};
    if (it != windows.end()) {
        size = it->second.logical;
    } else {
        RECT inner{};
        GetClientRect(w, &inner);
        size = {Win32Logical(inner.right), Win32Logical(inner.bottom)};
    }
    return {static_cast<int>(std::lround(outer.left / Win32Backend().scale)),
            static_cast<int>(std::lround(outer.top / Win32Backend().scale)), size.width,
            size.height};
}

void SetWindowBackground(NativeHandle window, Color color) {
    HWND w = Win32Hwnd(window);
    Win32TopLevel& top = Win32Backend().windows[w];
    if (top.background) DeleteObject(top.background);
    top.background = CreateSolidBrush(Win32Color(color));
    InvalidateRect(w, nullptr, TRUE);
}

void SetWindowTopmost(NativeHandle window, bool topmost) {
    SetWindowPos(Win32Hwnd(window), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Windows lets a window move itself.
bool StartWindowMove(NativeHandle) {
    return false;
}

// WM_SETREDRAW sets and clears WS_VISIBLE behind the window's back: a hidden
// window is left alone (nothing of it shows anyway), or turning redrawing on
// again would mark it visible without showing it.
void SuspendWindowUpdates(NativeHandle window, bool suspend) {
    HWND hwnd = Win32Hwnd(window);
    bool& held = Win32Backend().windows[hwnd].redrawHeld;
    if (suspend && !held && ::IsWindowVisible(hwnd)) {
        SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
        held = true;
    } else if (!suspend && held) {
        SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
        held = false;
        RedrawWindow(hwnd, nullptr, nullptr,
                     RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

}  // namespace tk::backend
