// Private to the Win32 backend: its one state struct and small conversions.
//
// The backend implements toolkit/backend.h with the Win32 API directly:
//   [x] loop: GetMessageW/PeekMessageW; a message-only window to wake it
//   [x] windows: borderless WS_POPUP windows; ownership as the Win32 owner
//   [x] gadgets: a canvas window class over a DIB, EDIT, BUTTON (check box),
//       STATIC texts and images
//   [x] fonts: GDI fonts; text drawn through a DIB section into the buffer
//   [x] focus: Tab order and the focus given back on activation
//   [x] display scale: per-monitor v2; layout and fonts x dpi / 96
//   [x] timers: SetTimer on the window
//   [x] pointer: GetCursorPos, SetCursorPos; picking keys taken in the loop
//   [x] screen: GetPixel and StretchBlt from the screen DC; WH_MOUSE_LL hook
//   [x] dialogs: ChooseColorW, ChooseFontW
//   [x] accessibility: WM_GETOBJECT answered with the system's object and our
//       names, roles and states; NotifyWinEvent; canvases in the Tab ring
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
// After windows.h, which they need.
#include <commdlg.h>
#include <oleacc.h>
#include <shellapi.h>
#include <shlobj.h>
#include <uxtheme.h>
#include <windowsx.h>
// The toolkit's own names, not the ANSI/Unicode switches of the system headers.
#undef ChooseColor
#undef ChooseFont
#undef DrawText

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/accessible.h"
#include "toolkit/mouse_observer.h"
#include "toolkit/surface.h"
#include "toolkit/types.h"

namespace tk::win32 {

// The private messages of our windows.
inline constexpr UINT WakeMessage = WM_APP + 1;
inline constexpr UINT PressMessage = WM_APP + 2;  // one press waits in Win32State::presses

// A font as the core knows it: its logical height, and the GDI font made at
// the windows' device pixels (remade when the display scale changes).
struct Win32Font {
    LOGFONTW logical{};  // lfHeight in logical pixels
    HFONT device = nullptr;
};

// What the backend keeps for one child gadget.
struct Win32Gadget {
    GadgetKind kind = GadgetKind::None;
    const Surface* surface = nullptr;  // canvases and images: what they show
    HBITMAP bitmap = nullptr;          // images: our copy of the surface, shown by the STATIC
    HCURSOR cursor = nullptr;          // canvases
    bool trackingLeave = false;        // canvases: TrackMouseEvent is armed
    Color text = -1;                   // -1: the system's colour
    Color back = -1;
    HBRUSH backBrush = nullptr;
    unsigned order = 0;  // when it was made, or its place in the Tab ring
    Rect logical;        // its place in the parent, in logical pixels
    Win32Font* font = nullptr;
    bool tabStop = false;    // canvases: in the Tab ring
    bool described = false;  // access holds what the toolkit told
    AccessInfo access;       // what assistive technology is told
};

struct Win32TopLevel {
    HBRUSH background = nullptr;
    bool withoutFocus = false;
    HWND focus = nullptr;     // the gadget to give the focus back to on activation
    Size logical;             // the inner size in logical pixels
    bool redrawHeld = false;  // WM_SETREDRAW FALSE sent by SuspendWindowUpdates
    HWND tooltips = nullptr;  // the tooltip control of its gadgets, made on first use
    bool described = false;   // given a name for assistive technology
    std::u16string accessName;
    std::u16string accessDescription;
};

struct Win32State {
    HINSTANCE instance = nullptr;
    HWND messageWindow = nullptr;  // wakes the loop, carries observed presses
    LONG wakePending = 0;
    Win32Font defaultFont;
    std::vector<std::unique_ptr<Win32Font>> fonts;  // made by NewFont, not yet freed
    // Device pixels per logical pixel of the tool's windows: the dpi of the
    // display they are on / 96. The desktop's coordinates are divided by it
    // too, so window positions and sizes stay in one logical unit.
    double scale = 1;
    HDC measureDc = nullptr;  // a memory DC for measuring text
    std::map<HWND, Win32TopLevel> windows;
    std::map<HWND, Win32Gadget> gadgets;
    HWND settingText = nullptr;  // the field whose text the backend is setting
    unsigned gadgetsMade = 0;
    HHOOK hook = nullptr;
    MouseObserver observer = nullptr;
    bool pressColors = false;        // the hook reads the pixel under left presses
    std::deque<MousePress> presses;  // seen by the hook, not yet reported
};

Win32State& Win32Backend();

// Registers the window classes (once) and the message-only window.
void Win32RegisterClasses();
// Messages every parent of child gadgets handles: notifications and colours.
bool Win32ParentMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
void Win32ForgetGadget(HWND gadget);
// The gadget's tooltip; the empty text removes it.
void Win32SetTooltip(HWND gadget, const std::u16string& text);
// Window procedures of our classes.
LRESULT CALLBACK Win32WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK Win32CanvasProc(HWND canvas, UINT message, WPARAM wParam, LPARAM lParam);
// A picking key that a window of ours takes: handled, not to be dispatched.
bool Win32TakeKey(const MSG& msg);
// Tab and Shift+Tab in a field or check box: the focus moves on, and the key
// goes no further. False for every other message.
bool Win32HandleTab(const MSG& msg);
// WM_ACTIVATE: notes the focused gadget when the window is left and gives it
// the focus back when it is activated again. True when it set the focus.
bool Win32OnActivate(HWND window, WPARAM wParam);
// Our accessible object for a described window or gadget (a new reference),
// null for one that was never described.
IAccessible* Win32NewAccessible(HWND hwnd);
// WM_GETOBJECT for a described window or gadget: our accessible object.
bool Win32AnswerGetObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Focus and Space or Return on a canvas in the Tab ring: true when handled.
bool Win32CanvasKeyboard(HWND canvas, UINT message, WPARAM wParam, LPARAM lParam);
// Hands the oldest press the hook saw to the observer, on the loop's own turn.
void Win32ReportPress();

// Display scale (win32_dpi.cpp).
// Asks for per-monitor awareness (where the manifest was not read) and takes
// the scale of the primary monitor, where the main window starts.
void Win32InitScale();
// WM_DPICHANGED: every window and gadget re-placed and every font remade at
// the new scale, the window at the place the system suggests.
void Win32OnDpiChanged(HWND window, WPARAM wParam, const RECT* suggested);
// Logical to device pixels and back, at the windows' scale.
int Win32Px(double logical);
int Win32Logical(int device);  // rounded down: the logical pixel it lies in
RECT Win32DeviceRect(const Rect& logical);
// Makes the font's device GDI font at the scale.
void Win32MakeDeviceFont(Win32Font& font, double scale);

inline constexpr const wchar_t* WindowClassName = L"TintwellWindow";
inline constexpr const wchar_t* CanvasClassName = L"TintwellCanvas";
inline constexpr const wchar_t* MessageClassName = L"TintwellMessages";

// std::u16string and wchar_t text are the same UTF-16 units on Windows.
inline const wchar_t* Win32Text(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline std::u16string Win32String(const wchar_t* text, std::size_t length) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

inline std::u16string Win32String(const wchar_t* text) {
    return Win32String(text, wcslen(text));
}

inline HWND Win32Hwnd(NativeHandle handle) {
    return reinterpret_cast<HWND>(handle);
}

inline NativeHandle Win32Handle(HWND window) {
    return reinterpret_cast<NativeHandle>(window);
}

inline COLORREF Win32Color(Color c) {
    return static_cast<COLORREF>(c) & 0xFFFFFF;
}

// A top-down 32-bit DIB header: rows of 0x00RRGGBB words, which the toolkit's
// 0xFFRRGGBB buffer words are.
inline BITMAPINFO Win32DibInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace tk::win32
