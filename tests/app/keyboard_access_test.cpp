// The keyboard's way through the window and what assistive technology is
// told: the Tab ring, Space and Return on the canvases, the focus rings, and
// the descriptions that follow what the window shows.
#include <QApplication>
#include <QKeyEvent>

#include <vector>

#include "app/accessible_controls.h"
#include "color/code_forms.h"
#include "color/color_value.h"
#include "color/contrast.h"
#include "tests/app/main_window_fixture.h"
#include "theme/apply_theme.h"

namespace {

class KeyboardAccessTest : public MainWindowFixture {
  protected:
    static void Key(int gadget, int qtKey) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(Widget(tk::GadgetHandle(gadget)), &press);
    }
    static void Focus(int gadget) {
        tk::SetActiveGadget(gadget);
        ASSERT_EQ(tk::FocusedGadget(), gadget);
    }
};

int GadgetOf(QWidget* w) {
    const tk::Gadget* g = tk::FindGadgetByHandle(reinterpret_cast<tk::NativeHandle>(w));
    return g ? g->number : 0;
}

TEST_F(KeyboardAccessTest, TabGoesRoundEveryControlInReadingOrder) {
    const std::vector<int> ring = {
        BackHexField,    BackRgbField,    FontColorButton,  FontPbCodeButton, FontWebCodeButton,
        FontHexField,    FontRgbField,    AlwaysOnTopCheck, WebConvertButton, WebInputField,
        PbConvertButton, PbInputField,    PickerCheck,      PickPbButton,     PickWebButton,
        PickRgbButton,   PickField,       Footer,           TitleBar,         CloseButton,
        CollapseToggle,  BackColorButton, BackPbCodeButton, BackWebCodeButton};
    EXPECT_EQ(tk::FocusedGadget(), BackHexField) << "the window opens with the focus elsewhere";
    std::vector<int> seen;
    QWidget* w = Widget(tk::GadgetHandle(BackHexField));
    do {
        if (w->focusPolicy() & Qt::TabFocus) seen.push_back(GadgetOf(w));
        w = w->nextInFocusChain();
    } while (w != Widget(tk::GadgetHandle(BackHexField)));
    EXPECT_EQ(seen, ring);
    // The panels, the swatch and the labels take no focus.
    for (int gadget : {ComparePanel, PickSwatch, PickerLabel, AlwaysOnTopLabel})
        EXPECT_FALSE(Widget(tk::GadgetHandle(gadget))->focusPolicy() & Qt::TabFocus) << gadget;
}

// Space and Return press a focused canvas as a left click does; where the
// click sends the focus away to the focus sink, the keyboard keeps it.
TEST_F(KeyboardAccessTest, SpaceAndReturnPressAndKeepTheFocus) {
    tk::SetGadgetText(WebInputField, u"#1A2B3C");
    Focus(WebConvertButton);
    Key(WebConvertButton, Qt::Key_Space);
    EXPECT_EQ(tk::GetGadgetText(WebInputField), u"rgba(26,43,60,1.0)");
    EXPECT_EQ(tk::GetGadgetColor(WebConvertButton, NormalFill), MakeColor(26, 43, 60));
    EXPECT_EQ(tk::FocusedGadget(), WebConvertButton);
    EXPECT_EQ(FindButton(WebConvertButton)->pressed, 0);
    Key(WebConvertButton, Qt::Key_Return);  // and back
    EXPECT_EQ(tk::GetGadgetText(WebInputField), u"#1A2B3C");

    tk::SetGadgetText(PbInputField, u"$3C2B1A");
    Focus(PbConvertButton);
    Key(PbConvertButton, Qt::Key_Enter);
    EXPECT_EQ(tk::GetGadgetText(PbInputField), u"rgb( 26, 43, 60)");
    EXPECT_EQ(tk::FocusedGadget(), PbConvertButton);

    Focus(CollapseToggle);
    Key(CollapseToggle, Qt::Key_Return);
    EXPECT_EQ(tk::GetGadgetData(CollapseToggle), 1);
    EXPECT_EQ(tk::FocusedGadget(), CollapseToggle);
    Key(CollapseToggle, Qt::Key_Space);
    EXPECT_EQ(tk::GetGadgetData(CollapseToggle), 0);

    // The title bar's left click drags, so its keys switch the look, as its
    // right click does, and say what they do next.
    Focus(TitleBar);
    EXPECT_EQ(tk::GadgetAccess(TitleBar).name, u"Switch to the dark look");
    Key(TitleBar, Qt::Key_Space);
    EXPECT_EQ(CurrentTheme, 1);
    EXPECT_EQ(tk::FocusedGadget(), TitleBar);
    EXPECT_EQ(tk::GadgetAccess(TitleBar).name, u"Switch to the light look");
    Key(TitleBar, Qt::Key_Return);
    EXPECT_EQ(CurrentTheme, 0);

    // A button disabled while its dialog is open keeps the focus too, and
    // then says the chosen colour.
    tk::ScopedServices services;
    tk::SystemServices().chooseColor = [](tk::NativeHandle, tk::Color, tk::CustomColorSet&) {
        return tk::Color(MakeColor(26, 43, 60));
    };
    Focus(BackColorButton);
    Key(BackColorButton, Qt::Key_Space);
    EXPECT_EQ(tk::GetGadgetText(BackRgbField), u"rgb(26,43,60)");
    EXPECT_EQ(tk::FocusedGadget(), BackColorButton);
    EXPECT_EQ(tk::GadgetAccess(BackColorButton).name, u"Preview");
    EXPECT_EQ(tk::GadgetAccess(BackColorButton).description, u"Background color, rgb(26,43,60)");
    // Even a colour that is the look's own.
    tk::SystemServices().chooseColor = [](tk::NativeHandle, tk::Color, tk::CustomColorSet&) {
        return tk::Color(Palette.LargeButtonBackColor);
    };
    Key(BackColorButton, Qt::Key_Return);
    const ColorValue own = Palette.LargeButtonBackColor;
    EXPECT_EQ(tk::GadgetAccess(BackColorButton).description,
              u"Background color, " + FormatRgbCode(RedOf(own), GreenOf(own), BlueOf(own)));

    // Other keys and repeats press nothing.
    Focus(CollapseToggle);
    Key(CollapseToggle, Qt::Key_A);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(Widget(tk::GadgetHandle(CollapseToggle)), &repeat);
    EXPECT_EQ(tk::GetGadgetData(CollapseToggle), 0);
}

// A ring in the look's colours while the keyboard focus is there; every
// pixel as it was once it has gone.
TEST_F(KeyboardAccessTest, AFocusRingShowsOnlyWhileFocused) {
    struct Case {
        int gadget;
        ColorValue ThemePalette::*ring;
    };
    const Case cases[] = {
        {WebConvertButton, &ThemePalette::LargeButtonTextColor},
        {PickRgbButton, &ThemePalette::SmallButtonTextColor},
        {CloseButton, &ThemePalette::CloseGlyphColor},
        {CollapseToggle, &ThemePalette::LargeButtonTextColor},
        {Footer, &ThemePalette::FooterTextColor},
        {TitleBar, &ThemePalette::TitleTextColor},
    };
    for (int theme : {0, 1}) {
        ApplyTheme(theme);
        tk::detail::DispatchPostedEvents();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "gadget " << c.gadget << ", theme " << theme);
            const tk::Surface before = *tk::FindGadget(c.gadget)->surface;
            Focus(c.gadget);
            EXPECT_EQ(Pixel(c.gadget, 3, 3), Palette.*c.ring);
            EXPECT_EQ(Pixel(c.gadget, tk::GadgetWidth(c.gadget) - 4, 5), Palette.*c.ring);
            Focus(BackHexField);
            EXPECT_TRUE(tk::FindGadget(c.gadget)->surface->pixels == before.pixels);
        }
    }
}

TEST_F(KeyboardAccessTest, DescriptionsFollowWhatTheWindowShows) {
    EXPECT_EQ(DescribeControl(WebConvertButton).description, u"Web color converter");
    EXPECT_EQ(DescribeControl(ComparePanel).description, u"");
    EXPECT_EQ(DescribeControl(BackColorButton).name, u"Select Background Color");

    tk::SetGadgetText(WebInputField, u"#1A2B3C");
    Focus(WebConvertButton);
    Key(WebConvertButton, Qt::Key_Space);
    EXPECT_EQ(tk::GadgetAccess(WebConvertButton).description,
              u"Web color converter, rgb(26,43,60)");
    // A switch of the look takes the colour off the button, and off its description.
    ApplyTheme(1);
    tk::SetActiveGadget(BackHexField);
    EXPECT_EQ(tk::GadgetAccess(WebConvertButton).description, u"Web color converter");

    Focus(CollapseToggle);
    Key(CollapseToggle, Qt::Key_Return);
    const tk::AccessInfo folded = tk::GadgetAccess(CollapseToggle);
    EXPECT_EQ(folded.role, tk::AccessRole::PushButton);
    EXPECT_EQ(folded.name, u"Unfold the comparison panel");
    EXPECT_EQ(folded.states, unsigned(tk::AccessCollapsed));
    Key(CollapseToggle, Qt::Key_Return);
    EXPECT_EQ(tk::GadgetAccess(CollapseToggle).states, unsigned(tk::AccessExpanded));

    tk::SetGadgetData(BackRgbField, MakeColor(255, 255, 255));
    tk::SetGadgetData(FontRgbField, MakeColor(0, 0, 0));
    EXPECT_EQ(DescribeControl(ComparePanel).description, ContrastLine(MakeColor(255, 255, 255), 0));
    // The native widgets carry theirs for the platform to read.
    EXPECT_EQ(Widget(tk::GadgetHandle(PickerCheck))->accessibleName(), "Color Picker");
    EXPECT_EQ(Widget(tk::GadgetHandle(WebInputField))->accessibleName(),
              "Paste Hex, RGB, RGBa Color");
}

}  // namespace
