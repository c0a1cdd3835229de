// The comparison panel as a person uses it: the background colour chosen in
// the colour dialog with the keyboard, then the "$" and "#" code buttons.
#include "tests/e2e/app_test.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <memory>

namespace {

using e2e::Clock;
using e2e::Point;
using namespace std::chrono_literals;

constexpr Point BackColorButton{1 + 33 + 173, 59 + 39 + 31};
constexpr Point BackButtonFill{1 + 33 + 4, 59 + 39 + 4};
constexpr Point FontButtonFill{1 + 33 + 4, 59 + 184 + 4};
constexpr Point BackHexField{1 + 233 + 70, 59 + 120 + 9};
constexpr Point BackRgbField{1 + 233 + 70, 59 + 149 + 9};
constexpr Point BackPbCode{1 + 119 + 21, 59 + 118 + 11};
constexpr Point BackWebCode{1 + 174 + 21, 59 + 118 + 11};

using ComparisonTest = e2e::AppTest;

// Chooses a colour in the open colour dialog through its "HTML:" field.
void AnswerColorDialog(xclient::Display* display, const std::string& webCode) {
    // Waits up to 5 s for the dialog by title; alt+h focuses the HTML field and ctrl+a selects its
    // text, so the typed code replaces it.
    const auto dialog = xclient::FindWindow(display, "Select Color", 5s, 0, true);
    ASSERT_TRUE(dialog) << "no colour dialog";
    ASSERT_TRUE(RunCommand("xdotool windowfocus --sync " + std::to_string(*dialog) +
                           " key alt+h key ctrl+a type --delay 20 '" + webCode + "'"));
    ASSERT_TRUE(RunCommand("xdotool key Return"));
}

TEST_F(ComparisonTest, ABackgroundChosenInTheDialogPreviewsAndGivesItsCodes) {
    Click(BackColorButton);
    const auto dialog = xclient::FindWindow(display.get(), "Select Color", 5s, 0, true);
    ASSERT_TRUE(dialog) << "no colour dialog";
    // Its "HTML:" field takes a web code; Return accepts.
    const std::string id = std::to_string(*dialog);
    ASSERT_TRUE(RunCommand("xdotool windowfocus --sync " + id + " key alt+h key ctrl+a"));
    Type("#123456");
    ASSERT_TRUE(RunCommand("xdotool key Return"));

    // The chosen background fills the font button as well as its own.
    EXPECT_EQ(ColorAt(BackButtonFill, 0x123456), 0x123456u);
    EXPECT_EQ(ColorAt(FontButtonFill, 0x123456), 0x123456u);
    // 0x12, 0x34 and 0x56 are 18, 52 and 86.
    EXPECT_EQ(CopyField(BackRgbField), "rgb(18,52,86)");
    EXPECT_EQ(CopyField(BackHexField), "#123456");
    // The "$" code gives the same bytes in reverse order, blue first.
    Click(BackPbCode);
    EXPECT_EQ(CopyField(BackHexField), "$563412");
    Click(BackWebCode);
    EXPECT_EQ(CopyField(BackHexField), "#123456");
}

// The contrast line under the font colour's rows, inside the panel's frame.
constexpr xclient::Rect ContrastStrip{1 + 16, 59 + 316, 382, 20};
constexpr Point FontColorButton{1 + 33 + 173, 59 + 184 + 31};
constexpr QRgb PanelBack = 0xF5F4F5, PanelText = 0x151515;  // the light look

// The strip as it should look with the line, drawn here with the tool's
// label font (Arial 8 at 96 dpi) on the same X server.
QImage ExpectedStrip(const QString& line) {
    // QFont and QPainter need a QGuiApplication; it is made on the first call and kept, so argc
    // and argv are static to outlive it.
    static int argc = 1;
    static char name[] = "e2e";
    static char* argv[] = {name, nullptr};
    static const auto app = std::make_unique<QGuiApplication>(argc, argv);
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo"});
    QFont font("Arial");
    // 8 pt at 96 dpi is 8 × 96 / 72 ≈ 10.7, rounded to 11 pixels.
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::PreferQuality);
    QImage strip(ContrastStrip.width, ContrastStrip.height, QImage::Format_RGB32);
    strip.fill(PanelBack);
    QPainter painter(&strip);
    painter.setFont(font);
    painter.setPen(QColor(PanelText));
    // Relative to the strip, x is 33 − 16 = 17 and the baseline 319 − 316 = 3 plus the ascent,
    // since drawText takes a baseline point.
    painter.drawText(33 - 16, 319 - 316 + QFontMetrics(font).ascent(), line);
    return strip;
}

TEST_F(ComparisonTest, TheContrastLineShowsOnceBothColoursAreChosen) {
    const xclient::Rect strip{origin.x + ContrastStrip.x, origin.y + ContrastStrip.y,
                              ContrastStrip.width, ContrastStrip.height};
    // Polls for up to 3 s because the tool repaints on its own time; the grab is converted to
    // RGB32 to compare with the expected image.
    const auto stripBecomes = [&](const QImage& expected) {
        QImage seen;
        for (const auto deadline = Clock::now() + 3s; Clock::now() < deadline;) {
            seen = xclient::Grab(display.get(), strip).convertToFormat(QImage::Format_RGB32);
            if (seen == expected) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    };
    QImage blank(ContrastStrip.width, ContrastStrip.height, QImage::Format_RGB32);
    blank.fill(PanelBack);
    EXPECT_TRUE(stripBecomes(blank));

    Click(BackColorButton);
    AnswerColorDialog(display.get(), "#FFFFFF");
    // Confirming the background first makes the blank check mean the colour arrived yet no line
    // was drawn.
    ASSERT_EQ(ColorAt(BackButtonFill, 0xFFFFFF), 0xFFFFFFu);
    EXPECT_TRUE(stripBecomes(blank)) << "a line before the font colour exists";

    Click(FontColorButton);
    const auto fonts = xclient::FindWindow(display.get(), "Select Font", 5s, 0, true);
    ASSERT_TRUE(fonts) << "no font dialog";
    // This button opens a font dialog first; Return accepts it and the colour dialog follows.
    ASSERT_TRUE(RunCommand("xdotool windowfocus --sync " + std::to_string(*fonts) + " key Return"));
    AnswerColorDialog(display.get(), "#777777");
    // #777777 on white is 4.47:1, under the 4.5:1 normal text needs for AA but over large text's
    // 3:1.
    EXPECT_TRUE(stripBecomes(ExpectedStrip("Contrast 4.47:1 - large text AA only")));

    Click(BackColorButton);
    AnswerColorDialog(display.get(), "#000000");
    // On black the same grey is 4.68:1, passing 4.5:1 for normal-text AA and large-text AAA.
    EXPECT_TRUE(stripBecomes(ExpectedStrip("Contrast 4.68:1 - text AA, large text AAA")));
}

}  // namespace
