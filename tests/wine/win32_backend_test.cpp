// What the Win32 backend itself must get right on real windows: the pixel of
// a left press read in the mouse hook, before the press goes on, and windows
// of a fixed size.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "toolkit/backend.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/win32_backend.h"

#include <commctrl.h>  // the tooltip messages, after windows.h

namespace {

constexpr int Win = 1;
constexpr tk::Color Red = 0x0000FF, Blue = 0xFF0000;

tk::MousePress seen;
tk::Color picked = -1;
int pressesSeen = 0;

// As the picker does: the colour the press brought, else the screen's now.
void Observe(const tk::MousePress& press) {
    seen = press;
    picked =
        press.hasColor ? press.color : tk::backend::ScreenPixel(press.position.x, press.position.y);
    ++pressesSeen;
}

// Pumps until the screen shows the colour there, for up to two seconds.
bool ScreenShows(int x, int y, tk::Color color) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        tk::backend::ProcessEvents(false);
        if (tk::backend::ScreenPixel(x, y) == color) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void Press(int x, int y, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SetCursorPos(x, y);
    SendInput(1, &input, sizeof input);
}

TEST(Win32MouseHook, ThePickIsThePixelUnderThePressAsItCame) {
    ASSERT_NE(tk::NewWindow(Win, 100, 100, 120, 80, u"hook", 0), 0);
    tk::SetWindowColor(Win, Red);
    tk::ShowWindow(Win, false);
    const int x = 160, y = 140;
    ASSERT_TRUE(ScreenShows(x, y, Red));
    ASSERT_TRUE(tk::backend::InstallMouseObserver(Observe));
    tk::backend::WantPressColors(true);
    pressesSeen = 0;

    Press(x, y, MOUSEEVENTF_LEFTDOWN);
    // The press has gone on; the window now repaints before the loop turns.
    tk::SetWindowColor(Win, Blue);
    RedrawWindow(tk::win32::Win32Hwnd(tk::WindowHandle(Win)), nullptr, nullptr,
                 RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(ScreenShows(x, y, Blue));
    Press(x, y, MOUSEEVENTF_LEFTUP);
    for (int i = 0; i < 50 && pressesSeen == 0; ++i) {
        tk::backend::ProcessEvents(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    tk::backend::WantPressColors(false);
    tk::backend::RemoveMouseObserver();
    tk::CloseWindow(Win);
    ASSERT_EQ(pressesSeen, 1);
    EXPECT_EQ(seen.button, tk::ObservedButton::Left);
    EXPECT_TRUE(seen.hasPosition && seen.position.x == x && seen.position.y == y);
    EXPECT_TRUE(seen.hasColor) << "the hook read no pixel";
    EXPECT_EQ(picked, Red);
}

// While no pick is wanted (the picker idle), a press anywhere is still seen,
// but the hook reads no pixel for it.
TEST(Win32MouseHook, WhileNoPickIsWantedThePressBringsNoPixel) {
    ASSERT_TRUE(tk::backend::InstallMouseObserver(Observe));
    tk::backend::WantPressColors(false);
    pressesSeen = 0;
    Press(200, 200, MOUSEEVENTF_LEFTDOWN);
    Press(200, 200, MOUSEEVENTF_LEFTUP);
    for (int i = 0; i < 50 && pressesSeen == 0; ++i) {
        tk::backend::ProcessEvents(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    tk::backend::RemoveMouseObserver();
    ASSERT_EQ(pressesSeen, 1);
    EXPECT_TRUE(seen.hasPosition);
    EXPECT_FALSE(seen.hasColor);
}

// No resize border, no maximise box, and the limits the system asks for are
// the window's own size, also after the size changes (a fold).
TEST(Win32Windows, KeepTheirSizeFixed) {
    ASSERT_NE(tk::NewWindow(Win, 100, 100, 416, 800, u"fixed", tk::WindowHidden), 0);
    HWND window = tk::win32::Win32Hwnd(tk::WindowHandle(Win));
    EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX));
    const double scale = tk::backend::DeviceScale(tk::WindowHandle(Win));
    for (const int height : {800, 455}) {
        tk::ResizeWindow(Win, tk::Keep, tk::Keep, tk::Keep, height);
        MINMAXINFO limits{};
        SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        const LONG w = std::lround(416 * scale), h = std::lround(height * scale);
        EXPECT_EQ(limits.ptMinTrackSize.x, w);
        EXPECT_EQ(limits.ptMaxTrackSize.x, w);
        EXPECT_EQ(limits.ptMinTrackSize.y, h) << height;
        EXPECT_EQ(limits.ptMaxTrackSize.y, h) << height;
        RECT inner{};
        GetClientRect(window, &inner);
        EXPECT_EQ(inner.bottom, h);
    }
    tk::CloseWindow(Win);
}

// What the toolkit's contract says of every backend: a field's hint is also
// its tooltip, and a window whose updates are suspended is still visible.
TEST(Win32Backend, DoesWhatTheContractSaysOnEveryPlatform) {
    ASSERT_NE(tk::NewWindow(Win, 100, 100, 200, 100, u"contract", 0), 0);
    tk::ShowWindow(Win, false);
    const tk::NativeHandle field = tk::backend::NewGadget(
        tk::GadgetKind::StringField, tk::WindowHandle(Win), {10, 10, 150, 22}, u"text");
    ASSERT_NE(field, 0u);
    tk::backend::SetFieldHint(field, u"Why it failed");
    HWND root = tk::win32::Win32Hwnd(tk::WindowHandle(Win));
    HWND tips = tk::win32::Win32Backend().windows[root].tooltips;
    ASSERT_NE(tips, nullptr) << "no tooltip";
    wchar_t text[80] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = root;
    tool.uId = reinterpret_cast<UINT_PTR>(tk::win32::Win32Hwnd(field));
    tool.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(tk::win32::Win32String(text), u"Why it failed");
    tk::backend::SetFieldHint(field, u"");
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 0);

    tk::SuspendWindowUpdates(Win, true);
    EXPECT_TRUE(tk::IsWindowVisible(Win));
    tk::SuspendWindowUpdates(Win, false);
    EXPECT_TRUE(tk::IsWindowVisible(Win));
    tk::backend::DestroyGadget(field);
    tk::CloseWindow(Win);
}

// A move to a monitor of another dpi (WM_DPICHANGED): the canvases are
// drawn anew at the new scale, as a start there draws them, not stretched.
TEST(Win32Windows, ADpiChangeDrawsCanvasesAnewAtTheNewScale) {
    constexpr int Canvas = 5;
    ASSERT_NE(tk::NewWindow(Win, 100, 100, 120, 80, u"dpi", tk::WindowHidden), 0);
    ASSERT_NE(tk::NewCanvas(Canvas, 10, 10, 60, 30, 0), 0);
    const double before = tk::backend::DeviceScale(tk::WindowHandle(Win));
    {
        tk::Drawing d = tk::Drawing::OnCanvas(Canvas);
        d.Fill(0, 0, 60, 30, Red);
        d.Line(0, 29, 59, 0, Blue);
        d.Outline(3, 3, 20, 10, 0x00FF00);
    }
    const double after = before == 2 ? 1.5 : 2;
    HWND window = tk::win32::Win32Hwnd(tk::WindowHandle(Win));
    RECT suggested{100, 100, 100 + std::lround(120 * after), 100 + std::lround(80 * after)};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(UINT(96 * after), UINT(96 * after)),
                 reinterpret_cast<LPARAM>(&suggested));
    const tk::Gadget* canvas = tk::FindGadget(Canvas);
    ASSERT_TRUE(canvas && canvas->surface);
    tk::Surface expected(60, 30, 0, after);
    tk::FillRect(expected, 0, 0, 60, 30, Red);
    tk::DrawLine(expected, 0, 29, 59, 0, Blue);
    tk::OutlineRect(expected, 3, 3, 20, 10, 0x00FF00);
    EXPECT_EQ(canvas->surface->scale, after);
    EXPECT_TRUE(canvas->surface->pixels == expected.pixels);
    // Back to where it was, for the tests that follow.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(UINT(96 * before), UINT(96 * before)),
                 reinterpret_cast<LPARAM>(&suggested));
    tk::CloseWindow(Win);
}

}  // namespace
