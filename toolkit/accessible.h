// What assistive technology (a screen reader) is told about the gadgets and
// windows, and the keyboard's way through the canvases that act as controls.
#pragma once

#include <initializer_list>
#include <string>

#include "toolkit/types.h"

namespace tk {

// How a gadget presents itself. Default leaves it to the gadget's kind: a
// string field is an editable text, a check box a check box, a text a label.
enum class AccessRole : int {
    Default = 0,
    PushButton,
    Link,
    Graphic,  // a picture that shows something, as a swatch does
    Panel,    // a canvas that holds other gadgets
};

// Bits of AccessInfo::states.
enum AccessState : unsigned {
    AccessExpanded = 1u << 0,   // something it folds is shown
    AccessCollapsed = 1u << 1,  // something it folds is hidden
};

struct AccessInfo {
    AccessRole role = AccessRole::Default;
    std::u16string name;
    std::u16string description;
    unsigned states = 0;
};

inline bool operator==(const AccessInfo& a, const AccessInfo& b) {
    return a.role == b.role && a.name == b.name && a.description == b.description &&
           a.states == b.states;
}

// Sets what a gadget tells; a changed name, description or state is told to
// assistive technology as it happens.
void SetGadgetAccess(int number, const AccessInfo& info);
// What was last set, for a gadget that was never given any the defaults.
AccessInfo GadgetAccess(int number);
void SetWindowAccess(int window, const std::u16string& name, const std::u16string& description);

// A field whose text changes too often to be told each time (a live readout)
// is quiet: its changes are told only when TellGadgetText says so, which
// tells its text as it is now, changed or not.
void SetGadgetTextQuiet(int number, bool quiet);
void TellGadgetText(int number);

// The order in which Tab and Shift+Tab go through the window's gadgets.
// Canvases named here take the keyboard focus from Tab (never from a click),
// and Space or Return on one presses it as a left click does. The first
// takes the focus when its window is first activated.
void SetTabOrder(std::initializer_list<int> numbers);
// A canvas in the Tab ring whose Space and Return stand for a right click, for
// one whose left click does what a keyboard cannot (a title bar that drags).
void PressAsRightClick(int number);
// The gadget that holds the keyboard focus, 0 when none does.
int FocusedGadget();

namespace detail {
// Told by the input layer as gadgets gain and lose the keyboard focus.
void NoteFocus(int number, bool in);
}  // namespace detail

}  // namespace tk
