#include "app/keyboard_focus.h"

#include "ids/ids.h"
#include "theme/palette.h"
#include "theme/surfaces.h"
#include "toolkit/toolkit.h"

namespace {

// Inset so that it stays clear of the edges the looks draw.
constexpr int RingInset = 3;

ColorValue RingColor(int gadget) {
    switch (gadget) {
        case CloseButton:
            return Palette.CloseGlyphColor;
        case Footer:
            return Palette.FooterTextColor;
        case TitleBar:
            return Palette.TitleTextColor;
        default:
            return Palette.LargeButtonTextColor;  // the fold strip's arrow
    }
}

// What the canvas shows without the ring.
void RepaintWithoutRing(int gadget) {
    if (gadget == CollapseToggle) {
        const int arrow =
            tk::GetGadgetData(CollapseToggle) == 0 ? OpenArrowImage : FoldedArrowImage;
        tk::SetGadgetImage(CollapseToggle, tk::ImageID(arrow));
    } else if (gadget == Footer || gadget == TitleBar) {
        PaintSurface(gadget);
    }
    // The close button's handler repaints it on every event, this one too.
}

}  // namespace

void OnFocusRing() {
    const int gadget = tk::CurrentEvent().gadget;
    if (tk::CurrentEvent().type == tk::FocusOut) return RepaintWithoutRing(gadget);
    if (tk::FocusedGadget() != gadget) return;
    tk::Drawing d = tk::Drawing::OnCanvas(gadget);
    if (d)
        d.Outline(RingInset, RingInset, d.Width() - 2 * RingInset, d.Height() - 2 * RingInset,
                  RingColor(gadget));
}

void SetUpKeyboard() {
    // A ring in reading order, from the first field round to the buttons
    // above it: the window opens with the focus in that field, ready for a
    // code, and not on a button that a stray Space would press. The fields
    // and check boxes keep the order they had.
    tk::SetTabOrder({BackHexField,      BackRgbField,    FontColorButton,  FontPbCodeButton,
                     FontWebCodeButton, FontHexField,    FontRgbField,     AlwaysOnTopCheck,
                     WebConvertButton,  WebInputField,   PbConvertButton,  PbInputField,
                     PickerCheck,       PickPbButton,    PickWebButton,    PickRgbButton,
                     PickField,         Footer,          TitleBar,         CloseButton,
                     CollapseToggle,    BackColorButton, BackPbCodeButton, BackWebCodeButton});
    // The title bar's left click drags, which a key cannot: its keys switch
    // the look, as its right click does.
    tk::PressAsRightClick(TitleBar);
    for (int gadget : {TitleBar, CloseButton, CollapseToggle, Footer})
        tk::BindGadgetEvent(gadget, OnFocusRing);
}
