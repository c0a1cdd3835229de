// The real executable in a headless sway session on XWayland, with the
// stand-in portal on the session bus (run by with_sway.sh): the window floats
// at its size, hands a drag of its title bar to the compositor, switches its
// look and closes; without a picture of the screen a tick of the picker ends
// with the desktop picker's colour in the field and the swatch; with no
// portal the tool says so; a refusal writes nothing; an unanswered request
// blocks no later tick. With the real portal (TINTWELL_PORTAL=real, the
// PickLayerTest cases) the picker runs over the desktop's picture, moved and
// pressed by a pointer of the compositor's own. XWayland shows X clients
// nothing of the screen, so pixels are read from the windows themselves,
// never from the root.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "tests/e2e/running_app.h"
#include "tests/e2e/window_points.h"
#ifdef TINTWELL_TEST_POINTER_CLIENT
#include "tools/test_pointer_client.h"
#endif

// X11 last: its macros would spoil the Qt headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using e2e::PickerCheck;
using e2e::PickField;
using e2e::Point;
using e2e::SwatchInside;

// Window points, as in the other end-to-end tests.
constexpr Point TitleBar{150, 20};
constexpr Point CloseFill{357, 4};
constexpr Point StripBack{21, 50};
constexpr QRgb LightStrip = 0xE5E4E5;
constexpr QRgb DarkStrip = 0x2E2821;
constexpr QRgb PortalColor = 0x2A6F97;  // the stand-in's answer: 42, 111, 151
constexpr QRgb Desktop = 0x2A6F97;      // sway's background (with_sway.sh)

std::string Hex(QRgb rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFFu);
    return text;
}

uint Count(const std::string& reply) {
    const std::size_t at = reply.find("uint32 ");
    return at == std::string::npos ? 0 : std::stoul(reply.substr(at + 7));
}

std::string StandIn(const std::string& call) {
    return RunCommand(
               "dbus-send --session --print-reply=literal --dest=org.tintwell.StandIn "
               "/org/tintwell/StandIn org.tintwell.StandIn." +
               call)
        .value_or("<no stand-in portal>");
}

// The sway node of the window whose X id is given, or an empty object.
QJsonObject SwayNode(xclient::Window window) {
    const QJsonDocument tree = QJsonDocument::fromJson(
        QByteArray::fromStdString(RunCommand("swaymsg -r -t get_tree").value_or("")));
    std::vector<QJsonObject> open{tree.object()};
    while (!open.empty()) {
        const QJsonObject node = open.back();
        open.pop_back();
        if (node.value("window").toInteger() == static_cast<qint64>(window)) return node;
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue child : node.value(children).toArray())
                open.push_back(child.toObject());
    }
    return {};
}

class WaylandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(getenv("SWAYSOCK")) << "run under with_sway.sh";
        display = xclient::OpenDisplay();
        ASSERT_TRUE(display) << "cannot open XWayland's display";
        StandIn("Back");
        StandIn("SetAnswer array:string:color");  // the stand-in's own colour
        Start();
    }
    void TearDown() override {
        if (pid > 0 && !Exited(0ms)) {
            if (window) xclient::SendCloseRequest(display.get(), *window);
            EXPECT_TRUE(Exited(5s) && WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        if (pid > 0 && !Exited(0ms)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        unlink(errorsPath.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(configPath, ignored);
    }

    // Starts the tool with its standard error into a file, and waits for its
    // window to show the collapse strip in the light look.
    void Start() {
        char path[] = "/tmp/tintwell-wayland-stderr-XXXXXX";
        const int errors = mkstemp(path);
        ASSERT_GE(errors, 0);
        errorsPath = path;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
        char* argv[] = {const_cast<char*>(TINTWELL_EXE), nullptr};
        // A config folder of its own: a look saved by one test stays there.
        char config[] = "/tmp/tintwell-wayland-config-XXXXXX";
        ASSERT_NE(mkdtemp(config), nullptr);
        configPath = config;
        std::vector<std::string> environment = EnvironmentWithout({"XDG_CONFIG_HOME"});
        environment.push_back("XDG_CONFIG_HOME=" + configPath);
        std::vector<char*> env;
        for (const std::string& variable : environment)
            env.push_back(const_cast<char*>(variable.c_str()));
        env.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid, TINTWELL_EXE, &actions, nullptr, argv, env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(errors);
        const auto deadline = Clock::now() + 10s;
        while (Clock::now() < deadline && !window) {
            ASSERT_FALSE(Exited(0ms)) << "exited before showing its window: " << Errors();
            window = xclient::FindWindow(display.get(), MainTitle, 50ms, pid, true);
        }
        ASSERT_TRUE(window) << "no window within 10 s";
        ASSERT_EQ(Hex(ColorAt(StripBack, LightStrip)), Hex(LightStrip));
    }
    bool Exited(std::chrono::milliseconds timeout) {
        if (exited) return true;
        const auto deadline = Clock::now() + timeout;
        do {
            if (waitpid(pid, &status, WNOHANG) == pid) return exited = true;
            std::this_thread::sleep_for(5ms);
        } while (Clock::now() < deadline);
        return false;
    }
    std::string Errors() const {
        std::ifstream in(errorsPath);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::optional<QRgb> WindowPixel(Point p) {
        XImage* image = XGetImage(display.get(), *window, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return std::nullopt;
        const QRgb pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    // The window's own colour at a point, once it settles on the expected one.
    QRgb ColorAt(Point p, QRgb expected) {
        std::optional<QRgb> seen;
        const auto deadline = Clock::now() + 3s;
        do {
            seen = WindowPixel(p);
            if (seen == expected) break;
            std::this_thread::sleep_for(20ms);
        } while (Clock::now() < deadline);
        return seen.value_or(0xFFFFFFFF);
    }
    std::optional<xclient::Rect> Geometry() {
        return xclient::WindowGeometry(display.get(), *window);
    }
    void PointerTo(int x, int y, const std::string& then = "") {
        ASSERT_TRUE(RunCommand("xdotool mousemove --sync " + std::to_string(x) + " " +
                               std::to_string(y) + " " + then));
    }
    void At(Point p, const std::string& then) {
        const auto g = Geometry();
        ASSERT_TRUE(g);
        // Nudged first: xdotool waits long for a move to where the pointer is.
        PointerTo(g->x + p.x + 1, g->y + p.y);
        PointerTo(g->x + p.x, g->y + p.y, then);
    }
    std::string CopyField(Point field) {
        return xclient::CopyThroughClipboard([&] {
            At(field, "click 1");
            RunCommand("xdotool key ctrl+a key ctrl+c");
        });
    }
    // The window's fixed size, when it sets minimum and maximum alike.
    std::optional<xclient::Size> FixedSize() {
        XSizeHints hints{};
        long supplied = 0;
        if (!XGetWMNormalHints(display.get(), *window, &hints, &supplied)) return std::nullopt;
        if (!(hints.flags & PMinSize) || !(hints.flags & PMaxSize) ||
            hints.min_width != hints.max_width || hints.min_height != hints.max_height)
            return std::nullopt;
        return xclient::Size{hints.min_width, hints.min_height};
    }

    // The tool's viewable top-level windows that bypass the window manager:
    // the pick layer's.
    int LayerWindows() {
        int count = 0;
        ForEachTopLevel([&](::Window w, const XWindowAttributes& a) {
            count += a.override_redirect && a.map_state == IsViewable;
            (void)w;
        });
        return count;
    }
    bool LayerShownWithin(std::chrono::milliseconds timeout, bool shown = true) {
        const auto deadline = Clock::now() + timeout;
        while ((LayerWindows() > 0) != shown && Clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        return (LayerWindows() > 0) == shown;
    }
    // The magnifier, the tool's one viewable 202 x 202 window.
    std::optional<::Window> Magnifier() {
        std::optional<::Window> found;
        ForEachTopLevel([&](::Window w, const XWindowAttributes& a) {
            if (a.map_state == IsViewable && a.width == 202 && a.height == 202) found = w;
        });
        return found;
    }
    template <typename Visit>
    void ForEachTopLevel(Visit visit) {
        ::Display* d = display.get();
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) &&
                xclient::WindowPid(d, children[i]) == std::optional<pid_t>(pid))
                visit(children[i], a);
        }
        if (children) XFree(children);
    }
    std::optional<QRgb> PixelOf(::Window w, Point p) {
        XImage* image = XGetImage(display.get(), w, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return std::nullopt;
        const QRgb pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    xclient::DisplayPtr display;
    std::optional<xclient::Window> window;
    pid_t pid = 0;
    int status = 0;
    bool exited = false;
    std::string errorsPath;
    std::string configPath;
};

TEST_F(WaylandTest, FloatsAtItsSize) {
    // Tiling compositors float a window whose size is fixed by its hints.
    ASSERT_TRUE(FixedSize()) << "the window sets no fixed size in its hints, so sway tiles it";
    EXPECT_EQ(FixedSize()->width, 416);
    EXPECT_EQ(FixedSize()->height, 800);
    const QJsonObject node = SwayNode(*window);
    ASSERT_FALSE(node.isEmpty()) << "sway does not list the window";
    EXPECT_EQ(node.value("type").toString().toStdString(), "floating_con");
    const QJsonObject rect = node.value("window_rect").toObject();
    EXPECT_EQ(rect.value("width").toInt(), 416);
    EXPECT_EQ(rect.value("height").toInt(), 800);
}

// sway moves X windows only itself, so a press on the title bar hands the
// drag to it (the window manager's move request, _NET_WM_MOVERESIZE) and the
// compositor's pointer moves the window. Headless sway has no pointer of its
// own, so the test sees the request, not the move.
TEST_F(WaylandTest, APressOnTheTitleBarHandsTheDragToTheCompositor) {
    xclient::DisplayPtr watcher = xclient::OpenDisplay();
    ASSERT_TRUE(watcher);
    ::Display* w = watcher.get();
    XSelectInput(w, DefaultRootWindow(w), SubstructureNotifyMask);
    XSync(w, False);
    const Atom moveResize = XInternAtom(w, "_NET_WM_MOVERESIZE", False);
    constexpr long Move = 8;  // _NET_WM_MOVERESIZE_MOVE

    At(TitleBar, "mousedown 1");
    bool asked = false;
    for (auto deadline = Clock::now() + 3s; Clock::now() < deadline && !asked;) {
        while (!asked && XPending(w) > 0) {
            XEvent event;
            XNextEvent(w, &event);
            asked = event.type == ClientMessage && event.xclient.message_type == moveResize &&
                    event.xclient.window == *window && event.xclient.data.l[2] == Move;
        }
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(RunCommand("xdotool mouseup 1"));
    EXPECT_TRUE(asked) << "no move request for the window reached the compositor";
}

TEST_F(WaylandTest, SwitchesItsLookAndClosesByItsButton) {
    At(TitleBar, "mousedown 3");
    const QRgb dark = ColorAt(StripBack, DarkStrip);
    ASSERT_TRUE(RunCommand("xdotool mouseup 3"));
    EXPECT_EQ(Hex(dark), Hex(DarkStrip));

    At(CloseFill, "mousedown 1");
    const bool closed = Exited(5s);
    RunCommand("xdotool mouseup 1");
    ASSERT_TRUE(closed) << "still running 5 s after the press on the close button";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(WaylandTest, ATickEndsWithThePortalsColourInTheFieldAndTheSwatch) {
    const int callsBefore = std::stoi(StandIn("Calls").substr(StandIn("Calls").find("uint32") + 7));
    At(PickerCheck, "click 1");
    EXPECT_EQ(Hex(ColorAt(SwatchInside, PortalColor)), Hex(PortalColor));
    EXPECT_EQ(CopyField(PickField), "rgb(42,111,151)");
    const std::string last = StandIn("LastCall");
    EXPECT_NE(last.find("x11:"), std::string::npos) << last;  // the window the picker is for

    // The box is unticked: the next tick asks again, and while that pick
    // stays open the window goes on answering.
    StandIn("SetAnswer array:string:never");
    At(PickerCheck, "click 1");
    for (auto deadline = Clock::now() + 3s; Clock::now() < deadline;) {
        if (StandIn("Calls").find("uint32 " + std::to_string(callsBefore + 2)) != std::string::npos)
            break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_NE(StandIn("Calls").find("uint32 " + std::to_string(callsBefore + 2)),
              std::string::npos);
    At(TitleBar, "mousedown 3");
    const QRgb dark = ColorAt(StripBack, DarkStrip);
    ASSERT_TRUE(RunCommand("xdotool mouseup 3"));
    EXPECT_EQ(Hex(dark), Hex(DarkStrip));
    EXPECT_EQ(Errors(), "");
}

TEST_F(WaylandTest, WithoutAPortalATickSaysSoAndPicksNothing) {
    At(PickField, "click 1");
    ASSERT_TRUE(RunCommand("xdotool type --delay 20 '#1A2B3C'"));
    StandIn("Gone");
    At(PickerCheck, "click 1");
    std::string said;
    for (auto deadline = Clock::now() + 5s; Clock::now() < deadline && said.empty();) {
        said = Errors();
        std::this_thread::sleep_for(20ms);
    }
    StandIn("Back");
    EXPECT_EQ(said, "tintwell: Picking needs a desktop portal on Wayland\n");
    EXPECT_EQ(CopyField(PickField), "#1A2B3C");
    EXPECT_NE(WindowPixel(SwatchInside), std::optional(PortalColor));

    // The box unticked and nothing is left pending: with a portal back, the
    // next tick picks.
    At(PickerCheck, "click 1");
    EXPECT_EQ(Hex(ColorAt(SwatchInside, PortalColor)), Hex(PortalColor));
}

// A picture of the whole output in one colour, where the stand-in portal
// names it; the tool removes it once read.
std::string WritePicture(QRgb color) {
    const std::string path = "/tmp/tintwell-picture-" + std::to_string(getpid()) + ".png";
    QImage picture(1280, 1024, QImage::Format_RGB32);
    picture.fill(color);
    EXPECT_TRUE(picture.save(QString::fromStdString(path)));
    return path;
}

template <typename Done>
bool Within(std::chrono::milliseconds timeout, Done done) {
    for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
        if (done()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

TEST_F(WaylandTest, ARefusedPictureWritesNothingAndTheBoxUnticks) {
    At(PickField, "click 1");
    ASSERT_TRUE(RunCommand("xdotool type --delay 20 '#1A2B3C'"));
    StandIn("SetAnswer array:string:cancel");  // the desktop's picker, tried next
    StandIn("SetPicture array:string:refuse");
    const uint shots = Count(StandIn("Shots")), picks = Count(StandIn("Calls"));
    At(PickerCheck, "click 1");
    EXPECT_TRUE(Within(3s, [&] { return Count(StandIn("Calls")) == picks + 1; }));
    EXPECT_EQ(Count(StandIn("Shots")), shots + 1);
    EXPECT_EQ(LayerWindows(), 0);
    EXPECT_EQ(CopyField(PickField), "#1A2B3C");
    EXPECT_EQ(Errors(), "");
    // Unticked: the next click ticks and asks again.
    At(PickerCheck, "click 1");
    EXPECT_TRUE(Within(3s, [&] { return Count(StandIn("Shots")) == shots + 2; }));
    StandIn("SetPicture array:string:absent");
}

TEST_F(WaylandTest, AnUnansweredPictureIsClosedByAnUntickAndBlocksNoLaterTick) {
    StandIn("SetPicture array:string:never");
    const uint shots = Count(StandIn("Shots")), closed = Count(StandIn("Closed"));
    At(PickerCheck, "click 1");
    ASSERT_TRUE(Within(3s, [&] { return Count(StandIn("Shots")) == shots + 1; }));
    At(PickerCheck, "click 1");  // unticked while it is open
    EXPECT_TRUE(Within(3s, [&] { return Count(StandIn("Closed")) == closed + 1; }));
    // An answer that comes all the same is ignored.
    const std::string late = WritePicture(0x102030);
    StandIn("AnswerLast string:" + late);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(LayerWindows(), 0);
    unlink(late.c_str());

    const std::string picture = WritePicture(0x123456);
    StandIn("SetPicture array:string:file," + picture);
    At(PickerCheck, "click 1");
    ASSERT_TRUE(LayerShownWithin(5s)) << Errors();
    EXPECT_EQ(Hex(ColorAt(SwatchInside, 0x123456)), Hex(0x123456));  // the readout runs
    EXPECT_NE(access(picture.c_str(), F_OK), 0) << "the portal's file is left behind";
    ASSERT_TRUE(RunCommand("xdotool key Escape"));
    EXPECT_TRUE(LayerShownWithin(3s, false));
    StandIn("SetPicture array:string:absent");
}

#ifdef TINTWELL_TEST_POINTER_CLIENT
// A window of one colour right of the tool's (which sway centres: 432..848).
constexpr xclient::Rect Patch{950, 100, 200, 200};
constexpr QRgb PatchColor = 0xC03A2B;

// With the real portal: the picker over the desktop's picture.
class PickLayerTest : public WaylandTest {
  protected:
    void SetUp() override {
        ASSERT_STREQ(getenv("TINTWELL_PORTAL"), "real") << "run with TINTWELL_PORTAL=real";
        WaylandTest::SetUp();
        ::Display* d = display.get();
        const xclient::Size layout = xclient::ScreenSize(d);
        pointer = std::make_unique<TestPointer>(layout.width, layout.height);
        ASSERT_TRUE(pointer->Ready()) << "the test pointer did not start";
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = PatchColor;
        patch = XCreateWindow(d, DefaultRootWindow(d), Patch.x, Patch.y, Patch.width, Patch.height,
                              0, CopyFromParent, InputOutput, CopyFromParent,
                              CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(d, patch);
        XSync(d, False);
        patches.push_back(patch);
        std::this_thread::sleep_for(200ms);  // on the screen before any picture of it
    }
    void TearDown() override {
        for (::Window w : patches)
            XDestroyWindow(display.get(), w);
        XSync(display.get(), False);
        WaylandTest::TearDown();
    }
    // A middle click shows the magnifier: its middle block is the colour, the
    // block left of it (one pixel of the picture) the desktop.
    void ExpectMagnifiedBesideTheDesktop(QRgb color) {
        ASSERT_TRUE(pointer->Click(MiddleButton));
        std::optional<::Window> magnifier;
        ASSERT_TRUE(Within(3s, [&] { return (magnifier = Magnifier()).has_value(); }));
        std::optional<QRgb> middle, left;
        Within(3s, [&] {
            middle = PixelOf(*magnifier, {1 + 100, 1 + 100});
            left = PixelOf(*magnifier, {1 + 90, 1 + 100});
            return middle == color && left == Desktop;
        });
        EXPECT_EQ(Hex(middle.value_or(0)), Hex(color));
        EXPECT_EQ(Hex(left.value_or(0)), Hex(Desktop));
    }
    // Ticks the box and waits for the layer with the readout live.
    void StartPicking() {
        At(PickerCheck, "click 1");
        ASSERT_TRUE(LayerShownWithin(5s)) << "no pick layer within 5 s: " << Errors();
    }

    std::unique_ptr<TestPointer> pointer;
    ::Window patch = 0;
    std::vector<::Window> patches;
};

TEST_F(PickLayerTest, TheReadoutAndTheMagnifierFollowThePointerAndALeftPressPicks) {
    StartPicking();
    ASSERT_TRUE(pointer->Glide(150, 600));
    EXPECT_EQ(Hex(ColorAt(SwatchInside, Desktop)), Hex(Desktop));
    ASSERT_TRUE(pointer->Glide(Patch.x + 100, Patch.y + 100));
    EXPECT_EQ(Hex(ColorAt(SwatchInside, PatchColor)), Hex(PatchColor));

    // On the patch's left column: the middle block is the patch, the block
    // left of it the desktop.
    ASSERT_TRUE(pointer->Glide(Patch.x, Patch.y + 100));
    ExpectMagnifiedBesideTheDesktop(PatchColor);

    ASSERT_TRUE(pointer->Click(LeftButton));
    EXPECT_TRUE(LayerShownWithin(3s, false)) << "the layer stays after the pick";
    EXPECT_TRUE(Within(3s, [&] { return !Magnifier(); }));
    EXPECT_EQ(CopyField(PickField), "rgb(192,58,43)");
    EXPECT_EQ(Errors(), "");
}

TEST_F(PickLayerTest, EscapeEndsThePickWithoutPicking) {
    At(PickField, "click 1");
    ASSERT_TRUE(RunCommand("xdotool type --delay 20 '#1A2B3C'"));
    StartPicking();
    ASSERT_TRUE(pointer->Glide(Patch.x + 50, Patch.y + 50));
    EXPECT_EQ(Hex(ColorAt(SwatchInside, PatchColor)), Hex(PatchColor));
    ASSERT_TRUE(RunCommand("xdotool key Escape"));
    EXPECT_TRUE(LayerShownWithin(3s, false));
    // The pick's readout went to the field; Escape took nothing more.
    EXPECT_EQ(CopyField(PickField), "rgb(192,58,43)");
    ASSERT_TRUE(pointer->Click(LeftButton));  // over the patch, now the layer is gone
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(CopyField(PickField), "rgb(192,58,43)");
}

// The tool's window is left uncovered and live: a right press of the
// compositor's pointer on its title bar switches the look while the pick
// goes on, and a press on the box unticks it and ends the pick.
TEST_F(PickLayerTest, TheToolsWindowStaysUncoveredAndLive) {
    StartPicking();
    const auto g = Geometry();
    ASSERT_TRUE(g);
    ASSERT_TRUE(pointer->Glide(g->x + TitleBar.x, g->y + TitleBar.y));
    ASSERT_TRUE(pointer->Click(273));
    EXPECT_EQ(Hex(ColorAt(StripBack, DarkStrip)), Hex(DarkStrip));
    EXPECT_GT(LayerWindows(), 0);
    ASSERT_TRUE(pointer->Glide(g->x + PickerCheck.x, g->y + PickerCheck.y));
    ASSERT_TRUE(pointer->Click(LeftButton));
    EXPECT_TRUE(LayerShownWithin(3s, false)) << "the layer stays after the box was unticked";
}

// At scale 1.5 or 2 (TINTWELL_SWAY_SCALE) the picture has more pixels than
// the layer's coordinates: the arrows still reach every one of them.
TEST_F(PickLayerTest, ArrowsMoveByOnePixelOfThePicture) {
    StartPicking();
    ASSERT_TRUE(pointer->Glide(Patch.x, Patch.y + 100));  // the patch's first column
    EXPECT_EQ(Hex(ColorAt(SwatchInside, PatchColor)), Hex(PatchColor));
    ASSERT_TRUE(RunCommand("xdotool key Left"));  // one picture pixel left: the desktop
    EXPECT_EQ(Hex(ColorAt(SwatchInside, Desktop)), Hex(Desktop));
    ASSERT_TRUE(RunCommand("xdotool key Right"));
    EXPECT_EQ(Hex(ColorAt(SwatchInside, PatchColor)), Hex(PatchColor));
    ASSERT_TRUE(RunCommand("xdotool key Left key Return"));
    EXPECT_TRUE(LayerShownWithin(3s, false));
    EXPECT_EQ(CopyField(PickField), "rgb(42,111,151)");
}

// Two outputs side by side, the second at scale 2 (TINTWELL_SWAY_SECOND); the
// desktop's picture is made at scale 2 throughout.
class TwoMonitorTest : public PickLayerTest {
  protected:
    void SetUp() override {
        PickLayerTest::SetUp();
        ASSERT_EQ(xclient::ScreenSize(display.get()).width, 2560) << "run with a second output";
        ::Display* d = display.get();
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = SecondColor;
        const ::Window w = XCreateWindow(d, DefaultRootWindow(d), Second.x, Second.y, 200, 200, 0,
                                         CopyFromParent, InputOutput, CopyFromParent,
                                         CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(d, w);
        XSync(d, False);
        patches.push_back(w);
        std::this_thread::sleep_for(200ms);
    }
    static constexpr Point Second{1280 + 300, 100};
    static constexpr QRgb SecondColor = 0x2BC03A;
};

// The keys are left out: moving onto the other output moves sway's keyboard
// focus there (focus follows the mouse), away from the tool's window.
TEST_F(TwoMonitorTest, APickOnEitherReadsItsOwnPixel) {
    StartPicking();
    ASSERT_TRUE(pointer->Glide(Patch.x + 100, Patch.y + 100));
    EXPECT_EQ(Hex(ColorAt(SwatchInside, PatchColor)), Hex(PatchColor));
    // On the second patch's first column: the magnifier's middle block is the
    // patch, the block left of it (one pixel of the picture) the desktop.
    ASSERT_TRUE(pointer->Glide(Second.x, Second.y + 100));
    EXPECT_EQ(Hex(ColorAt(SwatchInside, SecondColor)), Hex(SecondColor));
    ExpectMagnifiedBesideTheDesktop(SecondColor);
    ASSERT_TRUE(pointer->Click(LeftButton));
    EXPECT_TRUE(LayerShownWithin(3s, false));
    // The keyboard focus back to the tool, by the compositor's pointer.
    const auto g = Geometry();
    ASSERT_TRUE(g);
    ASSERT_TRUE(pointer->Glide(g->x + PickField.x, g->y + PickField.y));
    ASSERT_TRUE(pointer->Click(LeftButton));
    EXPECT_EQ(CopyField(PickField), "rgb(43,192,58)");
}

// With a live screen: the stand-in ScreenCast backend behind the real portal
// grants the test's PipeWire stream (TINTWELL_SCREENCAST, with_portal_bus.sh)
// of one colour over the whole output, set at run time. The readout reads the
// stream, not the screen.
class LiveScreenTest : public PickLayerTest {
  protected:
    void SetUp() override {
        PickLayerTest::SetUp();
        ASSERT_TRUE(getenv("TINTWELL_CAST_STATUS")) << "run with TINTWELL_SCREENCAST=WxH";
        status = getenv("TINTWELL_CAST_STATUS");
    }
    static void SetStreamColour(const char* rrggbb) {
        std::ofstream(getenv("TINTWELL_STREAM_COLOUR"), std::ios::trunc) << rrggbb << "\n";
    }
    // A figure of the backend's status file.
    int CastFigure(const char* key) const {
        std::ifstream file(status);
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
        return o.value(key).toInt(-1);
    }
    bool CastFigureWithin(const char* key, int value) {
        return Within(3s, [&] { return CastFigure(key) == value; });
    }
    std::string status;
};

TEST_F(LiveScreenTest, TheReadoutFollowsTheStreamAndALeftPressPicksAndEndsTheSession) {
    SetStreamColour("336699");
    StartPicking();
    EXPECT_EQ(CastFigure("sessions"), 1);
    ASSERT_TRUE(pointer->Glide(150, 600));
    EXPECT_EQ(Hex(ColorAt(SwatchInside, 0x336699)), "336699");
    // The pointer stands still; the screen changes under it.
    SetStreamColour("c0ffee");
    EXPECT_EQ(Hex(ColorAt(SwatchInside, 0xC0FFEE)), "C0FFEE");
    // The magnifier shows the stream's pixels too.
    ASSERT_TRUE(pointer->Click(MiddleButton));
    std::optional<::Window> magnifier;
    ASSERT_TRUE(Within(3s, [&] { return (magnifier = Magnifier()).has_value(); }));
    std::optional<QRgb> middle;
    Within(3s, [&] { return (middle = PixelOf(*magnifier, {1 + 100, 1 + 100})) == 0xC0FFEE; });
    EXPECT_EQ(Hex(middle.value_or(0)), "C0FFEE");
    ASSERT_TRUE(pointer->Click(LeftButton));
    EXPECT_TRUE(LayerShownWithin(3s, false)) << "the layer stays after the pick";
    EXPECT_TRUE(CastFigureWithin("closed", 1)) << "the session stays open after the pick";
    EXPECT_EQ(CopyField(PickField), "rgb(192,255,238)");

    // The next pick brings back the monitors chosen for the first, through
    // the restore token the portal gave it; it asked for the cursor hidden.
    EXPECT_EQ(CastFigure("restored"), 0);
    StartPicking();
    EXPECT_TRUE(CastFigureWithin("restored", 1)) << "the second session sent no restore token";
    ASSERT_TRUE(RunCommand("xdotool key Escape"));
    EXPECT_TRUE(LayerShownWithin(3s, false));
    EXPECT_TRUE(CastFigureWithin("closed", 2));
    EXPECT_EQ(Errors(), "");
}

TEST_F(LiveScreenTest, ARefusedStreamFallsBackToTheFrozenPicture) {
    const std::string folder = status.substr(0, status.rfind('/'));
    std::ofstream(folder + "/TINTWELL_CAST_ANSWER") << "refuse\n";
    SetStreamColour("336699");
    StartPicking();
    // The picture of the screen, where the stream's colour is nowhere.
    ASSERT_TRUE(pointer->Glide(Patch.x + 100, Patch.y + 100));
    EXPECT_EQ(Hex(ColorAt(SwatchInside, PatchColor)), Hex(PatchColor));
    ASSERT_TRUE(pointer->Click(LeftButton));
    EXPECT_TRUE(LayerShownWithin(3s, false));
    EXPECT_EQ(CopyField(PickField), "rgb(192,58,43)");
    std::remove((folder + "/TINTWELL_CAST_ANSWER").c_str());
}

#endif  // TINTWELL_TEST_POINTER_CLIENT

}  // namespace
