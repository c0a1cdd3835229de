// Presses anywhere on the screen, seen but never swallowed: the press goes on
// to whatever lies under the pointer as well.
#pragma once

#include "toolkit/types.h"

namespace tk {

enum class ObservedButton { Left, Middle };

struct MousePress {
    ObservedButton button = ObservedButton::Left;
    bool hasPosition = false;
    Point position;  // on the screen
    // The colour of the pixel at the position, read by the backend as the
    // press came in, before the window under it could repaint.
    bool hasColor = false;
    Color color = -1;
    // When the press was made, on the clock of Event::time; 0 when unknown.
    InputTime time = 0;
};

// Runs on the GUI thread between events; installed through the services.
using MouseObserver = void (*)(const MousePress& press);

}  // namespace tk
