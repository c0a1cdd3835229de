// The package installed into a clean system (deb_chroot_test.sh): started
// there by its menu entry's command (in_chroot.sh), the tool comes up on this
// display, paints its window with text in it, and closes cleanly. The clean
// system has no program to open addresses (the package only recommends one),
// so a press on the footer brings up Qt's message dialog, whose text must be
// in a sans-serif face, not a monospace one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <stdlib.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/running_app.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* MessageTitle = "Cannot open the address";

// One line of dark text: its rows and the columns of its outermost dark pixels.
struct InkLine {
    int left = 0, right = 0;
    int Width() const { return right - left + 1; }
};

// The lines of dark text on a light surface, top to bottom: bands of rows
// with dark pixels, parted by rows without.
std::vector<InkLine> DarkLines(const QImage& image) {
    std::vector<InkLine> lines;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) >= 96) continue;
            if (left < 0) left = x;
            right = x;
        }
        if (left < 0) {
            inLine = false;
        } else if (!inLine) {
            lines.push_back({left, right});
            inLine = true;
        } else {
            lines.back().left = std::min(lines.back().left, left);
            lines.back().right = std::max(lines.back().right, right);
        }
    }
    return lines;
}

TEST(PackagedApp, StartsFromItsMenuEntryAndShowsItsWindow) {
    auto display = xclient::OpenDisplay();
    ASSERT_TRUE(display) << "cannot open X display; run under with_xvfb.sh";
    RunningApp app;
    std::string why;
    const auto window = app.WaitForWindow(display.get(), why);
    ASSERT_TRUE(window) << why;

    const QImage shown = xclient::GrabWindow(display.get(), *window);
    ASSERT_EQ(shown.size(), QSize(416, 800));
    EXPECT_EQ(shown.pixel(250, 20) & 0xFFFFFF, 0xFFFFFFu) << "title bar, light look";
    EXPECT_EQ(shown.pixel(1, 780) & 0xFFFFFF, 0xB3B3B3u) << "footer gradient's left end";
    // The caption "Tintwell v7" needs a font: without one the title bar's left
    // part stays blank.
    int ink = 0;
    for (int y = 5; y < 36; ++y)
        for (int x = 10; x < 120; ++x)
            ink += (shown.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 100) << "no caption in the title bar: no font?";

    // The footer, with nothing there to open the manual: the message says so.
    const auto at = xclient::WindowGeometry(display.get(), *window);
    ASSERT_TRUE(at);
    ASSERT_TRUE(RunCommand("xdotool mousemove --sync " + std::to_string(at->x + 200) + " " +
                           std::to_string(at->y + 780) + " click 1"));
    const auto message = xclient::FindWindow(display.get(), MessageTitle, 5s, app.Pid(), true);
    ASSERT_TRUE(message) << "no message after the footer found nothing to open the manual";
    // Its three lines of text: "No program on this system opens", the
    // manual's address and "Install xdg-utils and a web browser, or open it by
    // hand.". In a monospace face their widths go as their 31, 41 and 56
    // characters (1.32 and 1.81 times the first); in a sans-serif face the
    // address's many narrow letters make it about 1.11 and the last line 1.62
    // times as wide as the first.
    QImage dialog;
    std::vector<InkLine> lines;
    for (const auto deadline = std::chrono::steady_clock::now() + 5s;
         lines.size() < 3 && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(50ms);  // painted a little after it maps
        dialog = xclient::GrabWindow(display.get(), *message);
        lines = DarkLines(dialog);
    }
    ASSERT_GE(lines.size(), 3u) << "no text in the message";
    const double address = double(lines[1].Width()) / lines[0].Width();
    const double advice = double(lines[2].Width()) / lines[0].Width();
    EXPECT_LT(address, 1.22) << "the dialog's text looks monospace";
    EXPECT_LT(advice, 1.72) << "the dialog's text looks monospace";
    EXPECT_GT(address, 0.9) << "not the message's lines";
    if (HasFailure() && getenv("TINTWELL_SCREENSHOT_DIR"))
        dialog.save(QString(getenv("TINTWELL_SCREENSHOT_DIR")) + "/clean-system-message.png");
    ASSERT_TRUE(xclient::SendCloseRequest(display.get(), *message));

    ASSERT_TRUE(xclient::SendCloseRequest(display.get(), *window));
    const auto status = app.WaitExit(5s);
    ASSERT_TRUE(status) << "still running 5 s after the close request";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << DescribeStatus(*status);
}

}  // namespace
