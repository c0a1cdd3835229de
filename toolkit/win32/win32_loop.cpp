// The message loop, its wake-up, timers, the screen's size and the pointer.
#include <cmath>

#include "toolkit/backend.h"
#include "toolkit/win32/win32_backend.h"

namespace tk::win32 {

Win32State& Win32Backend() {
    static Win32State state;
    return state;
}

namespace {

LRESULT CALLBACK MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WakeMessage) {
        InterlockedExchange(&Win32Backend().wakePending, 0);
        return 0;
    }
    if (message == PressMessage) {
        Win32ReportPress();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterOne(const wchar_t* name, WNDPROC proc, UINT style) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = Win32Backend().instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    // The executable's icon, at the sizes the system shows large (Alt+Tab)
    // and small (title, taskbar).
    const auto icon = [](int width, int height) {
        return static_cast<HICON>(LoadImageW(Win32Backend().instance, MAKEINTRESOURCEW(1),
                                             IMAGE_ICON, GetSystemMetrics(width),
                                             GetSystemMetrics(height), LR_SHARED));
    };
    wc.hIcon = icon(SM_CXICON, SM_CYICON);
    wc.hIconSm = icon(SM_CXSMICON, SM_CYSMICON);
    RegisterClassExW(&wc);
}

}  // namespace

void Win32RegisterClasses() {
    Win32State& st = Win32Backend();
    RegisterOne(WindowClassName, Win32WindowProc, 0);
    RegisterOne(CanvasClassName, Win32CanvasProc, CS_DBLCLKS);
    RegisterOne(MessageClassName, MessageProc, 0);
    st.messageWindow = CreateWindowExW(0, MessageClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                       nullptr, st.instance, nullptr);
}

}  // namespace tk::win32

namespace tk::backend {

using namespace tk::win32;

void Init() {
    Win32State& st = Win32Backend();
    if (st.instance) return;
    st.instance = GetModuleHandleW(nullptr);
    Win32InitScale();
    Win32RegisterClasses();
    // The system's message font, which it gives at the system's dpi: kept at
    // its logical height, like every other font.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        st.defaultFont.logical = metrics.lfMessageFont;
        st.defaultFont.logical.lfHeight =
            static_cast<LONG>(std::lround(metrics.lfMessageFont.lfHeight / st.scale));
    } else {
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONTW), &st.defaultFont.logical);
    }
    Win32MakeDeviceFont(st.defaultFont, st.scale);
    st.measureDc = CreateCompatibleDC(nullptr);
}

void Shutdown() {
    Win32State& st = Win32Backend();
    if (!st.instance) return;
    RemoveMouseObserver();
    if (st.messageWindow) ::DestroyWindow(st.messageWindow);
    if (st.measureDc) DeleteDC(st.measureDc);
    if (st.defaultFont.device) DeleteObject(st.defaultFont.device);
    for (const auto& font : st.fonts)
        if (font->device) DeleteObject(font->device);
    st = Win32State{};
}

void ProcessEvents(bool wait) {
    const auto handle = [](const MSG& msg) {
        if (Win32TakeKey(msg) || Win32HandleTab(msg)) return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    };
    MSG msg;
    if (wait) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) return;
        handle(msg);
    }
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        handle(msg);
}

void WakeUp() {
    Win32State& st = Win32Backend();
    // One wake-up message in the queue is enough.
    if (st.messageWindow && InterlockedExchange(&st.wakePending, 1) == 0)
        PostMessageW(st.messageWindow, WakeMessage, 0, 0);
}

InputTime CurrentInputTime() {
    // The input clock of the hook's presses: what the loop last took in.
    return static_cast<InputTime>(GetMessageTime());
}

// Timer ids are the numbers plus one: a timer id of 0 reads as a failure.
void StartTimer(NativeHandle window, int timer, int milliseconds) {
    SetTimer(Win32Hwnd(window), static_cast<UINT_PTR>(static_cast<unsigned>(timer)) + 1,
             static_cast<UINT>(milliseconds > 0 ? milliseconds : USER_TIMER_MINIMUM), nullptr);
}

void StopTimer(NativeHandle window, int timer) {
    KillTimer(Win32Hwnd(window), static_cast<UINT_PTR>(static_cast<unsigned>(timer)) + 1);
}

Point PointerPosition() {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

}  // namespace tk::backend
