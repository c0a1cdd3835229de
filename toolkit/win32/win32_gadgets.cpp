// Child gadgets: the canvas window class over a pixel buffer, borderless EDIT
// fields, BUTTON check boxes and STATIC texts and images. Each reports to the
// core only what the toolkit turns into events; enter, leave and capture are
// decided there.
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/win32/win32_backend.h"

#include <commctrl.h>  // EM_SETCUEBANNER, after windows.h

namespace tk::win32 {
namespace {

using core::PointerAction;

// The backend's record for a gadget window, or null for a window with no record, such as a canvas
// still inside CreateWindowExW or one already forgotten; every caller checks for null.
Win32Gadget* Find(HWND gadget) {
    auto& gadgets = Win32Backend().gadgets;
    const auto it = gadgets.find(gadget);
    return it == gadgets.end() ? nullptr : &it->second;
}

// Maps the MK_ flags of a mouse message to the toolkit's button bits and drops the rest (Shift,
// Ctrl); for example, MK_LBUTTON | MK_MBUTTON gives LeftButtonBit | MiddleButtonBit.
int ButtonsOf(WPARAM keys) {
    return (keys & MK_LBUTTON ? LeftButtonBit : 0) | (keys & MK_RBUTTON ? RightButtonBit : 0) |
           (keys & MK_MBUTTON ? MiddleButtonBit : 0);
}

// The buttons held at this point in the message stream, read from the key state. A negative
// GetKeyState means down. It is used where the message carries no button flags, as WM_MOUSELEAVE
// does.
int ButtonsNow() {
    return (GetKeyState(VK_LBUTTON) < 0 ? LeftButtonBit : 0) |
           (GetKeyState(VK_RBUTTON) < 0 ? RightButtonBit : 0) |
           (GetKeyState(VK_MBUTTON) < 0 ? MiddleButtonBit : 0);
}

// Canvas positions go to the core in logical pixels.
void Report(HWND canvas, PointerAction action, WPARAM wParam, LPARAM lParam) {
    // The client position is in device pixels and goes down to the logical pixel it lies in; at
    // scale 1.5, device x 31 gives floor(20.67) = 20.
    core::CanvasPointerEvent(Win32Handle(canvas), action, Win32Logical(GET_X_LPARAM(lParam)),
                             Win32Logical(GET_Y_LPARAM(lParam)), ButtonsOf(wParam));
}

// TrackMouseEvent is one-shot, so it is armed on the first move after each leave. OnLeave clears
// the flag, and the next move arms it again. If arming fails, the flag stays false and the next
// move tries again.
void OnMove(HWND canvas, WPARAM wParam, LPARAM lParam) {
    if (Win32Gadget* g = Find(canvas); g && !g->trackingLeave) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, canvas, 0};
        g->trackingLeave = TrackMouseEvent(&track);
    }
    Report(canvas, PointerAction::Move, wParam, lParam);
}

// WM_MOUSELEAVE carries no position, so the cursor is read and mapped into the canvas's client
// area. The point may lie outside the canvas and be negative.
void OnLeave(HWND canvas) {
    if (Win32Gadget* g = Find(canvas)) g->trackingLeave = false;
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(canvas, &p);
    core::CanvasPointerEvent(Win32Handle(canvas), PointerAction::Leave, Win32Logical(p.x),
                             Win32Logical(p.y), ButtonsNow());
}

// Left presses capture the pointer so that moves and the release outside the canvas still come
// here. Right and middle presses do not capture.
void OnPress(HWND canvas, PointerAction action, WPARAM wParam, LPARAM lParam) {
    if (action == PointerAction::LeftDown || action == PointerAction::LeftDouble)
        SetCapture(canvas);
    Report(canvas, action, wParam, lParam);
}

void OnRelease(HWND canvas, PointerAction action, WPARAM wParam, LPARAM lParam) {
    // The wParam of a button-up message no longer holds the released button, so capture ends only
    // when no button is left down. A left release while the right button is held keeps the
    // capture.
    if (ButtonsOf(wParam) == 0 && GetCapture() == canvas) ReleaseCapture();
    Report(canvas, action, wParam, lParam);
}

// The wheel message's lParam is in screen coordinates, not client coordinates like the other mouse
// messages.
void OnWheel(HWND canvas, WPARAM wParam, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The wheel goes to the focused window and up its parents; it belongs to
    // the canvas under the pointer.
    HWND under = WindowFromPoint(p);
    // The message is passed on unchanged. The canvas under the pointer then finds itself under it
    // and reports the event.
    if (under != canvas && Find(under) && Find(under)->kind == GadgetKind::Canvas) {
        SendMessageW(under, WM_MOUSEWHEEL, wParam, lParam);
        return;
    }
    ScreenToClient(canvas, &p);
    // The delta is reported in whole notches: 120 gives 1 and -240 gives -2. A partial delta from
    // a fine-grained wheel truncates to 0.
    core::CanvasPointerEvent(Win32Handle(canvas), PointerAction::Wheel, Win32Logical(p.x),
                             Win32Logical(p.y), ButtonsOf(GET_KEYSTATE_WPARAM(wParam)),
                             GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
}

// BeginPaint and EndPaint always pair, even when nothing is drawn, so the update region is
// validated and WM_PAINT does not repeat.
void OnPaint(HWND canvas) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(canvas, &ps);
    const Win32Gadget* g = Find(canvas);
    // A canvas's pixels are filled when its window first shows them.
    if (g && g->surface && g->surface->width > 0 && g->surface->height > 0 &&
        g->surface->pixels.size() == std::size_t(g->surface->width) * g->surface->height) {
        const Surface& s = *g->surface;
        const BITMAPINFO info = Win32DibInfo(s.width, s.height);
        // At the current scale, the buffer is copied one to one at the client origin. The size
        // check above keeps the DIB read within pixels.
        if (s.scale == Win32Backend().scale) {
            SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(s.width), static_cast<DWORD>(s.height),
                              0, 0, 0, static_cast<UINT>(s.height), s.pixels.data(), &info,
                              DIB_RGB_COLORS);
        } else {
            // Made before the display's scale changed: stretched to the new
            // size until it is drawn again.
            StretchDIBits(dc, 0, 0, Win32Px(s.logicalWidth), Win32Px(s.logicalHeight), 0, 0,
                          s.width, s.height, s.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        }
    }
    EndPaint(canvas, &ps);
}

// The canvas's cursor applies only over its client area and only when one is set. Otherwise
// DefWindowProcW chooses.
bool OnSetCursor(HWND canvas, LPARAM lParam) {
    const Win32Gadget* g = Find(canvas);
    if (LOWORD(lParam) != HTCLIENT || !g || !g->cursor) return false;
    SetCursor(g->cursor);
    return true;
}

// WM_COMMAND from a child control: the user's check-box clicks and the
// fields' focus and edits.
bool OnCommand(WPARAM wParam, LPARAM lParam) {
    // lParam holds the control for notifications from controls and zero for menu and accelerator
    // commands, so those are left unhandled.
    HWND control = reinterpret_cast<HWND>(lParam);
    const Win32Gadget* g = control ? Find(control) : nullptr;
    if (!g) return false;
    const NativeHandle handle = Win32Handle(control);
    const WORD code = HIWORD(wParam);
    if (g->kind == GadgetKind::CheckBox && code == BN_CLICKED) {
        core::GadgetEvent(handle, CheckChange);
    } else if (g->kind == GadgetKind::StringField) {
        if (code == EN_SETFOCUS) core::GadgetEvent(handle, FocusIn);
        if (code == EN_KILLFOCUS) core::GadgetEvent(handle, FocusOut);
        // Edits the backend makes in SetGadgetText arrive here while settingText names the field,
        // and they are not reported as the user's.
        if (code == EN_CHANGE && Win32Backend().settingText != control)
            core::GadgetEvent(handle, TextChange);
    } else {
        return false;
    }
    return true;
}

// A gadget with neither colour set keeps the control's default handling. A set background returns
// the gadget's own brush, which is freed in Win32ForgetGadget or SetGadgetColors. A text colour
// alone draws transparent text over the window colour's system brush, which is never deleted.
bool OnControlColor(HDC dc, HWND control, LRESULT& result) {
    const Win32Gadget* g = Find(control);
    if (!g || (g->text < 0 && g->back < 0)) return false;
    if (g->text >= 0) SetTextColor(dc, Win32Color(g->text));
    if (g->back >= 0) {
        SetBkColor(dc, Win32Color(g->back));
        result = reinterpret_cast<LRESULT>(g->backBrush);
    } else {
        SetBkMode(dc, TRANSPARENT);
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    return true;
}

// The current rectangle is taken in parent client coordinates before STM_SETIMAGE, because the
// control then resizes itself. MapWindowPoints with a count of 2 converts both corners of the
// RECT.
void SetBitmap(HWND image, Win32Gadget& g, HBITMAP bitmap) {
    // A 32-bit bitmap may be copied by the control: delete what comes back
    // when it is not ours, and ours in any case.
    RECT r;
    GetWindowRect(image, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(image), reinterpret_cast<POINT*>(&r), 2);
    const auto old = reinterpret_cast<HBITMAP>(
        SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    // The handle returned may be a copy the control made of the previous bitmap. It is deleted
    // unless it is our own bitmap, which is deleted next in any case. Passing null detaches the
    // image and frees both.
    if (old && old != g.bitmap) DeleteObject(old);
    if (g.bitmap) DeleteObject(g.bitmap);
    g.bitmap = bitmap;
    // The control sizes itself to the bitmap; the gadget keeps its own size.
    MoveWindow(image, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// Copies the surface into a new top-down DIB section, clearing the alpha byte, so 0xFFRRGGBB
// becomes 0x00RRGGBB. The caller owns the returned bitmap, which can be null.
HBITMAP BitmapOf(const Surface& s) {
    const BITMAPINFO info = Win32DibInfo(s.width, s.height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        // Opaque words with the alpha byte cleared: the control must not blend.
        auto* out = static_cast<std::uint32_t*>(bits);
        for (std::size_t i = 0; i < s.pixels.size(); ++i)
            out[i] = s.pixels[i] & 0xFFFFFF;
    }
    return bitmap;
}

struct ControlKind {
    const wchar_t* className;
    DWORD style;
};

// The window class and style for each kind. None gives a null class, so NewGadget returns 0. Only
// fields and check boxes get WS_TABSTOP; canvases join the Tab ring through Win32Gadget::tabStop.
ControlKind ControlOf(GadgetKind kind) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    switch (kind) {
        case GadgetKind::Canvas:
            return {CanvasClassName, child | WS_CLIPCHILDREN};
        case GadgetKind::StringField:
            return {L"EDIT", child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL};
        case GadgetKind::CheckBox:
            return {L"BUTTON", child | WS_TABSTOP | BS_AUTOCHECKBOX};
        case GadgetKind::Text:
            return {L"STATIC", child | SS_LEFTNOWORDWRAP | SS_NOPREFIX};
        case GadgetKind::Image:
            return {L"STATIC", child | SS_BITMAP};
        case GadgetKind::None:
            break;
    }
    return {nullptr, 0};
}

}  // namespace

// Frees the gadget's brush and bitmap and erases its record. A window without a record is ignored,
// so DestroyGadget followed by the canvas's WM_NCDESTROY frees each object once.
void Win32ForgetGadget(HWND gadget) {
    auto& gadgets = Win32Backend().gadgets;
    const auto it = gadgets.find(gadget);
    if (it == gadgets.end()) return;
    if (it->second.backBrush) DeleteObject(it->second.backBrush);
    if (it->second.bitmap) DeleteObject(it->second.bitmap);
    gadgets.erase(it);
}

// Each top-level window gets one tooltip control, made at the first non-empty text. Every gadget
// is one tool, keyed by its HWND and owned by its parent. The old tool is deleted first, so a
// second call replaces it and empty text removes it. TTF_SUBCLASS lets the control watch the
// gadget's mouse messages itself.
void Win32SetTooltip(HWND gadget, const std::u16string& text) {
    HWND root = GetAncestor(gadget, GA_ROOT);
    const auto window = Win32Backend().windows.find(root);
    if (window == Win32Backend().windows.end()) return;
    HWND& tips = window->second.tooltips;
    if (!tips) {
        if (text.empty()) return;
        const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        InitCommonControlsEx(&classes);
        // Owned by the window, so it goes with it.
        tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, root,
                               nullptr, Win32Backend().instance, nullptr);
        if (!tips) return;
    }
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(gadget);
    tool.uId = reinterpret_cast<UINT_PTR>(gadget);
    SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (text.empty()) return;
    std::u16string copy = text;  // the control copies it; it takes no const
    tool.lpszText = const_cast<wchar_t*>(Win32Text(copy));
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// WM_COMMAND's result is 0 whether or not a gadget took it. For colour messages, result is set
// only when handled.
bool Win32ParentMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            result = 0;
            return OnCommand(wParam, lParam);
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                                  result);
        default:
            return false;
    }
}

// The mouse buttons' messages and what each reports; a middle double-click
// is one more middle press.
struct ButtonMessage {
    UINT message;
    PointerAction action;
    bool press;
};

// Searched in a linear scan by Win32CanvasProc. The press flag chooses between OnPress and
// OnRelease.
constexpr ButtonMessage ButtonMessages[] = {
    {WM_LBUTTONDOWN, PointerAction::LeftDown, true},
    {WM_LBUTTONDBLCLK, PointerAction::LeftDouble, true},
    {WM_RBUTTONDOWN, PointerAction::RightDown, true},
    {WM_RBUTTONDBLCLK, PointerAction::RightDouble, true},
    {WM_MBUTTONDOWN, PointerAction::MiddleDown, true},
    {WM_MBUTTONDBLCLK, PointerAction::MiddleDown, true},
    {WM_LBUTTONUP, PointerAction::LeftUp, false},
    {WM_RBUTTONUP, PointerAction::RightUp, false},
    {WM_MBUTTONUP, PointerAction::MiddleUp, false},
};

// Parent messages come first because a canvas can be the parent of other gadgets. Accessibility
// and keyboard handling come before the mouse.
LRESULT CALLBACK Win32CanvasProc(HWND canvas, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Win32ParentMessage(canvas, message, wParam, lParam, result) ||
        Win32AnswerGetObject(canvas, message, wParam, lParam, result))
        return result;
    if (Win32CanvasKeyboard(canvas, message, wParam, lParam)) return 0;
    for (const ButtonMessage& b : ButtonMessages)
        if (b.message == message) {
            (b.press ? OnPress : OnRelease)(canvas, b.action, wParam, lParam);
            return 0;
        }
    switch (message) {
        case WM_MOUSEMOVE:
            OnMove(canvas, wParam, lParam);
            return 0;
        case WM_MOUSELEAVE:
            OnLeave(canvas);
            return 0;
        case WM_MOUSEWHEEL:
            OnWheel(canvas, wParam, lParam);
            return 0;
        case WM_PAINT:
            OnPaint(canvas);
            return 0;
        case WM_ERASEBKGND:
            // Returning 1 tells the system the background is erased, so nothing is painted under
            // the buffer and it does not flicker.
            return 1;  // the buffer covers it all
        case WM_SETCURSOR:
            if (OnSetCursor(canvas, lParam)) return TRUE;
            break;
        // This is the last message a window receives. The record goes, and DefWindowProcW still
        // gets the message.
        case WM_NCDESTROY:
            Win32ForgetGadget(canvas);
            break;
        default:
            break;
    }
    return DefWindowProcW(canvas, message, wParam, lParam);
}

}  // namespace tk::win32

namespace tk::backend {

using namespace tk::win32;

// The logical rect becomes device edges. An image gets empty window text, since a SS_BITMAP
// control reads its text as a resource name. The record is made only after the window exists, so
// messages during creation find none. order counts creations from 1. Canvases and images draw no
// text, so they get no WM_SETFONT. Returns 0 on failure.
NativeHandle NewGadget(GadgetKind kind, NativeHandle parent, const Rect& rect,
                       const std::u16string& text) {
    Win32State& st = Win32Backend();
    const ControlKind control = ControlOf(kind);
    if (!control.className) return 0;
    const RECT r = Win32DeviceRect(rect);
    HWND gadget =
        CreateWindowExW(0, control.className, kind == GadgetKind::Image ? L"" : Win32Text(text),
                        control.style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        Win32Hwnd(parent), nullptr, st.instance, nullptr);
    if (!gadget) return 0;
    // A new child window goes below its siblings; where gadgets overlap, the
    // later one is meant to show (the collapse strip's top row over the title
    // bar's last), so it goes on top.
    SetWindowPos(gadget, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Win32Gadget& g = st.gadgets[gadget];
    g.kind = kind;
    g.order = ++st.gadgetsMade;
    g.logical = rect;
    if (kind == GadgetKind::Canvas) g.cursor = LoadCursorW(nullptr, IDC_ARROW);
    if (kind != GadgetKind::Canvas && kind != GadgetKind::Image)
        SendMessageW(gadget, WM_SETFONT, reinterpret_cast<WPARAM>(st.defaultFont.device), FALSE);
    return Win32Handle(gadget);
}

// An image's bitmap is detached first so that the control's own copy is handed back and freed. The
// record is erased before DestroyWindow, so WM_NCDESTROY finds nothing left to free.
void DestroyGadget(NativeHandle gadget) {
    HWND g = Win32Hwnd(gadget);
    if (Win32Gadget* image = Find(g); image && image->kind == GadgetKind::Image)
        SetBitmap(g, *image, nullptr);
    Win32ForgetGadget(g);
    ::DestroyWindow(g);
}

// The logical rect is kept so that Win32OnDpiChanged can place the gadget again at a new scale.
void SetGadgetGeometry(NativeHandle gadget, const Rect& rect) {
    HWND h = Win32Hwnd(gadget);
    if (Win32Gadget* g = Find(h)) g->logical = rect;
    const RECT r = Win32DeviceRect(rect);
    MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// SW_SHOWNA shows the gadget without activating its window.
void SetGadgetVisible(NativeHandle gadget, bool visible) {
    ::ShowWindow(Win32Hwnd(gadget), visible ? SW_SHOWNA : SW_HIDE);
}

void SetGadgetEnabled(NativeHandle gadget, bool enabled) {
    EnableWindow(Win32Hwnd(gadget), enabled);
}

// The previous value is restored rather than cleared, so a nested call leaves the outer
// suppression in place.
void SetGadgetText(NativeHandle gadget, const std::u16string& text) {
    Win32State& st = Win32Backend();
    HWND g = Win32Hwnd(gadget);
    // Our own change is no user edit: EN_CHANGE comes while this runs.
    const HWND outer = st.settingText;
    st.settingText = g;
    SetWindowTextW(g, Win32Text(text));
    st.settingText = outer;
}

// The length can exceed the text actually copied, so only the count GetWindowTextW returns is
// used. Empty text and failure give an empty string.
std::u16string GadgetText(NativeHandle gadget) {
    HWND g = Win32Hwnd(gadget);
    const int length = GetWindowTextLengthW(g);
    if (length <= 0) return {};
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
    const int got = GetWindowTextW(g, text.data(), length + 1);
    return Win32String(text.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

// The default font is recorded as null, like a null handle, so Win32OnDpiChanged sends the
// rescaled default font.
void SetGadgetFont(NativeHandle gadget, FontHandle font) {
    HWND h = Win32Hwnd(gadget);
    auto* f = reinterpret_cast<Win32Font*>(font);
    if (Win32Gadget* g = Find(h)) g->font = f == &Win32Backend().defaultFont ? nullptr : f;
    HFONT device = f ? f->device : Win32Backend().defaultFont.device;
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(device), TRUE);
}

// A colour of -1 means the system's colour. Each call replaces the brush, and a background of -1
// leaves none.
void SetGadgetColors(NativeHandle gadget, Color text, Color back) {
    HWND h = Win32Hwnd(gadget);
    Win32Gadget* g = Find(h);
    if (!g) return;
    g->text = text;
    g->back = back;
    if (g->backBrush) DeleteObject(g->backBrush);
    g->backBrush = back >= 0 ? CreateSolidBrush(Win32Color(back)) : nullptr;
    // A themed check box ignores the colours it is given.
    if (g->kind == GadgetKind::CheckBox) SetWindowTheme(h, L"", L"");
    InvalidateRect(h, nullptr, TRUE);
}

// The focus goes to the gadget, or to its top-level window when the gadget is hidden.
void FocusGadget(NativeHandle gadget) {
    HWND g = Win32Hwnd(gadget);
    // A hidden gadget cannot hold the focus; taking it still means that no
    // other gadget of the window keeps it.
    SetFocus(::IsWindowVisible(g) ? g : GetAncestor(g, GA_ROOT));
}

// BST_CHECKED or BST_UNCHECKED only. IsChecked reports any other state, such as indeterminate, as
// false.
void SetChecked(NativeHandle gadget, bool checked) {
    SendMessageW(Win32Hwnd(gadget), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsChecked(NativeHandle gadget) {
    return SendMessageW(Win32Hwnd(gadget), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Only the I-beam and the arrow exist. The cursor is applied at once when the pointer is over the
// canvas, since WM_SETCURSOR would come only at the next move.
void SetCanvasCursor(NativeHandle canvas, CursorShape shape) {
    HWND h = Win32Hwnd(canvas);
    Win32Gadget* g = Find(h);
    if (!g) return;
    g->cursor = LoadCursorW(nullptr, shape == IBeamCursor ? IDC_IBEAM : IDC_ARROW);
    POINT p{};
    GetCursorPos(&p);
    if (WindowFromPoint(p) == h) SetCursor(g->cursor);
}

// The surface is kept by address and read at the next WM_PAINT, not copied. FALSE skips erasing,
// since the buffer covers the canvas.
void PresentCanvas(NativeHandle canvas, Surface& surface) {
    HWND h = Win32Hwnd(canvas);
    if (Win32Gadget* g = Find(h)) g->surface = &surface;
    InvalidateRect(h, nullptr, FALSE);
}

// A null or empty image detaches the bitmap. Otherwise a fresh copy is shown, so later changes to
// the surface do not appear until ShowImage is called again.
void ShowImage(NativeHandle gadget, const Surface* image) {
    HWND h = Win32Hwnd(gadget);
    Win32Gadget* g = Find(h);
    if (!g) return;
    g->surface = image;
    SetBitmap(h, *g, image && image->width > 0 && image->height > 0 ? BitmapOf(*image) : nullptr);
}

// Posted rather than sent, so the selection applies after the messages already queued for the
// field.
void PostFieldSelection(NativeHandle field, int start, int end) {
    PostMessageW(Win32Hwnd(field), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

// Both the cue banner and the tooltip take the same text. Empty text removes the tooltip.
void SetFieldHint(NativeHandle field, const std::u16string& text) {
    HWND edit = Win32Hwnd(field);
    // The cue banner of an EDIT control (common controls version 6) while it
    // is empty, and a tooltip also while it holds text.
    SendMessageW(edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(Win32Text(text)));
    Win32SetTooltip(edit, text);
}

}  // namespace tk::backend
