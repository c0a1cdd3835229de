// Everything the tool uses of the toolkit.
#pragma once

#include <string>

#include "toolkit/accessible.h"
#include "toolkit/dialogs.h"
#include "toolkit/drawing.h"
#include "toolkit/events.h"
#include "toolkit/fonts.h"
#include "toolkit/gadgets.h"
#include "toolkit/images.h"
#include "toolkit/mouse_observer.h"
#include "toolkit/services.h"
#include "toolkit/types.h"
#include "toolkit/windows.h"

namespace tk {

// Starts the platform; call once before anything else. When the platform
// cannot start at all (no X server to talk to), says so in one line on
// standard error and ends the process with a failure code.
void Init();
// Tells the user a short text with no window of the tool's own, and needs no
// Init first: on standard output (standard error when isError) where the
// program has a console, in a message box with this title where it has not
// (Windows). False when the text could not be delivered.
bool ShowNotice(const std::u16string& title, const std::u16string& text, bool isError);
// Closes every window (releasing its gadgets), frees fonts and images and
// stops the platform.
void Shutdown();

}  // namespace tk
