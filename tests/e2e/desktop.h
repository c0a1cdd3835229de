// Things a desktop puts on the screen beside the tool, made by a test: a
// panel that takes a strip of the screen, which a window manager then leaves
// out of the work area, and patches of one colour to pick from.
#pragma once

#include <QRgb>
#include <optional>

#include "tools/xclient.h"

namespace desktop {

// A dock along the top edge of the screen, `height` physical pixels tall,
// that reserves its strip (_NET_WM_STRUT_PARTIAL). 0 on failure.
xclient::Window MapTopPanel(xclient::Display* display, int height);
// A window of one colour that no window manager frames or moves.
xclient::Window MapPatch(xclient::Display* display, xclient::Rect area, QRgb colour);
void Destroy(xclient::Display* display, xclient::Window window);
// The first desktop's work area as the window manager publishes it.
std::optional<xclient::Rect> WorkArea(xclient::Display* display);

}  // namespace desktop
