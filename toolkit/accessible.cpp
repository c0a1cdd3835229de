/*
 * Remembers, per gadget number, the access info last passed to the backend together with the
 * native handle it went to. A repeat of the same info is therefore not told again, and an entry
 * left from a freed gadget does not apply to a new gadget with the same number. It also forwards
 * window access, quiet text and Tab order, and tracks which gadget holds the focus.
 */
#include "toolkit/accessible.h"

#include <unordered_map>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/gadgets.h"
#include "toolkit/windows.h"

namespace tk {
namespace {

// What was told of each gadget, with the native gadget it was told of: a
// number given to a new gadget starts afresh.
struct Told {
    NativeHandle handle = 0;
    AccessInfo info;
};

struct AccessTable {
    std::unordered_map<int, Told> byGadget;
    int focused = 0;
};

AccessTable& Access() {
    static AccessTable table;
    return table;
}

}  // namespace

void SetGadgetAccess(int number, const AccessInfo& info) {
    const Gadget* g = FindGadget(number);
    if (!g) return;
    Told& told = Access().byGadget[number];
    // Both the handle and the info must match. A recreated gadget has a new handle and is told
    // again.
    if (told.handle == g->handle && told.info == info) return;  // nothing new to tell
    told = {g->handle, info};
    backend::SetGadgetAccess(g->handle, info);
}

AccessInfo GadgetAccess(int number) {
    const auto& table = Access().byGadget;
    const auto it = table.find(number);
    // An entry written for an earlier native gadget with this number yields the defaults.
    if (it == table.end() || it->second.handle != GadgetHandle(number)) return {};
    return it->second.info;
}

void SetWindowAccess(int window, const std::u16string& name, const std::u16string& description) {
    if (const NativeHandle h = WindowHandle(window)) backend::SetWindowAccess(h, name, description);
}

void SetGadgetTextQuiet(int number, bool quiet) {
    if (const NativeHandle h = GadgetHandle(number)) backend::SetTextChangesQuiet(h, quiet);
}

void TellGadgetText(int number) {
    if (const NativeHandle h = GadgetHandle(number)) backend::TellTextChange(h);
}

void SetTabOrder(std::initializer_list<int> numbers) {
    std::vector<NativeHandle> ring;
    for (int n : numbers)
        if (const NativeHandle h = GadgetHandle(n)) ring.push_back(h);
    // Numbers without a native gadget are dropped from the ring.
    backend::SetTabOrder(ring);
}

void PressAsRightClick(int number) {
    if (Gadget* g = FindGadget(number); g && g->kind == GadgetKind::Canvas)
        g->keyPressIsRightClick = true;
}

int FocusedGadget() {
    const int n = Access().focused;
    // The remembered number may belong to a gadget freed since, which counts as no focus.
    return IsGadget(n) ? n : 0;
}

namespace detail {

// A loss clears the record only when it names the gadget recorded. A late "out" for the old
// gadget, arriving after the new gadget's "in", leaves the new one in place.
void NoteFocus(int number, bool in) {
    int& focused = Access().focused;
    if (in)
        focused = number;
    else if (focused == number)
        focused = 0;
}

}  // namespace detail
}  // namespace tk
