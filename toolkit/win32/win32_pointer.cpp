// The picker's side of the pointer: the picking keys taken from the focused
// control, the pointer moved, the screen around it read.
#include "toolkit/backend.h"
#include "toolkit/win32/win32_backend.h"

namespace tk::win32 {

bool Win32TakeKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    int key = 0;
    switch (msg.wParam) {
        case VK_LEFT:
            key = LeftKey;
            break;
        case VK_RIGHT:
            key = RightKey;
            break;
        case VK_UP:
            key = UpKey;
            break;
        case VK_DOWN:
            key = DownKey;
            break;
        case VK_RETURN:  // also the keypad's Enter
            key = ReturnKey;
            break;
        case VK_ESCAPE:
            key = EscapeKey;
            break;
        default:
            return false;
    }
    HWND window = GetAncestor(msg.hwnd, GA_ROOT);
    return window &&
           core::KeyPress(Win32Handle(window), key, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
}

}  // namespace tk::win32

namespace tk::backend {

void MovePointer(Point to) {
    SetCursorPos(to.x, to.y);
}

// GetPixel and StretchBlt each read the screen on their own.
bool SamplePointer(int, PointerSample&) {
    return false;
}

}  // namespace tk::backend
