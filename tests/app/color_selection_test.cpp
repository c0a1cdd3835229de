// Background, font and font colour through the dialogs: faked through their
// seams where the test must see inside, and the real Qt dialogs driven by a
// timer as a user would.
#include <QColorDialog>
#include <QFontDialog>
#include <QTimer>

#include <deque>
#include <vector>

#include "compare/color_selection.h"
#include "tests/app/main_window_fixture.h"

namespace {

using tk::core::PointerAction;

// Each test gets a freshly built main window from the fixture, and the dialogs are replaced
// through the SystemServices seams. The fakes record what they see into the fields below, so each
// test can check the state the window was in while a dialog was open.
class ColorSelectionTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Random bytes come from the draws queue in the order the test pushed them, and 0 once it
        // is empty. This makes the custom colours handed to the colour dialog predictable.
        tk::SystemServices().randomByte = [this] {
            const int v = draws.empty() ? 0 : draws.front();
            if (!draws.empty()) draws.pop_front();
            return v;
        };
    }
    // A completed click on a large button: the dialogs open inside it.
    static void Click(int button) {
        // A move, a press carrying the left-button bit, and a release with no buttons, all at (20,
        // 20).
        Pointer(button, PointerAction::Move, 20, 20);
        Pointer(button, PointerAction::LeftDown, 20, 20, tk::LeftButtonBit);
        Pointer(button, PointerAction::LeftUp, 20, 20);
    }
    // Fakes the colour dialog; it sees the state while it is open.
    void AnswerColors(std::vector<ColorValue> answers) {
        // Each opening of the colour dialog takes the next answer from the queue, in order. An
        // answer of -1 is read as a cancel, as the cancelling test shows.
        colorAnswers.assign(answers.begin(), answers.end());
        tk::SystemServices().chooseColor = [this](tk::NativeHandle owner, tk::Color initial,
                                                  tk::CustomColorSet& custom) {
            // The snapshot is taken inside the dialog call, while the window is waiting for the
            // answer. It holds the owner handle, the initial colour, a copy of the custom set,
            // both buttons' disabled flags, and the anchor window's screen position.
            seen.push_back({owner,
                            initial,
                            custom,
                            tk::IsGadgetDisabled(BackColorButton),
                            tk::IsGadgetDisabled(FontColorButton),
                            {tk::WindowX(DialogAnchorWindow), tk::WindowY(DialogAnchorWindow)}});
            const ColorValue answer = colorAnswers.front();
            colorAnswers.pop_front();
            return answer;
        };
    }
    // The answer is captured by value, and std::nullopt stands for a cancelled font dialog.
    void AnswerFont(std::optional<tk::FontChoice> answer) {
        tk::SystemServices().chooseFont = [this, answer](tk::NativeHandle owner,
                                                         const std::u16string& face, int points) {
            fontOwner = owner;
            // Reset first, so an owner handle that matches no listed window reads as not visible
            // and keeps the old position.
            fontOwnerVisible = false;
            for (int n : tk::WindowNumbers())
                if (tk::WindowHandle(n) == owner) {
                    fontOwnerVisible = tk::IsWindowVisible(n);
                    fontOwnerAt = {tk::WindowX(n), tk::WindowY(n)};
                }
            fontAsked = {face, points};
            return answer;
        };
    }

    // One colour-dialog call as the fake saw it.
    struct Seen {
        tk::NativeHandle owner;
        tk::Color initial;
        tk::CustomColorSet custom;
        bool backDisabled, fontDisabled;
        tk::Point anchor;
    };
    tk::ScopedServices services;
    // Bytes for randomByte, consumed front first; three are used per colour.
    std::deque<int> draws;
    std::deque<ColorValue> colorAnswers;
    std::vector<Seen> seen;
    // What the font fake last saw: its owner window, whether that window was visible and where it
    // stood, and the face and size it was asked to start from.
    tk::NativeHandle fontOwner = 0;
    bool fontOwnerVisible = false;
    tk::Point fontOwnerAt;
    std::pair<std::u16string, int> fontAsked;
};

// 17 colours of three draws each (16 custom colours plus the initial one) need 51 draws, here the
// values 0 to 50. Entry 0 takes 0, 1, 2 as blue, green and red, giving MakeColor(2, 1, 0). Entry
// 15 takes 45 to 47, and the initial colour takes 48 to 50.
TEST_F(ColorSelectionTest, ABackgroundColourShowsOnBothButtonsInTheFieldsAndTheData) {
    for (int i = 0; i < 17 * 3; ++i)
        draws.push_back(i);
    AnswerColors({MakeColor(255, 255, 255)});
    Click(BackColorButton);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].backDisabled);
    EXPECT_FALSE(seen[0].fontDisabled);
    EXPECT_EQ(seen[0].owner, tk::WindowHandle(DialogAnchorWindow));
    // Draws come blue, green, red for each colour: entry 0 first, then the initial one.
    EXPECT_EQ(seen[0].custom[0], MakeColor(2, 1, 0));
    EXPECT_EQ(seen[0].custom[15], MakeColor(47, 46, 45));
    EXPECT_EQ(seen[0].initial, MakeColor(50, 49, 48));
    const tk::Point button = tk::GadgetScreenPosition(BackColorButton);
    // The button sits at x 33 in the panel, so the anchor lies 55 pixels left of that. Its y is
    // the button's top plus the button's height of 62, which puts it just under the button.
    EXPECT_EQ(seen[0].anchor.x, tk::WindowX(MainWindow) + 33 - 55);
    EXPECT_EQ(seen[0].anchor.y, button.y + 62);
    // The panel is at y 59 in the window, and the button at y 39 inside the panel.
    EXPECT_EQ(button.y, tk::WindowY(MainWindow) + 59 + 39);

    EXPECT_FALSE(tk::IsGadgetDisabled(BackColorButton));
    EXPECT_EQ(tk::GetGadgetText(BackRgbField), u"rgb(255,255,255)");
    EXPECT_EQ(tk::GetGadgetText(BackHexField), u"#FFFFFF");
    // 16777215 is 0xFFFFFF, the white that was chosen, kept as the field's data.
    EXPECT_EQ(tk::GetGadgetData(BackRgbField), 16777215);
    EXPECT_EQ(tk::GetGadgetText(BackColorButton), u"Preview");
    // The chosen colour paints both large buttons, including their hover and pressed fills and
    // borders. It is not limited to the button that was clicked.
    for (int b : {BackColorButton, FontColorButton}) {
        EXPECT_EQ(Pixel(b, 3, 3), 0xFFFFFF) << b;
        EXPECT_EQ(Pixel(b, 0, 0), 0xFFFFFF) << b;
        for (int slot : {HoverFill, PressedFill, HoverBorder, PressedBorder})
            EXPECT_EQ(tk::GetGadgetColor(b, slot), 0xFFFFFF) << b << " " << slot;
    }
}

// The -1 answer is a cancel. The data stays at -1, the field stays empty and the caption keeps its
// prompt, but the button is enabled again.
TEST_F(ColorSelectionTest, CancellingChangesNothingButEnablesTheButtonAgain) {
    AnswerColors({-1});
    Click(BackColorButton);
    EXPECT_TRUE(seen.at(0).backDisabled);
    EXPECT_FALSE(tk::IsGadgetDisabled(BackColorButton));
    EXPECT_EQ(tk::GetGadgetData(BackRgbField), -1);
    EXPECT_EQ(tk::GetGadgetText(BackRgbField), u"");
    EXPECT_EQ(tk::GetGadgetText(BackColorButton), u"Select Background Color");

    // A cancelled font dialog ends the sequence before any colour dialog, which is why seen keeps
    // its single entry.
    AnswerFont(std::nullopt);
    Click(FontColorButton);
    EXPECT_EQ(seen.size(), 1u);  // no colour dialog follows a cancelled font dialog
    EXPECT_FALSE(tk::IsGadgetDisabled(FontColorButton));
    EXPECT_FALSE(tk::IsFont(PreviewFont));
    EXPECT_EQ(tk::GetGadgetText(FontColorButton), u"Select a regular Font Color");
}

// The size 105 stands for 10.5 points, and the weight is 600.
TEST_F(ColorSelectionTest, TheFontBecomesCaptionAndFontAndTheColourItsText) {
    AnswerFont(tk::FontChoice{u"DejaVu Serif", 105, 600, true, false, true});
    AnswerColors({MakeColor(18, 52, 86)});
    Click(FontColorButton);

    EXPECT_TRUE(fontOwnerVisible);  // a window of its own, shown above the button
    // The font dialog's owner is a visible window placed 63 pixels left of the button's x of 33
    // and 37 pixels above the button.
    EXPECT_EQ(fontOwnerAt.x, tk::WindowX(MainWindow) + 33 - 63);
    EXPECT_EQ(fontOwnerAt.y, tk::GadgetScreenPosition(FontColorButton).y - 37);
    EXPECT_EQ(fontAsked, (std::pair<std::u16string, int>{u"Arial", 14}));
    // The window count is back to three, so the font dialog's owner window has closed again.
    EXPECT_EQ(tk::WindowNumbers().size(), 3u);  // and gone again

    ASSERT_EQ(seen.size(), 1u);
    // The colour dialog for the font starts from black.
    EXPECT_EQ(seen[0].initial, 0);  // black for the font
    EXPECT_TRUE(seen[0].fontDisabled);
    EXPECT_EQ(seen[0].anchor.y, tk::GadgetScreenPosition(FontColorButton).y + 62);

    EXPECT_EQ(tk::GetGadgetText(FontColorButton), u"DejaVu Serif");
    EXPECT_EQ(tk::GetGadgetFont(FontColorButton), tk::FontID(PreviewFont));
    // The PreviewFont handle is read as a QFont pointer. The 10.5 points become 10, and weight 600
    // does not count as bold.
    const QFont& font = *reinterpret_cast<const QFont*>(tk::FontID(PreviewFont));
    EXPECT_EQ(font.pixelSize(), tk::PixelHeightForPoints(10, 96));  // 10.5 points cut to 10
    EXPECT_FALSE(font.bold());                                      // 600 is not bold
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.strikeOut());
    for (int slot : {NormalText, HoverText, PressedText})
        EXPECT_EQ(tk::GetGadgetColor(FontColorButton, slot), MakeColor(18, 52, 86));
    EXPECT_EQ(tk::GetGadgetText(FontRgbField), u"rgb(18,52,86)");
    EXPECT_EQ(tk::GetGadgetText(FontHexField), u"#123456");
    EXPECT_EQ(tk::GetGadgetData(FontRgbField), MakeColor(18, 52, 86));
}

// Bold is only true for weight 700, so 900 and 400 stay regular. Each pass cancels the colour,
// which keeps FontRgbField's data at -1 while the new face still becomes the caption.
TEST_F(ColorSelectionTest, OnlyWeight700IsBoldAndACancelledColourKeepsTheNewFace) {
    const std::pair<int, bool> weights[] = {{700, true}, {900, false}, {400, false}};
    for (const auto& [weight, bold] : weights) {
        AnswerFont(tk::FontChoice{u"Liberation Sans", 140, weight});
        AnswerColors({-1});
        Click(FontColorButton);
        EXPECT_EQ(reinterpret_cast<const QFont*>(tk::FontID(PreviewFont))->bold(), bold) << weight;
        EXPECT_EQ(tk::GetGadgetText(FontColorButton), u"Liberation Sans");
        EXPECT_EQ(tk::GetGadgetData(FontRgbField), -1);
    }
}

// The first dialog consumes draws 0 to 50. The second dialog's entry 0 therefore takes 51, 52, 53
// as blue, green, red, which gives MakeColor(53, 52, 51).
TEST_F(ColorSelectionTest, EveryColourDialogGetsSixteenNewCustomColours) {
    for (int i = 0; i < 200; ++i)
        draws.push_back(i % 256);
    AnswerColors({-1, -1});
    Click(BackColorButton);
    Click(BackColorButton);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].custom, seen[1].custom);
    EXPECT_EQ(seen[1].custom[0], MakeColor(53, 52, 51));  // after the first 17 colours
}

// A right press on the title bar switches the look. The buttons take the look's own colours again,
// while the captions, the preview font, the fields' data and their text all stay.
TEST_F(ColorSelectionTest, AThemeToggleResetsTheButtonColoursButKeepsCaptionsFontAndData) {
    AnswerColors({MakeColor(255, 255, 255), MakeColor(18, 52, 86)});
    AnswerFont(tk::FontChoice{u"Liberation Sans", 120, 400});
    Click(BackColorButton);
    Click(FontColorButton);
    Pointer(TitleBar, PointerAction::RightDown, 50, 10, tk::RightButtonBit);
    EXPECT_EQ(Pixel(BackColorButton, 3, 3), Palette.LargeButtonBackColor);
    EXPECT_EQ(tk::GetGadgetColor(FontColorButton, NormalText), Palette.LargeButtonTextColor);
    EXPECT_EQ(tk::GetGadgetText(BackColorButton), u"Preview");
    EXPECT_EQ(tk::GetGadgetText(FontColorButton), u"Liberation Sans");
    EXPECT_EQ(tk::GetGadgetFont(FontColorButton), tk::FontID(PreviewFont));
    EXPECT_EQ(tk::GetGadgetData(BackRgbField), 16777215);
    EXPECT_EQ(tk::GetGadgetData(FontRgbField), MakeColor(18, 52, 86));
    EXPECT_EQ(tk::GetGadgetText(BackHexField), u"#FFFFFF");
}

// The real dialogs, answered the moment they are up.
template <typename Dialog, typename Answer>
void WhenOpen(Answer answer) {
    // A zero-delay single shot runs once the modal dialog's own event loop is spinning. At that
    // point the dialog is QApplication's active modal widget.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

// 51 draws of 200 make every custom colour (200, 200, 200). Custom colour 3, changed inside the
// dialog, must show up in CustomColors after the dialog closes. The rejected second dialog then
// leaves the earlier white in place.
TEST_F(ColorSelectionTest, TheRealColourDialogAnswersAndReturnsItsCustomColours) {
    for (int i = 0; i < 51; ++i)
        draws.push_back(200);
    WhenOpen<QColorDialog>([](QColorDialog* d) {
        EXPECT_EQ(QColorDialog::customColor(0), QColor(200, 200, 200));
        QColorDialog::setCustomColor(3, QColor(1, 2, 3));
        d->setCurrentColor(QColor(255, 255, 255));
        d->accept();
    });
    Click(BackColorButton);
    EXPECT_EQ(tk::GetGadgetText(BackHexField), u"#FFFFFF");
    EXPECT_EQ(CustomColors[3], MakeColor(1, 2, 3));  // read back after it closed

    WhenOpen<QColorDialog>([](QColorDialog* d) { d->reject(); });
    Click(BackColorButton);
    EXPECT_EQ(tk::GetGadgetData(BackRgbField), 16777215);
    EXPECT_FALSE(tk::IsGadgetDisabled(BackColorButton));
}

// The font dialog is asked for Arial 14 and shows it as Liberation Sans. The colour dialog's
// answer is queued before the accept, so the colour dialog that follows the accepted font is
// rejected as soon as it appears.
TEST_F(ColorSelectionTest, TheRealFontDialogStartsAtArial14AndReportsTheChoice) {
    WhenOpen<QFontDialog>([](QFontDialog* d) {
        EXPECT_EQ(d->currentFont().pointSize(), 14);
        EXPECT_EQ(d->currentFont().family(), "Liberation Sans");
        QFont f("Liberation Serif");
        f.setPointSize(12);  // the dialog offers whole sizes
        f.setWeight(QFont::Bold);
        f.setUnderline(true);
        d->setCurrentFont(f);
        WhenOpen<QColorDialog>([](QColorDialog* c) { c->reject(); });
        d->accept();
    });
    Click(FontColorButton);
    EXPECT_EQ(tk::GetGadgetText(FontColorButton), u"Liberation Serif");
    const QFont& font = *reinterpret_cast<const QFont*>(tk::FontID(PreviewFont));
    EXPECT_EQ(font.pixelSize(), tk::PixelHeightForPoints(12, 96));
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(tk::IsGadgetDisabled(FontColorButton));
}

// A code button writes from the colour kept in the RGB field's data, not from the text in the
// fields. With no colour chosen yet, the press leaves the typed text alone. For (18, 52, 86), the
// # form is #123456 and the $ form puts the bytes in reverse order, $563412.
TEST_F(ColorSelectionTest, CodeButtonsWriteTheChosenColoursCodesOnThePress) {
    tk::SetGadgetText(BackHexField, u"typed");
    Pointer(BackWebCodeButton, PointerAction::LeftDown, 5, 5, tk::LeftButtonBit);
    EXPECT_EQ(tk::GetGadgetText(BackHexField), u"typed");  // nothing chosen yet

    AnswerColors({MakeColor(18, 52, 86), MakeColor(0, 0, 0)});
    Click(BackColorButton);
    tk::SetGadgetText(BackHexField, u"typed again");
    tk::SetGadgetText(BackRgbField, u"rgb(1,1,1)");  // has no influence
    struct Case {
        int button, field;
        const char16_t* code;
    };
    const Case cases[] = {{BackWebCodeButton, BackHexField, u"#123456"},
                          {BackPbCodeButton, BackHexField, u"$563412"}};
    for (const Case& c : cases) {
        Pointer(c.button, PointerAction::LeftDown, 5, 5, tk::LeftButtonBit);
        EXPECT_EQ(tk::GetGadgetText(c.field), c.code);
    }
    // The second colour answer, black, goes to the font, so its $ code is $000000.
    AnswerFont(tk::FontChoice{u"Liberation Sans", 120, 400});
    Click(FontColorButton);
    Pointer(FontPbCodeButton, PointerAction::LeftDown, 5, 5, tk::LeftButtonBit);
    EXPECT_EQ(tk::GetGadgetText(FontHexField), u"$000000");
    tk::SetGadgetText(FontHexField, u"");
    Pointer(FontWebCodeButton, PointerAction::LeftUp, 5, 5);  // a release writes nothing
    EXPECT_EQ(tk::GetGadgetText(FontHexField), u"");
}

}  // namespace

// The strip under the font colour's rows, as the panel shows it, against the
// expected line drawn in the same font on the panel's background.
class ContrastLineTest : public ColorSelectionTest {
  protected:
    // The strip's rectangle in ComparePanel's coordinates.
    static constexpr int StripX = 16, StripY = 316, StripW = 382, StripH = 20;
    // Whether the strip shows exactly this line (nothing for the empty text).
    static bool StripShows(const std::u16string& line) {
        // The expected image has the panel's size, 414 by 345. It is filled with the panel's
        // background and, for a non-empty line, gets the text at (33, 319) in LabelFont. Each
        // Drawing is closed by its scope before the next one opens on the same image.
        const int expected = static_cast<int>(tk::NewImage(tk::AnyNumber, 414, 345));
        {
            tk::Drawing d = tk::Drawing::OnImage(expected);
            d.Fill(0, 0, 414, 345, Palette.PanelBackColor);
            d.SetFont(tk::FontID(LabelFont));
            if (!line.empty())
                d.Text(33, 319, line, Palette.PanelTextColor, Palette.PanelBackColor);
        }
        bool same = true;
        {
            tk::Drawing want = tk::Drawing::OnImage(expected);
            for (int y = StripY; y < StripY + StripH; ++y)
                for (int x = StripX; x < StripX + StripW; ++x)
                    same = same && Pixel(ComparePanel, x, y) == want.PixelAt(x, y);
        }
        tk::FreeImage(expected);
        return same;
    }
};

// The answers are used in order: white for the background, grey 0x77 for the font, black for the
// background, a cancelled font colour, then 0x33 for the background. The line appears only once
// both colours are set, and a cancelled colour keeps the last line.
TEST_F(ContrastLineTest, ShowsOnceBothColoursExistAndFollowsEveryChoiceAndTheTheme) {
    EXPECT_TRUE(StripShows(u""));
    AnswerColors({MakeColor(255, 255, 255), MakeColor(0x77, 0x77, 0x77), MakeColor(0, 0, 0), -1,
                  MakeColor(0x33, 0x33, 0x33)});
    AnswerFont(tk::FontChoice{u"Liberation Sans", 120, 400});
    Click(BackColorButton);  // white: no font colour yet
    EXPECT_TRUE(StripShows(u""));
    Click(FontColorButton);
    EXPECT_TRUE(StripShows(u"Contrast 4.47:1 - large text AA only"));
    Click(BackColorButton);  // black under the grey
    EXPECT_TRUE(StripShows(u"Contrast 4.68:1 - text AA, large text AAA"));
    Click(FontColorButton);  // cancelled: the line stays
    EXPECT_TRUE(StripShows(u"Contrast 4.68:1 - text AA, large text AAA"));
    Click(BackColorButton);
    EXPECT_TRUE(StripShows(u"Contrast 2.82:1 - fails"));

    // The expected strip is drawn from the current Palette, so after the switch it is checked in
    // the dark look's colours.
    Pointer(TitleBar, PointerAction::RightDown, 50, 10, tk::RightButtonBit);
    ASSERT_EQ(CurrentTheme, 1);
    EXPECT_TRUE(StripShows(u"Contrast 2.82:1 - fails"));  // in the dark look's colours
}
