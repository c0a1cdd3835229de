// The display scale: the tool is aware of each monitor's dpi (version 2), so
// the system neither stretches its windows nor its screen reads. The layout
// is kept in logical pixels and multiplied here by dpi / 96 on its way to the
// system, and divided on its way back.
#include <cmath>

#include "toolkit/backend.h"
#include "toolkit/win32/win32_backend.h"

namespace tk::win32 {
namespace {

constexpr double LayoutDpi = 96;

// Calls from Windows 10 on, looked up so the program still starts on older
// systems, where the manifest's system-wide awareness holds.
template <typename F>
F User32Call(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

// The primary monitor's own dpi (Windows 8.1 on), which per-monitor
// awareness gives; the system's dpi is fixed at sign-in and may be another
// monitor's.
double PrimaryMonitorScale() {
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    HMODULE shcore = LoadLibraryW(L"shcore.dll");
    if (!shcore) return 0;
    const auto forMonitor = reinterpret_cast<GetDpiForMonitorFn>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT dpiX = 0, dpiY = 0;
    constexpr int EffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    const bool known = forMonitor &&
                       forMonitor(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), EffectiveDpi,
                                  &dpiX, &dpiY) == S_OK &&
                       dpiY > 0;
    FreeLibrary(shcore);
    return known ? dpiY / LayoutDpi : 0;
}

double SystemScale() {
    if (const double monitor = PrimaryMonitorScale(); monitor > 0) return monitor;
    using GetDpiForSystemFn = UINT(WINAPI*)();
    if (const auto forSystem = User32Call<GetDpiForSystemFn>("GetDpiForSystem"))
        if (const UINT dpi = forSystem(); dpi > 0) return dpi / LayoutDpi;
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi / LayoutDpi : 1;
}

void Place(HWND window, const Rect& logicalInPlace) {
    const RECT r = Win32DeviceRect(logicalInPlace);
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

}  // namespace

int Win32Px(double logical) {
    return static_cast<int>(std::lround(logical * Win32Backend().scale));
}

int Win32Logical(int device) {
    return static_cast<int>(std::floor((device + 1e-9) / Win32Backend().scale));
}

// Edges are rounded, not sizes, so that neighbours tile without gaps.
RECT Win32DeviceRect(const Rect& logical) {
    return {Win32Px(logical.x), Win32Px(logical.y), Win32Px(double(logical.x) + logical.width),
            Win32Px(double(logical.y) + logical.height)};
}

void Win32MakeDeviceFont(Win32Font& font, double scale) {
    LOGFONTW device = font.logical;
    device.lfHeight = static_cast<LONG>(std::lround(font.logical.lfHeight * scale));
    if (device.lfHeight == 0) device.lfHeight = font.logical.lfHeight < 0 ? -1 : 1;
    HFONT made = CreateFontIndirectW(&device);
    if (!made) return;
    if (font.device) DeleteObject(font.device);
    font.device = made;
}

void Win32InitScale() {
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    if (const auto set = User32Call<SetContextFn>("SetProcessDpiAwarenessContext"))
        set(reinterpret_cast<HANDLE>(-4));  // per monitor, version 2; fails once already set
    Win32Backend().scale = SystemScale();
}

void Win32OnDpiChanged(HWND window, WPARAM wParam, const RECT* suggested) {
    Win32State& st = Win32Backend();
    const double scale = LOWORD(wParam) > 0 ? LOWORD(wParam) / LayoutDpi : 1;
    if (scale == st.scale) return;
    st.scale = scale;
    Win32MakeDeviceFont(st.defaultFont, scale);
    for (const auto& font : st.fonts)
        Win32MakeDeviceFont(*font, scale);
    for (auto& [hwnd, g] : st.gadgets) {
        Place(hwnd, g.logical);
        const Win32Font* font = g.font ? g.font : &st.defaultFont;
        if (g.kind != GadgetKind::Canvas && g.kind != GadgetKind::Image)
            SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font->device), TRUE);
    }
    for (auto& [hwnd, top] : st.windows) {
        RECT outer{};
        GetWindowRect(hwnd, &outer);
        if (hwnd == window && suggested) outer = *suggested;
        SetWindowPos(hwnd, nullptr, outer.left, outer.top, Win32Px(top.logical.width),
                     Win32Px(top.logical.height),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        // Canvases drawn anew at the new scale, not stretched from the old.
        core::WindowScaleChanged(Win32Handle(hwnd));
        RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

}  // namespace tk::win32

namespace tk::backend {

using namespace tk::win32;

// All the tool's windows share the scale of the display the main window is on.
double DeviceScale(NativeHandle) {
    return Win32Backend().scale;
}

Point DesktopFromPhysical(Point physical) {
    return {Win32Logical(physical.x), Win32Logical(physical.y)};
}

Size PrimaryScreenSize() {
    return {Win32Logical(GetSystemMetrics(SM_CXSCREEN)),
            Win32Logical(GetSystemMetrics(SM_CYSCREEN))};
}

Rect PrimaryWorkArea() {
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
        const Size screen = PrimaryScreenSize();
        return {0, 0, screen.width, screen.height};
    }
    // Inward, so that a window placed inside the logical area stays inside.
    const int left = -Win32Logical(-area.left), top = -Win32Logical(-area.top);
    return {left, top, Win32Logical(area.right) - left, Win32Logical(area.bottom) - top};
}

}  // namespace tk::backend
