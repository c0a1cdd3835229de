// What a screen reader hears of the picker's readout: while the picker is
// armed the field and the swatch change every tick, too often to be told
// each time, so they are told at most twice a second; a pick always at once.
#pragma once

#include "color/color_value.h"

// Arming makes the readout quiet; disarming tells what it shows and ends that.
void QuietReadout(bool quiet);
// The colour the swatch now shows, told with the next telling.
void NoteSwatchColor(ColorValue c);
// A tick of the picker's timer: tells the readout every tenth (of 50 ms).
void TellReadoutOnTick();
// Tells the readout now: a pick.
void TellReadout();
