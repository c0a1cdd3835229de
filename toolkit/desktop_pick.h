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

// A screen pick prepared where the tool cannot read the screen itself: the
// desktop is asked for a picture of the screen, and a pick layer over it
// takes the pointer and the presses until the pick ends.
enum class ScreenPickOutcome {
    Ready,     // the screen services answer; presses go to the observer
    NoPortal,  // nobody offers pictures of the screen here
    Refused,   // the desktop or the user said no
    Failed,    // an error, or an answer we cannot read
    TimedOut,  // no answer in time
};

// Runs once per start on the GUI thread, never after the pick has ended;
// again after Ready where a live screen is lost while picking.
using ScreenPickHandler = void (*)(ScreenPickOutcome outcome);

}  // namespace tk
