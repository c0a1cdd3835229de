// The system's colour and font dialogs, modal over the owner window.
#include "toolkit/backend.h"
#include "toolkit/win32/win32_backend.h"

#include <vector>

namespace tk::win32 {
namespace {

// A system dialog disables only its owner. For as long as it is open, the
// tool's other visible windows are disabled too and none stays on top of it;
// both are put back when it closes.
class ModalScope {
  public:
    explicit ModalScope(HWND owner) : owner_(owner), active_(GetActiveWindow()) {
        EnumThreadWindows(GetCurrentThreadId(), Take, reinterpret_cast<LPARAM>(this));
    }
    ~ModalScope() {
        for (const Taken& t : taken_) {
            if (!::IsWindow(t.window)) continue;
            if (t.disabled) EnableWindow(t.window, TRUE);
            if (t.topmost)
                SetWindowPos(t.window, HWND_TOPMOST, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        // The closing dialog handed the activation to its owner, or, when
        // that is an invisible anchor, to no window of ours while the others
        // were still disabled: the window the user came from gets it back.
        const HWND now = GetActiveWindow();
        if (active_ && active_ != owner_ && active_ != now && ::IsWindow(active_) &&
            ::IsWindowVisible(active_) && (!now || !::IsWindowVisible(now)))
            SetForegroundWindow(active_);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

  private:
    struct Taken {
        HWND window;
        bool disabled;
        bool topmost;
    };

    static BOOL CALLBACK Take(HWND window, LPARAM self) {
        auto* scope = reinterpret_cast<ModalScope*>(self);
        // The dialog disables its owner itself, and our message window is no
        // window of the user's.
        if (window == scope->owner_ || window == Win32Backend().messageWindow ||
            !::IsWindowVisible(window))
            return TRUE;
        Taken t{window, ::IsWindowEnabled(window) != FALSE,
                (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0};
        if (t.topmost)
            SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (t.disabled) EnableWindow(window, FALSE);
        if (t.disabled || t.topmost) scope->taken_.push_back(t);
        return TRUE;
    }

    HWND owner_;
    HWND active_;
    std::vector<Taken> taken_;
};

}  // namespace
}  // namespace tk::win32

namespace tk::backend {

using namespace tk::win32;

Color ChooseColor(NativeHandle owner, Color initial, CustomColorSet& custom) {
    COLORREF colors[16] = {};
    for (std::size_t i = 0; i < custom.size(); ++i)
        colors[i] = Win32Color(custom[i] < 0 ? 0xFFFFFF : custom[i]);
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Win32Hwnd(owner);
    dialog.rgbResult = Win32Color(initial < 0 ? 0 : initial);
    dialog.lpCustColors = colors;
    dialog.Flags = CC_FULLOPEN | CC_RGBINIT;
    bool chosen = false;
    {
        const ModalScope modal(dialog.hwndOwner);
        chosen = ChooseColorW(&dialog);
    }
    for (std::size_t i = 0; i < custom.size(); ++i)
        custom[i] = static_cast<Color>(colors[i] & 0xFFFFFF);
    return chosen ? static_cast<Color>(dialog.rgbResult & 0xFFFFFF) : -1;
}

std::optional<FontChoice> ChooseFont(NativeHandle owner, const std::u16string& face, int points) {
    LOGFONTW font{};
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    font.lfHeight = -MulDiv(points, dpi, 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, Win32Text(face), LF_FACESIZE);
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Win32Hwnd(owner);
    dialog.lpLogFont = &font;
    dialog.iPointSize = points * 10;
    dialog.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    bool chosen = false;
    {
        const ModalScope modal(dialog.hwndOwner);
        chosen = ChooseFontW(&dialog);
    }
    if (!chosen) return std::nullopt;
    FontChoice choice;
    choice.face = Win32String(font.lfFaceName);
    choice.sizeTenths = dialog.iPointSize;
    choice.weight = font.lfWeight > 0 ? static_cast<int>(font.lfWeight) : 400;
    choice.italic = font.lfItalic != 0;
    choice.underline = font.lfUnderline != 0;
    choice.strikeOut = font.lfStrikeOut != 0;
    return choice;
}

}  // namespace tk::backend
