// The keyboard focus as the window's user expects it: Tab and Shift+Tab move
// through the fields, check boxes and the canvases in the Tab ring in the
// ring's order (else the order they were made in), and a window that is activated again gives the
// focus back to the gadget that had it.
#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/win32/win32_backend.h"

namespace tk::win32 {
namespace {

bool TakesTab(const Win32Gadget& g) {
    return g.kind == GadgetKind::StringField || g.kind == GadgetKind::CheckBox || g.tabStop;
}

bool CanFocus(HWND gadget) {
    return ::IsWindowVisible(gadget) && ::IsWindowEnabled(gadget);
}

}  // namespace

bool Win32HandleTab(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    const Win32State& st = Win32Backend();
    // From a field or check box on to the next; from the window itself (no
    // gadget has the focus, as after a conversion) to the first or the last.
    const auto from = st.gadgets.find(msg.hwnd);
    const bool fromGadget = from != st.gadgets.end() && TakesTab(from->second);
    if (!fromGadget && !st.windows.count(msg.hwnd)) return false;

    const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    std::vector<std::pair<unsigned, HWND>> ring;
    for (const auto& [window, g] : st.gadgets)
        if (TakesTab(g) && (window == msg.hwnd || CanFocus(window)) &&
            GetAncestor(window, GA_ROOT) == root)
            ring.emplace_back(g.order, window);
    if (ring.empty()) return true;
    std::sort(ring.begin(), ring.end());
    const bool back = GetKeyState(VK_SHIFT) < 0;
    HWND next = back ? ring.back().second : ring.front().second;
    if (fromGadget) {
        const auto here = std::find_if(ring.begin(), ring.end(),
                                       [&](const auto& entry) { return entry.second == msg.hwnd; });
        const std::size_t at = static_cast<std::size_t>(here - ring.begin());
        next = ring[(at + (back ? ring.size() - 1 : 1)) % ring.size()].second;
    }
    if (next != msg.hwnd) SetFocus(next);
    return true;
}

bool Win32OnActivate(HWND window, WPARAM wParam) {
    auto& windows = Win32Backend().windows;
    const auto it = windows.find(window);
    if (it == windows.end()) return false;
    HWND& kept = it->second.focus;
    if (LOWORD(wParam) == WA_INACTIVE) {
        // The focus is still where the user left it; it goes once we return.
        const HWND focus = GetFocus();
        if (focus && IsChild(window, focus)) kept = focus;
        return false;
    }
    if (HIWORD(wParam) != 0 || !kept || !::IsWindow(kept) || !IsChild(window, kept) ||
        !CanFocus(kept))
        return false;
    SetFocus(kept);
    return true;
}

}  // namespace tk::win32
