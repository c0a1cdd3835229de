// One colour picked through the desktop's own picker, for sessions where the
// tool cannot read the screen itself (a Wayland desktop): the user picks in
// the desktop's interface and the answer comes later.
#pragma once

#include "toolkit/types.h"

namespace tk {

enum class PickOutcome {
    Picked,     // the colour is what the user picked
    Cancelled,  // the user closed the desktop's picker
    Failed,     // the desktop's picker failed or answered nonsense
    NoPicker,   // there is no desktop picker to ask (none, or too old a one)
};

// Runs once per pick on the GUI thread; color is -1 unless the outcome is
// Picked.
using PickedColorHandler = void (*)(PickOutcome outcome, Color color);

}  // namespace tk
