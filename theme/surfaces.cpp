/*
 * Paints the fixed backgrounds of the title bar, the comparison panel, two converter panels, the
 * picker panel, its swatch and the footer. Each painter opens a drawing on its canvas and returns
 * at once if that fails. It then clears to the panel background, fills the input frames, outlines
 * the group frame, draws the labels and outlines the input frames. The Surfaces table ties gadget
 * numbers to painters. The comparison painter ends with DrawContrastLine, so it shows that file's
 * remembered colour pair.
 */
#include "theme/surfaces.h"

#include <string>

#include "ids/ids.h"
#include "theme/contrast_line.h"
#include "theme/footer_text.h"
#include "theme/palette.h"
#include "toolkit/toolkit.h"

namespace {

// A rectangle in canvas pixels, given unchanged to Fill and Outline so that a field's fill and its
// frame line up.
struct Box {
    int x, y, w, h;
};

// A text in a font and where it stands, on the panel's background.
struct Label {
    const char16_t* text;
    int font;
    int x, y;
};

// What a panel shows: its group frame, its input frames and its texts. The
// steps keep the order in which overlapping parts are drawn.
void FillInputFrames(tk::Drawing& d, std::initializer_list<Box> frames) {
    // Fills come first and outlines last. Labels are drawn with the panel background as their back
    // colour, so a label's cell could cover an input frame's edge drawn before it.
    for (const Box& f : frames)
        d.Fill(f.x, f.y, f.w, f.h, Palette.FieldBackColor);
}

void OutlineInputFrames(tk::Drawing& d, std::initializer_list<Box> frames) {
    for (const Box& f : frames)
        d.Outline(f.x, f.y, f.w, f.h, Palette.FieldFrameColor);
}

void DrawLabels(tk::Drawing& d, std::initializer_list<Label> labels) {
    for (const Label& l : labels) {
        d.SetFont(tk::FontID(l.font));
        d.Text(l.x, l.y, l.text, Palette.PanelTextColor, Palette.PanelBackColor);
    }
}

// Clears the whole canvas, so nothing from an earlier paint shows through.
void BeginPanel(tk::Drawing& d) {
    d.Fill(0, 0, d.Width(), d.Height(), Palette.PanelBackColor);
}

void PaintTitleBar() {
    tk::Drawing d = tk::Drawing::OnCanvas(TitleBar);
    if (!d) return;
    d.Fill(0, 0, d.Width(), d.Height(), Palette.TitleBackColor);
    d.SetFont(tk::FontID(TitleFont));
    // Centred on the height of one "|", each half taken by itself.
    const int y = d.Height() / 2 - d.TextHeight(u"|") / 2;
    // The leading spaces, not x, set the title off the left edge. With a 30-pixel bar and a
    // 17-pixel "|", y is 15 - 8 = 7.
    d.Text(0, y, u"    Tintwell v7", Palette.TitleTextColor, Palette.TitleBackColor);
}

void PaintComparePanel() {
    tk::Drawing d = tk::Drawing::OnCanvas(ComparePanel);
    if (!d) return;
    constexpr Box BackHex{232, 118, 148, 22}, BackRgb{232, 147, 148, 22};
    constexpr Box FontHex{232, 263, 148, 22}, FontRgb{232, 292, 148, 22};
    BeginPanel(d);
    FillInputFrames(d, {BackHex, BackRgb, FontHex, FontRgb});
    d.Outline(15, 16, 384, 325, Palette.PanelFrameColor);
    DrawLabels(d, {{u"  Compare Background Color with Font Color   ", LabelFont, 28, 9},
                   {u"Hex Code:", LabelFont, 33, 121},
                   {u"RGB:", LabelFont, 33, 151},
                   {u"Purebasic", CaptionFont, 119, 106},
                   {u"Web", CaptionFont, 174, 106}});
    OutlineInputFrames(d, {BackHex, BackRgb});
    DrawLabels(d, {{u"Font Hex Code:", LabelFont, 33, 266},
                   {u"RGB:", LabelFont, 33, 296},
                   {u"Purebasic", CaptionFont, 119, 251},
                   {u"Web", CaptionFont, 174, 251}});
    OutlineInputFrames(d, {FontHex, FontRgb});
    // The fill spans rows 6 to 25, so it also erases the group frame's top edge at row 16 between
    // x 284 and 386.
    d.Fill(284, 6, 103, 20, Palette.PanelBackColor);  // behind the always-on-top switch
    // Drawn last: it clears its own strip at 16,316, inside the frame, and writes the line over
    // it.
    DrawContrastLine(d);
}

// A converter panel: one input frame inside a group frame, a heading on the
// frame's top edge and a hint under the field.
struct ConverterPanel {
    // The canvas gadget to draw on; the boxes and label positions are relative to it.
    int gadget;
    Box input, group;
    Label heading, hint;
};

void PaintConverterPanel(const ConverterPanel& p) {
    tk::Drawing d = tk::Drawing::OnCanvas(p.gadget);
    if (!d) return;
    BeginPanel(d);
    FillInputFrames(d, {p.input});
    d.Outline(p.group.x, p.group.y, p.group.w, p.group.h, Palette.PanelFrameColor);
    DrawLabels(d, {p.heading, p.hint});
    OutlineInputFrames(d, {p.input});
}

void PaintWebPanel() {
    PaintConverterPanel(
        {WebPanel,
         {232, 44, 148, 22},
         {15, 21, 384, 90},
         {u"  Convert Web Color from HEX to RGB or RGB to HEX   ", LabelFont, 28, 14},
         {u"Paste Hex, RGB, RGBa Color:", LabelFont, 234, 74}});
}

void PaintPbPanel() {
    PaintConverterPanel({PbPanel,
                         {232, 37, 148, 22},
                         {15, 13, 384, 90},
                         {u"  Convert PureBasic Color to RGB   ", LabelFont, 28, 7},
                         {u"Paste PureBasic Color:", LabelFont, 234, 67}});
}

void PaintPickerPanel() {
    tk::Drawing d = tk::Drawing::OnCanvas(PickerPanel);
    if (!d) return;
    constexpr Box Input{233, 60, 146, 22};
    BeginPanel(d);
    FillInputFrames(d, {Input});
    d.Outline(15, 8, 384, 90, Palette.PanelFrameColor);
    OutlineInputFrames(d, {Input});
    // "Web" twice: the caption above the rgb button reads so.
    DrawLabels(d, {{u"Purebasic", CaptionFont, 234, 15},
                   {u"Web", CaptionFont, 286, 15},
                   {u"Web", CaptionFont, 336, 15}});
    // Drawn after the frame outline at row 8, so it wipes that edge between x 28 and 117. Rows
    // above 0 fall outside the canvas.
    d.Fill(28, -3, 90, 20, Palette.PanelBackColor);  // behind the picker switch
}

void PaintPickSwatch() {
    tk::Drawing d = tk::Drawing::OnCanvas(PickSwatch);
    if (!d) return;
    d.Fill(0, 0, d.Width(), d.Height(), Palette.PanelBackColor);
    d.Outline(0, 0, d.Width(), d.Height(), Palette.SwatchFrameColor);
}

void PaintFooter() {
    tk::Drawing d = tk::Drawing::OnCanvas(Footer);
    if (!d) return;
    const int w = d.Width();
    const int h = d.Height();
    d.HorizontalGradient(0, 0, w, h, Palette.FooterLeftColor, Palette.FooterRightColor);
    d.Line(0, 0, w, 0, 0);  // black in both looks
    d.SetFont(tk::FontID(FooterFont));
    // The text is centred across the width and within the bottom 34 rows. With h 50 and a text
    // height of 16, y is (34 - 16) / 2 + 16 = 25. FooterText must already hold the caption.
    d.TransparentText((w - d.TextWidth(FooterText)) / 2,
                      (34 - d.TextHeight(FooterText)) / 2 + (h - 34), FooterText,
                      Palette.FooterTextColor);
}

struct Surface {
    int gadget;
    void (*paint)();
};

// PaintAllSurfaces paints in this order, and PaintSurface stops at the first entry whose gadget
// matches.
constexpr Surface Surfaces[] = {
    {TitleBar, PaintTitleBar}, {ComparePanel, PaintComparePanel}, {WebPanel, PaintWebPanel},
    {PbPanel, PaintPbPanel},   {PickerPanel, PaintPickerPanel},   {PickSwatch, PaintPickSwatch},
    {Footer, PaintFooter},
};

}  // namespace

// False tells the caller the gadget is none of these canvases.
bool PaintSurface(int gadget) {
    for (const Surface& s : Surfaces)
        if (s.gadget == gadget) {
            s.paint();
            return true;
        }
    return false;
}

void PaintAllSurfaces() {
    for (const Surface& s : Surfaces)
        s.paint();
}
