/*
 * Keeps the background and font colour pair last handed to ShowContrastOf in file-level state, and
 * paints the contrast line for it into a fixed strip of the comparison panel. The panel's full
 * repaint also calls DrawContrastLine.
 */
#include "theme/contrast_line.h"

#include "color/contrast.h"
#include "ids/ids.h"
#include "theme/palette.h"
#include "toolkit/toolkit.h"

namespace {

// Inside the group frame, under the font colour's rows.
constexpr int StripX = 16, StripY = 316, StripWidth = 382, StripHeight = 20;
constexpr int TextX = 33, TextY = 319;

ColorValue ShownBack = NoColor;
ColorValue ShownFont = NoColor;

}  // namespace

void ShowContrastOf(ColorValue back, ColorValue font) {
    ShownBack = back;
    ShownFont = font;
    tk::Drawing d = tk::Drawing::OnCanvas(ComparePanel);
    // If no drawing can be had, the pair is still kept for the next full repaint.
    if (d) DrawContrastLine(d);
}

void DrawContrastLine(tk::Drawing& d) {
    d.Fill(StripX, StripY, StripWidth, StripHeight, Palette.PanelBackColor);
    // The strip stays cleared while either colour is negative.
    if (ShownBack < 0 || ShownFont < 0) return;
    d.SetFont(tk::FontID(LabelFont));
    d.Text(TextX, TextY, ContrastLine(ShownBack, ShownFont), Palette.PanelTextColor,
           Palette.PanelBackColor);
}
