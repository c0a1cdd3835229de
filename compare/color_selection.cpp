/*
 * Runs the comparison panel's two large buttons. The background button opens the system colour
 * dialog; the font button opens the font dialog and, only if a font is chosen, the colour dialog.
 * Each dialog is owned by a small window placed near the button. A chosen colour is written as RGB
 * and web codes into the fields, painted on the buttons and stored as the RGB field's data, which
 * ShowChosenContrast reads to refresh the contrast line. Each button stays disabled while its
 * dialogs are open.
 */
#include "compare/color_selection.h"

#include "color/code_forms.h"
#include "ids/ids.h"
#include "theme/contrast_line.h"
#include "widgets/button_events.h"
#include "widgets/canvas_button.h"

namespace {

constexpr int AnchorLeftOfButton = 55;      // the colour dialogs' anchor, left of the button's x
constexpr int FontAnchorLeftOfButton = 63;  // the font dialog's
constexpr int FontAnchorAboveButton = 37;

void RefillCustomColors() {
    for (ColorValue& c : CustomColors)
        c = RandomColor();
}

// The anchor below a button of the comparison panel, the dialogs' place.
void PlaceAnchorBelow(int button) {
    // x adds the gadget's window-relative x to the window's x; y takes the gadget's screen y plus
    // its height, so the anchor sits just under the button's bottom edge.
    PlaceDialogAnchor(tk::WindowX(MainWindow) + tk::GadgetX(button) - AnchorLeftOfButton,
                      tk::GadgetScreenPosition(button).y + tk::GadgetHeight(button));
}

// The fields keep the chosen colours (NoColor until chosen).
ColorValue ChosenColor(int field) {
    return static_cast<ColorValue>(tk::GetGadgetData(field));
}

void ShowChosenContrast() {
    ShowContrastOf(ChosenColor(BackRgbField), ChosenColor(FontRgbField));
}

void ShowBackground(ColorValue c) {
    const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    tk::SetGadgetText(BackRgbField, FormatRgbCode(r, g, b));
    tk::SetGadgetText(BackHexField, FormatWebCode(r, g, b));
    tk::SetGadgetText(BackColorButton, u"Preview");
    // Every fill and border slot of both buttons takes the background colour, so the font button
    // previews its text on that background.
    for (int button : {BackColorButton, FontColorButton})
        for (int slot :
             {NormalFill, HoverFill, PressedFill, NormalBorder, HoverBorder, PressedBorder})
            tk::SetGadgetColor(button, slot, c);
    // Stored before ShowChosenContrast, which reads the colour back from this data.
    tk::SetGadgetData(BackRgbField, c);
    ShowChosenContrast();
}

void ShowFontColor(ColorValue c) {
    for (int slot : {NormalText, HoverText, PressedText})
        tk::SetGadgetColor(FontColorButton, slot, c);
    const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    tk::SetGadgetText(FontRgbField, FormatRgbCode(r, g, b));
    tk::SetGadgetText(FontHexField, FormatWebCode(r, g, b));
    tk::SetGadgetData(FontRgbField, c);
    ShowChosenContrast();
}

void UsePreviewFont(const tk::FontChoice& choice) {
    // The button must not paint with the font while it is being replaced.
    tk::SetGadgetFont(FontColorButton, tk::DefaultFont());
    // The button was switched to the default font just above, so it never holds the font freed
    // here and reloaded under the same number.
    tk::FreeFont(PreviewFont);
    // Whole points, the fraction dropped; bold only at exactly bold weight.
    unsigned flags = 0;
    if (choice.weight == 700) flags |= tk::FontBold;
    if (choice.italic) flags |= tk::FontItalic;
    if (choice.underline) flags |= tk::FontUnderline;
    if (choice.strikeOut) flags |= tk::FontStrikeOut;
    // sizeTenths is in tenths of a point and integer division drops the fraction: 145 gives 14.
    tk::LoadFont(PreviewFont, choice.face, choice.sizeTenths / 10, flags);
    tk::SetGadgetText(FontColorButton, choice.face);
    tk::SetGadgetFont(FontColorButton, tk::FontID(PreviewFont));
}

}  // namespace

void ForgetChosenColors() {
    tk::SetGadgetData(BackRgbField, NoColor);
    tk::SetGadgetData(FontRgbField, NoColor);
    ShowChosenContrast();
}

ColorValue RunColorDialog(tk::NativeHandle owner, ColorValue initial, tk::CustomColorSet& colors) {
    const ColorValue c = tk::SystemServices().chooseColor(owner, initial, colors);
    // Any negative result from the dialog becomes NoColor, which is why callers test c >= 0.
    return c < 0 ? NoColor : c;
}

void PlaceDialogAnchor(int x, int y) {
    // Created hidden, zero-sized and owned by the main window on the first call only; later calls
    // just move it.
    if (!tk::IsWindow(DialogAnchorWindow))
        tk::NewWindow(DialogAnchorWindow, x, y, 0, 0, u"", tk::WindowHidden,
                      tk::WindowHandle(MainWindow));
    tk::ResizeWindow(DialogAnchorWindow, x, y, 0, 0);
}

ColorValue RandomColor() {
    auto& draw = tk::SystemServices().randomByte;
    const int blue = draw();
    const int green = draw();
    const int red = draw();
    return MakeColor(red, green, blue);
}

void OnBackColor() {
    if (!WasClicked()) return;
    tk::DisableGadget(BackColorButton, true);
    PlaceAnchorBelow(BackColorButton);
    RefillCustomColors();
    // The background dialog opens on a random colour, while the font colour dialog opens on black.
    const ColorValue initial = RandomColor();
    const ColorValue c =
        RunColorDialog(tk::WindowHandle(DialogAnchorWindow), initial, CustomColors);
    if (c >= 0) ShowBackground(c);
    tk::DisableGadget(BackColorButton, false);
}

void OnFontColor() {
    if (!WasClicked()) return;
    tk::DisableGadget(FontColorButton, true);
    // A shown window of its own, above the button, owns the font dialog.
    const auto anchor = static_cast<int>(tk::NewWindow(
        tk::AnyNumber,
        tk::WindowX(MainWindow) + tk::GadgetX(FontColorButton) - FontAnchorLeftOfButton,
        tk::GadgetScreenPosition(FontColorButton).y - FontAnchorAboveButton, 0, 0, u"", 0));
    const std::optional<tk::FontChoice> font =
        tk::SystemServices().chooseFont(tk::WindowHandle(anchor), u"Arial", 14);
    // Closed as soon as the font dialog returns, unlike the shared colour anchor, which stays.
    tk::CloseWindow(anchor);
    // Cancelling the font dialog also skips the colour dialog, leaving the font, its colour and
    // the fields as they were.
    if (font) {
        UsePreviewFont(*font);
        PlaceAnchorBelow(FontColorButton);
        RefillCustomColors();
        const ColorValue c =
            RunColorDialog(tk::WindowHandle(DialogAnchorWindow), MakeColor(0, 0, 0), CustomColors);
        if (c >= 0) ShowFontColor(c);
    }
    tk::DisableGadget(FontColorButton, false);
}
