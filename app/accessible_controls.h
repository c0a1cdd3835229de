// What a screen reader is told of every control of the window: a role, a
// name and the state, from what the window shows.
#pragma once

#include <string>

#include "toolkit/toolkit.h"

// Keeps the descriptions up to date after each event of the main window's
// gadgets: bind before their own handlers, so that it runs after them.
void BindControlDescriptions();
// Describes the window and every control as they are now.
void DescribeControls();
// Every gadget's handler: tells what changed.
void OnControlsChanged();
// What one gadget tells now, for the handler above and the tests.
tk::AccessInfo DescribeControl(int gadget);
