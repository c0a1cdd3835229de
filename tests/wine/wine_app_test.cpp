// The cross-built executable under Wine, driven from the X side as a user
// would: it must open centred in the light look, convert a typed code, save
// the look on a right click, pick through the mouse hook and end on the close
// button with exit code 0; started with an option it answers in a message box
// instead of opening its window. Run by tests/wine/run.sh, which makes the prefix
// and the display and says which executable and loader to use.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "tools/xclient.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* MainTitle = "Tintwell v7";

struct Point {
    int x, y;
};

// Window points, as in the end-to-end tests of the Linux build.
constexpr Point TitleFill{250, 20};
constexpr Point CloseGlyph{354 + 21, 1 + 29};
constexpr Point StripBack{21, 50};
constexpr Point WebField{1 + 234 + 70, 404 + 46 + 9};
constexpr Point WebButton{1 + 33 + 92, 404 + 44 + 21};
constexpr Point WebButtonFill{1 + 33 + 4, 404 + 44 + 4};
constexpr Point PickerCheck{1 + 33 + 10, 640 - 1 + 9};
constexpr Point SwatchInside{1 + 33 + 5, 640 + 28 + 5};
constexpr Point PickField{1 + 234 + 70, 640 + 62 + 9};
constexpr Point PanelFill{6, 64};
constexpr Point BackColorButton{207, 128};
constexpr Point BackHexField{305, 187};
constexpr Point FontColorButton{207, 59 + 184 + 31};
constexpr Point PbField{1 + 234 + 70, 524 + 39 + 9};
constexpr Point PbButton{1 + 33 + 92, 524 + 37 + 21};
constexpr Point PbButtonFill{1 + 33 + 4, 524 + 37 + 4};

struct Probe {
    const char* what;
    Point at;
    QRgb light, dark;
};

constexpr Probe Probes[] = {
    {"window border", {0, 0}, 0x7D7D7D, 0x000000},
    {"title bar fill", TitleFill, 0xFFFFFF, 0x2B333B},
    {"close button glyph", CloseGlyph, 0x5B5B5B, 0xE6E6E6},
    {"collapse strip background", StripBack, 0xE5E4E5, 0x2E2821},
    {"collapse strip top row, over the title bar's last", {3, 40}, 0x7D7D7D, 0x000000},
    {"comparison panel fill", PanelFill, 0xF5F4F5, 0x1F1F1F},
    {"picker panel fill", {6, 700}, 0xF5F4F5, 0x1F1F1F},
    {"web convert button fill", WebButtonFill, 0xE3E3E3, 0x7F7F7F},
    {"footer left end", {1, 780}, 0xB3B3B3, 0x2B333B},
};

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Hex(QRgb rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFFu);
    return text;
}

using xclient::RunCommand;

class WineAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string loader = Env("TINTWELL_WINE"), exe = Env("TINTWELL_WINE_EXE");
        ASSERT_FALSE(loader.empty() || exe.empty())
            << "TINTWELL_WINE and TINTWELL_WINE_EXE must be set; run tests/wine/run.sh";
        appData = Env("TINTWELL_WINE_APPDATA");
        ASSERT_FALSE(appData.empty());
        std::error_code ignored;
        fs::remove_all(appData / "Huebox", ignored);
        display = xclient::OpenDisplay();
        ASSERT_TRUE(display) << "cannot open the X display";
        ASSERT_TRUE(RunCommand("xsetroot -solid '#1A2B3C' && xdotool mousemove --sync 3 3"));

        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execlp(loader.c_str(), loader.c_str(), exe.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        window = xclient::FindWindow(display.get(), MainTitle, 30s, 0, true);
        ASSERT_TRUE(window) << "no window titled \"" << MainTitle << "\" within 30 s"
                            << (Exited() ? " (the program has ended)" : "");
        const auto geometry = xclient::WindowGeometry(display.get(), *window);
        ASSERT_TRUE(geometry);
        origin = {geometry->x, geometry->y};
        size = {geometry->width, geometry->height};
        // The collapse strip is painted by the last pass of the build.
        ASSERT_EQ(Hex(ColorAt(StripBack, 0xE5E4E5, 10s)), Hex(0xE5E4E5));
    }

    void TearDown() override {
        if (pid <= 0) return;
        if (!Exited()) {
            // The close button ends the program with exit code 0.
            Click(CloseGlyph);
            const auto deadline = Clock::now() + 10s;
            while (!Exited() && Clock::now() < deadline)
                std::this_thread::sleep_for(50ms);
        }
        if (!Exited()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "still running 10 s after a click on the close button";
            return;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
    }

    bool Exited() {
        if (exited) return true;
        exited = waitpid(pid, &status, WNOHANG) == pid;
        return exited;
    }

    // The middle of a window point's block of device pixels on the screen.
    Point Screen(Point p) const {
        return {origin.x + static_cast<int>((p.x + 0.5) * scale),
                origin.y + static_cast<int>((p.y + 0.5) * scale)};
    }

    static void MoveToScreen(Point s) {
        const std::string there = "X=" + std::to_string(s.x) + "\nY=" + std::to_string(s.y);
        if (RunCommand("xdotool getmouselocation --shell").value_or("").starts_with(there)) return;
        ASSERT_TRUE(RunCommand("xdotool mousemove --sync " + std::to_string(s.x) + " " +
                               std::to_string(s.y)));
    }
    void Click(Point p, int button = 1) {
        MoveToScreen(Screen(p));
        ASSERT_TRUE(RunCommand("xdotool click " + std::to_string(button)));
        std::this_thread::sleep_for(150ms);
    }
    // Clicking a field selects all of it only when it did not have the focus
    // yet, so select it too; the clipboard carries it out.
    std::string CopyField(Point field) {
        return xclient::CopyThroughClipboard([&] {
            Click(field);
            RunCommand("xdotool key ctrl+a key ctrl+c");
        });
    }
    QRgb ColorAt(Point p, QRgb expected, std::chrono::milliseconds wait = 3s) {
        const Point s = Screen(p);
        std::optional<QRgb> seen;
        const auto deadline = Clock::now() + wait;
        do {
            seen = xclient::PixelAt(display.get(), s.x, s.y);
            if (seen && (*seen & 0xFFFFFF) == expected) break;
            std::this_thread::sleep_for(25ms);
        } while (Clock::now() < deadline);
        return seen ? *seen & 0xFFFFFF : 0xFFFFFFFF;
    }
    // Closes it as the window manager's close button would, and waits.
    void CloseDialog(xclient::Window dialog, const char* title) {
        ASSERT_TRUE(xclient::SendCloseRequest(display.get(), dialog));
        const auto deadline = Clock::now() + 3s;
        while (xclient::FindWindowNow(display.get(), title, 0, true) && Clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        ASSERT_FALSE(xclient::FindWindowNow(display.get(), title, 0, true))
            << "the dialog stays open";
    }
    void ExpectLook(bool dark) {
        const xclient::Size screen = xclient::ScreenSize(display.get());
        for (const Probe& probe : Probes) {
            // A window taller than the screen is probed where it shows.
            if (Screen(probe.at).y >= screen.height) continue;
            const QRgb expected = dark ? probe.dark : probe.light;
            QRgb seen = ColorAt(probe.at, expected);
            // At a fractional scale the edges of nested gadgets round apart
            // by a device pixel: a thin line may sit one beside.
            const Point s = Screen(probe.at);
            for (int dy = -1; scale != 1 && seen != expected && dy <= 1; ++dy)
                for (int dx = -1; seen != expected && dx <= 1; ++dx)
                    seen =
                        xclient::PixelAt(display.get(), s.x + dx, s.y + dy).value_or(0) & 0xFFFFFF;
            EXPECT_EQ(Hex(seen), Hex(expected))
                << probe.what << ", " << (dark ? "dark" : "light") << " look";
        }
    }

    fs::path appData;
    xclient::DisplayPtr display;
    std::optional<xclient::Window> window;
    pid_t pid = -1;
    int status = 0;
    bool exited = false;
    Point origin{}, size{};
    double scale = 1;  // the display's: dpi / 96
};

TEST_F(WineAppTest, OpensCentredInTheLightLook) {
    const xclient::Size screen = xclient::ScreenSize(display.get());
    EXPECT_EQ(size.x, 416);
    EXPECT_EQ(size.y, 800);
    EXPECT_EQ(origin.x, (screen.width - 416) / 2);
    EXPECT_EQ(origin.y, (screen.height - 800) / 2);
    ExpectLook(false);
}

TEST_F(WineAppTest, ConvertsATypedWebCode) {
    Click(WebField);
    ASSERT_TRUE(RunCommand("xdotool type --delay 30 '#1A2B3C'"));
    Click(WebButton);
    EXPECT_EQ(CopyField(WebField), "rgba(26,43,60,1.0)");
    EXPECT_EQ(Hex(ColorAt(WebButtonFill, 0x1A2B3C)), Hex(0x1A2B3C));
}

TEST_F(WineAppTest, RightClickOnTheTitleBarSavesTheDarkLook) {
    Click(TitleFill, 3);
    ExpectLook(true);
    const fs::path file = appData / "Huebox" / "theme.ini";
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in.is_open()) << file << " was not written";
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string rule(52, '-');
    const std::regex expected(
        "1\r\n \r\n \r\nTheme config file created on: [^\r\n]+\r\n" + rule +
        "\r\n \r\nDyelark // Tintwell v7\r\nmade by the Tintwell developers\r\n \r\n" + rule +
        "\r\ndonate with PayPal: tintwell@example\\.org\r\n");
    EXPECT_TRUE(std::regex_match(bytes, expected)) << bytes;
}

TEST_F(WineAppTest, PickerSamplesTheScreenAndTheHookPicks) {
    Click(PickerCheck);
    // Armed, it follows the pointer: the bare desktop's colour in the swatch.
    MoveToScreen({origin.x - 100 > 10 ? origin.x - 100 : 10, 40});
    EXPECT_EQ(Hex(ColorAt(SwatchInside, 0x1A2B3C)), Hex(0x1A2B3C));
    // A left press on the tool's own window reaches the hook and picks there.
    Click(PanelFill);
    EXPECT_EQ(CopyField(PickField), "rgb(245,244,245)");
    // Disarmed by the pick: the field no longer follows the pointer.
    MoveToScreen({10, 40});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CopyField(PickField), "rgb(245,244,245)");
}

// While armed, an arrow key moves the pointer by one pixel (SetCursorPos) and
// the readout follows; Escape disarms and leaves the field as it was.
TEST_F(WineAppTest, ArrowKeysMoveThePointerAndEscapeDisarms) {
    const Point beside{1 + 15 - 1, 59 + 200};  // left of the comparison frame's grey column
    Click(PickerCheck);
    MoveToScreen(Screen(beside));
    ASSERT_EQ(Hex(ColorAt(SwatchInside, 0xF5F4F5)), Hex(0xF5F4F5));
    ASSERT_TRUE(RunCommand("xdotool key Right"));
    EXPECT_EQ(Hex(ColorAt(SwatchInside, 0x7D7D7D)), Hex(0x7D7D7D));
    const Point s = Screen(beside);
    EXPECT_TRUE(RunCommand("xdotool getmouselocation --shell")
                    .value_or("")
                    .starts_with("X=" + std::to_string(s.x + 1) + "\nY=" + std::to_string(s.y)));
    ASSERT_TRUE(RunCommand("xdotool key Escape"));
    std::this_thread::sleep_for(300ms);
    MoveToScreen(Screen(beside));  // disarmed: the swatch keeps the grey
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(Hex(ColorAt(SwatchInside, 0xF5F4F5, 300ms)), Hex(0x7D7D7D));
    EXPECT_EQ(CopyField(PickField), "rgb(125,125,125)");
}

// A left press on the magnifier picks the magnifier's own pixel (here its
// black border over the hidden panels), though the pick then hides it.
TEST_F(WineAppTest, APickOnTheMagnifierTakesItsPixel) {
    constexpr Point MagnifierBorder{107, 404 + 18 + 50};
    Click(PickerCheck);
    MoveToScreen({10, 40});
    ASSERT_EQ(Hex(ColorAt(SwatchInside, 0x1A2B3C)), Hex(0x1A2B3C));
    Click(PanelFill, 2);  // Wine's hook sees presses on Wine's windows only
    ASSERT_EQ(Hex(ColorAt(MagnifierBorder, 0x000000)), Hex(0x000000)) << "no magnifier";
    Click(MagnifierBorder);
    EXPECT_EQ(CopyField(PickField), "rgb(0,0,0)");
}

// The system's colour dialog, owned by the tool: its OK hands the colour back,
// which the comparison panel shows as a code and paints.
TEST_F(WineAppTest, TheColourDialogHandsItsChoiceBack) {
    Click(BackColorButton);
    const auto dialog = xclient::FindWindow(display.get(), "Color", 10s, 0, true);
    ASSERT_TRUE(dialog) << "no colour dialog";
    const auto where = xclient::WindowGeometry(display.get(), *dialog);
    ASSERT_TRUE(where);
    MoveToScreen({where->x + 45, where->y + where->height - 20});  // OK
    ASSERT_TRUE(RunCommand("xdotool click 1"));
    const auto deadline = Clock::now() + 3s;
    while (xclient::FindWindowNow(display.get(), "Color", 0, true) && Clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_FALSE(xclient::FindWindowNow(display.get(), "Color", 0, true))
        << "the dialog stays open";
    const std::string code = CopyField(BackHexField);
    ASSERT_TRUE(std::regex_match(code, std::regex("#[0-9A-F]{6}"))) << code;
    const QRgb chosen = static_cast<QRgb>(std::stoul(code.substr(1), nullptr, 16));
    EXPECT_EQ(Hex(ColorAt({60, 110}, chosen)), Hex(chosen));
}

// While the font dialog is open the tool's window takes no input: a click on
// the PureBasic convert button (below the dialog) converts nothing, and the
// typed code is still there to convert after.
TEST_F(WineAppTest, TheFontDialogHoldsOffTheWindow) {
    Click(PbField);
    ASSERT_TRUE(RunCommand("xdotool type --delay 30 '$3C2B1A'"));
    Click(FontColorButton);
    const auto dialog = xclient::FindWindow(display.get(), "Font", 10s, 0, true);
    ASSERT_TRUE(dialog) << "no font dialog";
    Click(PbButton);
    EXPECT_NE(Hex(ColorAt(PbButtonFill, 0x1A2B3C, 1s)), Hex(0x1A2B3C));
    CloseDialog(*dialog, "Font");
    Click(PbButton);
    EXPECT_EQ(Hex(ColorAt(PbButtonFill, 0x1A2B3C)), Hex(0x1A2B3C));
}

// Tab and Shift+Tab go through the fields, check boxes and buttons in layout
// order; the space bar ticks a focused check box and presses a focused button.
TEST_F(WineAppTest, TabMovesTheFocusAndTheSpaceBarTicks) {
    Click(WebField);
    // Past the PureBasic panel's button to its field; back to the button, which Space presses.
    ASSERT_TRUE(RunCommand("xdotool key Tab Tab && xdotool type --delay 30 '$3C2B1A'"));
    ASSERT_TRUE(RunCommand("xdotool key shift+Tab space"));
    EXPECT_EQ(Hex(ColorAt(PbButtonFill, 0x1A2B3C)), Hex(0x1A2B3C)) << "Tab did not reach it";

    // The conversion took the focus from the field. From the field on to the
    // picker's box, which the space bar ticks: the swatch follows the pointer
    // over the desktop.
    Click(PbField);
    ASSERT_TRUE(RunCommand("xdotool key Tab key space"));
    MoveToScreen({10, 40});
    EXPECT_EQ(Hex(ColorAt(SwatchInside, 0x1A2B3C)), Hex(0x1A2B3C)) << "the box is not ticked";

    // Back to the field, its text selected and typed over.
    ASSERT_TRUE(RunCommand("xdotool key shift+Tab && xdotool type --delay 30 '$302010'"));
    Click(PbButton);  // picks, as the picker is armed, and converts
    EXPECT_EQ(Hex(ColorAt(PbButtonFill, 0x102030)), Hex(0x102030)) << "Shift+Tab did not";
}

// Leaving the window for a dialog and coming back gives the field its focus
// back with the text selected: typing replaces it.
TEST_F(WineAppTest, AFieldKeepsTheFocusAcrossADeactivation) {
    Click(WebField);
    ASSERT_TRUE(RunCommand("xdotool type --delay 30 '#1A2B3C'"));
    Click(BackColorButton);
    const auto dialog = xclient::FindWindow(display.get(), "Color", 10s, 0, true);
    ASSERT_TRUE(dialog) << "no colour dialog";
    CloseDialog(*dialog, "Color");
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(RunCommand("xdotool type --delay 30 '#102030'"));
    Click(WebButton);
    EXPECT_EQ(Hex(ColorAt(WebButtonFill, 0x102030)), Hex(0x102030));
}

// The display at 150 % (144 dpi): the whole window, layout and fonts, is one
// and a half times as large, its title bar stays on the 1024-row screen, and
// a conversion works through it.
class WineAppAt144Dpi : public WineAppTest {
  protected:
    static void SetDpi(int dpi) {
        ASSERT_TRUE(RunCommand(Env("TINTWELL_WINE") +
                               " reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t "
                               "REG_DWORD /d " +
                               std::to_string(dpi) + " /f >/dev/null 2>&1"));
    }
    void SetUp() override {
        SetDpi(144);
        scale = 1.5;
        WineAppTest::SetUp();
    }
    void TearDown() override {
        WineAppTest::TearDown();
        SetDpi(96);
    }
};

TEST_F(WineAppAt144Dpi, TheWindowScalesAndConverts) {
    EXPECT_EQ(size.x, 624);
    EXPECT_EQ(size.y, 1200);
    const xclient::Size screen = xclient::ScreenSize(display.get());
    EXPECT_NEAR(origin.x, (screen.width - 624) / 2, 1);
    EXPECT_EQ(origin.y, 0) << "taller than the screen: the title bar at the top";
    ExpectLook(false);

    Click(WebField);
    ASSERT_TRUE(RunCommand("xdotool type --delay 30 '#1A2B3C'"));
    Click(WebButton);
    EXPECT_EQ(Hex(ColorAt(WebButtonFill, 0x1A2B3C)), Hex(0x1A2B3C));
    EXPECT_EQ(CopyField(WebField), "rgba(26,43,60,1.0)");
}

// A program for the Windows subsystem has no console: --help, --version and an
// unknown option answer in a message box, and the exit code follows once it
// is closed. The main window never opens.
TEST(WineCommandLine, AnswersInAMessageBox) {
    const std::string loader = Env("TINTWELL_WINE"), exe = Env("TINTWELL_WINE_EXE");
    ASSERT_FALSE(loader.empty() || exe.empty()) << "run tests/wine/run.sh";
    auto display = xclient::OpenDisplay();
    ASSERT_TRUE(display) << "cannot open the X display";
    const struct {
        const char* argument;
        int exitCode;
    } cases[] = {{"--version", 0}, {"--help", 0}, {"--bogus", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execlp(loader.c_str(), loader.c_str(), exe.c_str(), c.argument,
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto box = xclient::FindWindow(display.get(), "Tintwell", 30s, 0, true);
        EXPECT_TRUE(box) << "no message box titled \"Tintwell\" within 30 s";
        EXPECT_FALSE(xclient::FindWindowNow(display.get(), MainTitle, 0, true));
        if (box) {
            EXPECT_TRUE(xclient::SendCloseRequest(display.get(), *box));
        }
        int status = 0;
        bool exited = false;
        for (const auto deadline = Clock::now() + 10s; !exited && Clock::now() < deadline;) {
            exited = waitpid(pid, &status, WNOHANG) == pid;
            if (!exited) std::this_thread::sleep_for(50ms);
        }
        if (!exited) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "still running 10 s after the message box was closed";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode)
            << "exit status " << status;
    }
}

}  // namespace
