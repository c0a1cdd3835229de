// The comparison panel's line on how readable the font colour is on the
// background colour. The pair is handed over by whoever chose the colours;
// the line is blank until both are chosen.
#pragma once

#include "color/color_value.h"
#include "toolkit/drawing.h"

// Remembers the pair (NoColor for one not chosen) and paints the line.
void ShowContrastOf(ColorValue back, ColorValue font);
// Draws the line for the pair last handed over, its strip cleared first, on a
// drawing of the comparison panel.
void DrawContrastLine(tk::Drawing& d);
