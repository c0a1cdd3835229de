// Picking colours from anywhere on the screen: a 50 ms sampling timer while
// armed, a magnifier toggled by a middle press, and the pick of a left press,
// both seen through the global mouse observer.
#pragma once

#include "color/color_value.h"
#include "toolkit/toolkit.h"

// The colour the timer sampled last; 0 at start-up.
inline ColorValue LastSampledColor = 0;
// Whether the picker reads the screen itself (timer, magnifier and the
// observer's presses) or, where it cannot (a Wayland desktop), asks the
// desktop's picker for one colour per tick of the box. Set once at start-up.
inline bool PickerReadsScreen = true;
// A pick of the desktop's picker is under way.
inline bool DesktopPickPending = false;
// What the tool says, in PickField, where nothing can pick for it.
inline constexpr char NoDesktopPickerMessage[] = "Picking needs a desktop portal on Wayland";
// What it says, in PickField's hint, when no picture of the screen came.
inline constexpr char NoScreenPictureMessage[] = "No desktop portal offers a picture of the screen";
inline constexpr char ScreenPictureRefusedMessage[] = "The desktop refused a picture of the screen";
inline constexpr char ScreenPictureFailedMessage[] =
    "The desktop could not take a picture of the screen";
inline constexpr char ScreenPictureTimedOutMessage[] = "The desktop did not answer in 30 seconds";
// What it says beside a frozen picture where the screen could not be live.
inline constexpr char NoScreenCastMessage[] =
    "Frozen picture: the desktop does not stream the screen";
inline constexpr char ScreenCastRefusedMessage[] =
    "Frozen picture: the desktop refused to stream the screen";
inline constexpr char ScreenCastFailedMessage[] = "Frozen picture: streaming the screen failed";
inline constexpr char ScreenCastSilentMessage[] =
    "Frozen picture: the screen stream showed nothing in 3 seconds";
inline constexpr char ScreenCastLostMessage[] = "Frozen picture: the screen stream stopped";

// PickerCheck: arms or disarms the picker.
void OnPickerCheck();
// PickerTimer: the magnifier's picture, then the colour under the pointer.
void OnPickerTick();
// A copy of a screen rectangle enlarged by the factor into the image (made
// anew at width x height; it shows the top-left width / factor by
// height / factor pixels of the copy), ringed in the middle. Returns the
// image's handle.
tk::ImageHandle ShowMagnified(int image, const tk::Surface& source, int width, int height,
                              int factor);
// The observer of presses anywhere on the screen.
void PickerMouseHook(const tk::MousePress& press);
// The desktop picker's answer: like a left press, the colour goes into
// PickField and the swatch and the box unticks; a cancel or a failure only
// unticks it; no picker at all also says so.
void OnDesktopPick(tk::PickOutcome outcome, tk::Color color);
// Where the picker cannot read the screen, a tick first asks for a picture
// of it: ready, the picker runs over it as anywhere else; otherwise the box
// unticks, PickField's hint says why, and the desktop's picker is asked.
void OnScreenPickPrepared(tk::ScreenPickOutcome outcome);
// MainWindow's keys while the picker is armed: an arrow moves the pointer one
// screen pixel (ten with Shift), Return picks as a left press does, Escape
// disarms and changes nothing else.
void OnPickerKey();
