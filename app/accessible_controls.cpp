/*
 * Builds what a screen reader hears of each main-window control (role, name, description and
 * state) from a fixed table, filling the name and description from what the gadgets show at the
 * time of asking. DescribeControl finds a gadget's row, or answers for the fold strip, which has
 * none. OnControlsChanged is bound to every gadget and pushes fresh descriptions to every row but
 * the swatch after any event that is not pointer motion. The chosen colours are read back from the
 * RGB fields' gadget data and from the colour buttons' fill and text colours.
 */
#include "app/accessible_controls.h"

#include "color/code_forms.h"
#include "color/color_value.h"
#include "color/contrast.h"
#include "ids/ids.h"
#include "theme/footer_text.h"
#include "theme/palette.h"
#include "widgets/canvas_button.h"

namespace {

using tk::AccessRole;

// One control's fixed parts. A null name is resolved in Name: the footer takes the footer text,
// the title bar a phrase that depends on the look, and any other gadget its caption.
struct ControlRow {
    int gadget;
    AccessRole role;
    const char16_t* name;   // null: the gadget's caption
    const char16_t* place;  // the panel or colour it belongs to, for the description
};

// The fields and check boxes are named by the labels drawn beside them; the
// code buttons, whose captions are one sign, by what they write.
constexpr ControlRow Controls[] = {
    {TitleBar, AccessRole::PushButton, nullptr, u"Title bar"},
    {CloseButton, AccessRole::PushButton, u"Close", u""},
    {ComparePanel, AccessRole::Panel, u"Compare Background Color with Font Color", u""},
    {BackColorButton, AccessRole::PushButton, nullptr, u"Background color"},
    {BackPbCodeButton, AccessRole::PushButton, u"PureBasic code", u"Background color"},
    {BackWebCodeButton, AccessRole::PushButton, u"Web code", u"Background color"},
    {BackHexField, AccessRole::Default, u"Hex Code", u"Background color"},
    {BackRgbField, AccessRole::Default, u"RGB", u"Background color"},
    {FontColorButton, AccessRole::PushButton, nullptr, u"Font color"},
    {FontPbCodeButton, AccessRole::PushButton, u"PureBasic code", u"Font color"},
    {FontWebCodeButton, AccessRole::PushButton, u"Web code", u"Font color"},
    {FontHexField, AccessRole::Default, u"Font Hex Code", u"Font color"},
    {FontRgbField, AccessRole::Default, u"RGB", u"Font color"},
    {AlwaysOnTopCheck, AccessRole::Default, u"Always on Top", u""},
    {WebPanel, AccessRole::Panel, u"Convert Web Color from HEX to RGB or RGB to HEX", u""},
    {WebConvertButton, AccessRole::PushButton, nullptr, u"Web color converter"},
    {WebInputField, AccessRole::Default, u"Paste Hex, RGB, RGBa Color", u"Web color converter"},
    {PbPanel, AccessRole::Panel, u"Convert PureBasic Color to RGB", u""},
    {PbConvertButton, AccessRole::PushButton, nullptr, u"PureBasic color converter"},
    {PbInputField, AccessRole::Default, u"Paste PureBasic Color", u"PureBasic color converter"},
    {PickerPanel, AccessRole::Panel, u"Color Picker", u""},
    {PickerCheck, AccessRole::Default, u"Color Picker", u""},
    {PickPbButton, AccessRole::PushButton, u"PureBasic code", u"Color picker"},
    {PickWebButton, AccessRole::PushButton, u"Web code", u"Color picker"},
    {PickRgbButton, AccessRole::PushButton, u"rgb code", u"Color picker"},
    {PickField, AccessRole::Default, u"Picked Color", u"Color picker"},
    {PickSwatch, AccessRole::Graphic, u"Picked color swatch", u""},
    {Footer, AccessRole::Link, nullptr, u"Opens the manual"},
};

std::u16string RgbText(ColorValue c) {
    return FormatRgbCode(RedOf(c), GreenOf(c), BlueOf(c));
}

// Joins two parts with ", " and drops an empty side: ("Font color", "") gives "Font color", and
// ("", "x") gives "x".
std::u16string Joined(std::u16string a, const std::u16string& b) {
    if (a.empty()) return b;
    if (!b.empty()) a += u", " + b;
    return a;
}

// A converter's button shows the converted colour where its fill is not the
// look's own.
std::u16string ConvertedColor(int button) {
    // A negative fill, or the palette's own large-button background, counts as no converted colour
    // and gives an empty string.
    const ColorValue fill = tk::GetGadgetColor(button, NormalFill);
    return fill >= 0 && fill != Palette.LargeButtonBackColor ? RgbText(fill) : u"";
}

// The comparison's buttons show the chosen colours while they have them: a
// switch of the look takes them off again.
std::u16string ChosenColors(int button) {
    // The RGB fields' gadget data hold the chosen colours; the code treats a negative value as
    // nothing chosen.
    const auto back = static_cast<ColorValue>(tk::GetGadgetData(BackRgbField));
    const auto font = static_cast<ColorValue>(tk::GetGadgetData(FontRgbField));
    const ColorValue fill = tk::GetGadgetColor(button, NormalFill);
    const bool showsBack = back >= 0 && fill == back;
    // Only the font button can show the font colour, and only while its text colour equals it; it
    // then reads "<font> on <fill>".
    const bool showsFont =
        button == FontColorButton && font >= 0 && tk::GetGadgetColor(button, NormalText) == font;
    if (showsFont) return RgbText(font) + u" on " + RgbText(fill);
    // Otherwise the fill counts only while it equals the background colour. After the look
    // repaints the buttons neither check matches, and the description is just the place.
    return showsBack ? RgbText(back) : u"";
}

std::u16string Description(const ControlRow& row) {
    switch (row.gadget) {
        case BackColorButton:
        case FontColorButton:
            return Joined(row.place, ChosenColors(row.gadget));
        case WebConvertButton:
        case PbConvertButton:
            return Joined(row.place, ConvertedColor(row.gadget));
        case ComparePanel: {
            const auto back = static_cast<ColorValue>(tk::GetGadgetData(BackRgbField));
            const auto font = static_cast<ColorValue>(tk::GetGadgetData(FontRgbField));
            // With either colour unchosen the panel has no description; with both, the contrast
            // line of the pair.
            return back < 0 || font < 0 ? u"" : ContrastLine(back, font);
        }
        default:
            return row.place;
    }
}

// Resolves the name in this order: the row's own name, the footer text, the title bar's look
// switch, then the gadget's caption. In the light look (CurrentTheme 0) the title bar offers the
// dark look.
std::u16string Name(const ControlRow& row) {
    if (row.name) return row.name;
    if (row.gadget == Footer) return FooterText;
    if (row.gadget == TitleBar)
        return CurrentTheme == 0 ? u"Switch to the dark look" : u"Switch to the light look";
    return tk::GetGadgetText(row.gadget);
}

// The strip's gadget data is nonzero while folded, as OnCollapseToggle sets it, and the flag tells
// the reader whether the panel is collapsed or expanded.
tk::AccessInfo FoldStrip() {
    const bool folded = tk::GetGadgetData(CollapseToggle) != 0;
    return {AccessRole::PushButton,
            folded ? u"Unfold the comparison panel" : u"Fold the comparison panel", u"",
            folded ? tk::AccessCollapsed : tk::AccessExpanded};
}

}  // namespace

// The fold strip has no table row. A gadget found in neither place gets an empty AccessInfo, and
// every table row reports state 0.
tk::AccessInfo DescribeControl(int gadget) {
    if (gadget == CollapseToggle) return FoldStrip();
    for (const ControlRow& row : Controls)
        if (row.gadget == gadget) return {row.role, Name(row), Description(row), 0};
    return {};
}

void OnControlsChanged() {
    // The pointer passing over a control changes nothing a reader is told.
    const int type = tk::CurrentEvent().type;
    if (type == tk::MouseEnter || type == tk::MouseLeave || type == tk::MouseMove) return;
    tk::SetGadgetAccess(CollapseToggle, FoldStrip());
    for (const ControlRow& row : Controls)
        if (row.gadget != PickSwatch)  // the picker tells its own, at its pace
            tk::SetGadgetAccess(row.gadget, DescribeControl(row.gadget));
}

void BindControlDescriptions() {
    // Walks every gadget number up to LastGadgetNumber, skips numbers with no gadget, and leaves
    // out the magnifier image.
    for (int n = 1; n <= LastGadgetNumber; ++n)
        if (tk::IsGadget(n) && n != MagnifierImage) tk::BindGadgetEvent(n, OnControlsChanged);
}

void DescribeControls() {
    tk::SetWindowAccess(MainWindow, u"Tintwell v7", u"");
    tk::SetWindowAccess(MagnifierWindow, u"Magnifier", u"");
    // The swatch is described once here, because the handler below always passes over it.
    tk::SetGadgetAccess(PickSwatch, DescribeControl(PickSwatch));
    OnControlsChanged();
}
