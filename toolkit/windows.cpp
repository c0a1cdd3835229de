#include "toolkit/windows.h"

#include <map>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/events.h"
#include "toolkit/gadgets.h"
#include "toolkit/services.h"

namespace tk {

namespace {

struct Window {
    NativeHandle handle = 0;
    NativeHandle owner = 0;
    std::intptr_t data = 0;
    bool held = false;  // updates held back by SuspendWindowUpdates
};

constexpr int FirstFreeNumber = 0x10000;

std::map<int, Window>& Windows() {
    static std::map<int, Window> windows;
    return windows;
}

Window* Find(int number) {
    auto it = Windows().find(number);
    return it == Windows().end() ? nullptr : &it->second;
}

// The window's corner on the screen and its inner size.
Rect GeometryOf(int number) {
    const Window* w = Find(number);
    return w ? backend::WindowGeometry(w->handle) : Rect{};
}

}  // namespace

std::intptr_t NewWindow(int number, int x, int y, int w, int h, const std::u16string& title,
                        unsigned flags, NativeHandle owner) {
    if (number < 0 && number != AnyNumber) return 0;
    const bool any = number == AnyNumber;
    if (any) {
        number = FirstFreeNumber;
        while (Find(number))
            ++number;
    } else if (Find(number)) {
        CloseWindow(number);
    }
    if (flags & WindowCentered) {
        // In the work area, so no panel covers it; where it does not fit, its
        // top edge (the title bar) stays at the area's top, within reach.
        const Rect area = backend::PrimaryWorkArea();
        x = area.x + (area.width > w ? (area.width - w) / 2 : 0);
        y = area.y + (area.height > h ? (area.height - h) / 2 : 0);
    }
    const NativeHandle handle =
        backend::NewWindow({x, y, w, h}, title, owner, flags & WindowNoFocus);
    if (!handle) return 0;
    Windows()[number] = {handle, owner, 0};
    detail::SetCurrentGadgetList(number, handle);
    if (!(flags & WindowHidden)) backend::ShowWindow(handle, true);
    return any ? number : handle;
}

void CloseWindow(int number) {
    Window* w = Find(number);
    if (!w) return;
    const NativeHandle handle = w->handle;
    // Owned windows go first, as they would with their owner on every platform.
    std::vector<int> owned;
    for (auto& [n, other] : Windows())
        if (other.owner == handle) owned.push_back(n);
    for (int n : owned)
        CloseWindow(n);
    detail::FreeWindowGadgets(number);
    detail::ForgetWindowTimers(number);
    Windows().erase(number);
    backend::DestroyWindow(handle);
}

bool IsWindow(int number) {
    return Find(number) != nullptr;
}

std::vector<int> WindowNumbers() {
    std::vector<int> numbers;
    for (const auto& [number, w] : Windows())
        numbers.push_back(number);
    return numbers;
}

NativeHandle WindowHandle(int number) {
    Window* w = Find(number);
    return w ? w->handle : 0;
}

void ShowWindow(int number, bool activate) {
    Window* w = Find(number);
    if (!w) return;
    // Shown first: the system maps the window (and a window manager frames
    // it) while the canvases are drawn, all before the first paint, as a
    // window drawn by its toolkit's own widgets is mapped before it paints.
    backend::ShowWindow(w->handle, activate);
    detail::DrawDeferredCanvases(number);
}

void HideWindow(int number) {
    if (Window* w = Find(number)) backend::HideWindow(w->handle);
}

bool IsWindowVisible(int number) {
    Window* w = Find(number);
    return w && backend::IsWindowVisible(w->handle);
}

int WindowX(int number) {
    return GeometryOf(number).x;
}
int WindowY(int number) {
    return GeometryOf(number).y;
}
int WindowWidth(int number) {
    return GeometryOf(number).width;
}
int WindowHeight(int number) {
    return GeometryOf(number).height;
}

void ResizeWindow(int number, int x, int y, int w, int h) {
    Window* win = Find(number);
    if (!win) return;
    Rect r = backend::WindowGeometry(win->handle);
    if (x != Keep) r.x = x;
    if (y != Keep) r.y = y;
    if (w != Keep) r.width = w;
    if (h != Keep) r.height = h;
    backend::SetWindowGeometry(win->handle, r);
}

void SetWindowColor(int number, Color color) {
    if (Window* w = Find(number)) backend::SetWindowBackground(w->handle, color);
}

void SetWindowTopmost(int number, bool topmost) {
    if (Window* w = Find(number)) backend::SetWindowTopmost(w->handle, topmost);
}

bool StartWindowMove(int number) {
    Window* w = Find(number);
    return w && backend::StartWindowMove(w->handle);
}

void SuspendWindowUpdates(int number, bool suspend) {
    Window* w = Find(number);
    if (!w) return;
    w->held = suspend;
    // A hidden window's canvases wait for its show.
    if (!suspend && backend::IsWindowVisible(w->handle)) detail::DrawDeferredCanvases(number);
    backend::SuspendWindowUpdates(w->handle, suspend);
}

void SetWindowData(int number, std::intptr_t data) {
    if (Window* w = Find(number)) w->data = data;
}

std::intptr_t GetWindowData(int number) {
    Window* w = Find(number);
    return w ? w->data : 0;
}

Size PrimaryScreenSize() {
    return backend::PrimaryScreenSize();
}

Point PointerPosition() {
    return backend::DesktopFromPhysical(SystemServices().pointerPosition());
}

Point PhysicalPointerPosition() {
    return SystemServices().pointerPosition();
}

namespace detail {

int WindowNumberOf(NativeHandle handle) {
    for (auto& [number, w] : Windows())
        if (w.handle == handle) return number;
    return NoWindow;
}

void CloseAllWindows() {
    while (!Windows().empty())
        CloseWindow(Windows().begin()->first);
}

bool WindowDrawsLater(int number) {
    const Window* w = Find(number);
    return w && (w->held || !backend::IsWindowVisible(w->handle));
}

}  // namespace detail

}  // namespace tk
