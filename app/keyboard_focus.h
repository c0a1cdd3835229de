// The keyboard's way through the window: the Tab order over fields, check
// boxes and the canvases that act as buttons, and the focus ring of those
// canvases that are not canvas buttons (which draw their own).
#pragma once

// Sets the Tab order and binds the focus rings; call before the canvases'
// own handlers are bound, so that a ring is drawn over what they paint.
void SetUpKeyboard();
// The title bar, the close cross, the fold strip and the footer: the ring
// while focused.
void OnFocusRing();
