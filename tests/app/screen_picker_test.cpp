// The screen picker over a fake screen: ticks driven directly, presses
// handed to the observer as the platform would.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>
#include <utility>

#include "color/code_forms.h"
#include "picker/screen_picker.h"
#include "tests/app/main_window_fixture.h"
#include "toolkit/live_screen.h"

namespace {

using tk::ObservedButton;

// A screen whose every pixel is a function of its place, unless set.
struct FakeScreen {
    ColorValue fill = 0;
    std::map<std::pair<int, int>, ColorValue> set;
    tk::Point pointer{640, 512};
    ColorValue At(int x, int y) const {
        auto it = set.find({x, y});
        return it != set.end() ? it->second : fill;
    }
};

class ScreenPickerTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        LastSampledColor = 0;
        auto& s = tk::SystemServices();
        s.pointerPosition = [this] { return screen.pointer; };
        s.movePointer = [this](tk::Point to) { screen.pointer = to; };
        s.screenPixel = [this](int x, int y) { return screen.At(x, y); };
        s.grabScreen = [this](const tk::Rect& r) {
            tk::Surface picture(r.width, r.height, 0);
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x)
                    picture.pixels[std::size_t(y) * r.width + x] =
                        tk::PixelFromColor(screen.At(r.x + x, r.y + y));
            return picture;
        };
        s.samplePointer = tk::SamplePointerBySteps;
    }
    static void ClickPickerCheck() {
        static_cast<QAbstractButton*>(Widget(tk::GadgetHandle(PickerCheck)))->click();
    }
    static bool Armed() { return tk::GetGadgetState(PickerCheck) != 0; }
    static bool Running() { return tk::IsWindowTimerRunning(MainWindow, PickerTimer); }
    static bool Magnifying() { return tk::IsWindowVisible(MagnifierWindow); }
    static bool PanelsShown() {
        return !tk::IsGadgetHidden(WebPanel) && !tk::IsGadgetHidden(PbPanel);
    }
    // A key pressed in the main window, as the backend reports it: whether
    // the window took it.
    static bool Key(int key, bool shift = false) {
        return tk::core::KeyPress(tk::WindowHandle(MainWindow), key, shift);
    }
    static void Press(ObservedButton button, bool withPosition = true, tk::Point at = {5, 5}) {
        PickerMouseHook({button, withPosition, at});
    }

    tk::ScopedServices services;
    FakeScreen screen;
};

TEST_F(ScreenPickerTest, TheThreeStatesAndTheirTransitions) {
    EXPECT_FALSE(Armed() || Running() || Magnifying());
    Press(ObservedButton::Middle);  // idle: nothing
    EXPECT_FALSE(Magnifying());

    ClickPickerCheck();
    EXPECT_TRUE(Armed() && Running());
    EXPECT_FALSE(Magnifying());

    Press(ObservedButton::Middle);
    EXPECT_TRUE(Magnifying());
    EXPECT_FALSE(PanelsShown());
    EXPECT_EQ(tk::WindowX(MagnifierWindow), tk::WindowX(MainWindow) + 107);
    EXPECT_EQ(tk::WindowY(MagnifierWindow), tk::WindowY(MainWindow) + 404 + 18);
    EXPECT_EQ(tk::WindowWidth(MagnifierWindow), 202);
    Press(ObservedButton::Middle);
    EXPECT_FALSE(Magnifying());
    EXPECT_TRUE(PanelsShown());

    Press(ObservedButton::Middle);
    ClickPickerCheck();  // unchecked by the user (the keyboard does the same)
    EXPECT_FALSE(Armed() || Running() || Magnifying());
    EXPECT_TRUE(PanelsShown());
}

TEST_F(ScreenPickerTest, TheMagnifierStandsWhereTheWebPanelIsWhenFolded) {
    Pointer(CollapseToggle, tk::core::PointerAction::LeftDown, 5, 5, tk::LeftButtonBit);
    ClickPickerCheck();
    Press(ObservedButton::Middle);
    EXPECT_EQ(tk::WindowY(MagnifierWindow), tk::WindowY(MainWindow) + 59 + 18);
}

TEST_F(ScreenPickerTest, TicksWriteOnlyChangedColours) {
    ClickPickerCheck();
    screen.fill = 0;  // black first: the same as the start value
    OnPickerTick();
    EXPECT_EQ(tk::GetGadgetText(PickField), u"");
    EXPECT_EQ(Pixel(PickSwatch, 5, 5), Palette.PanelBackColor);

    screen.fill = MakeColor(26, 43, 60);
    OnPickerTick();
    EXPECT_EQ(tk::GetGadgetText(PickField), u"rgb(26,43,60)");
    EXPECT_EQ(LastSampledColor, MakeColor(26, 43, 60));
    EXPECT_EQ(Pixel(PickSwatch, 1, 1), MakeColor(26, 43, 60));
    EXPECT_EQ(Pixel(PickSwatch, 182, 53), MakeColor(26, 43, 60));
    EXPECT_EQ(Pixel(PickSwatch, 0, 0), Palette.SwatchFrameColor);  // the frame stays

    tk::SetGadgetText(PickField, u"#1A2B3C");  // rewritten in the meantime
    OnPickerTick();
    EXPECT_EQ(tk::GetGadgetText(PickField), u"#1A2B3C");
    screen.fill = -1;  // a pixel that cannot be read is no colour: nothing changes
    OnPickerTick();
    EXPECT_EQ(tk::GetGadgetText(PickField), u"#1A2B3C");
    EXPECT_EQ(LastSampledColor, MakeColor(26, 43, 60));
    EXPECT_EQ(Pixel(PickSwatch, 5, 5), MakeColor(26, 43, 60));
    screen.fill = MakeColor(255, 255, 255);  // a white that was read is written
    OnPickerTick();
    EXPECT_EQ(tk::GetGadgetText(PickField), u"rgb(255,255,255)");
}

TEST_F(ScreenPickerTest, ALeftPressPicksDisarmsAndLeavesTheSwatch) {
    ClickPickerCheck();
    screen.fill = MakeColor(26, 43, 60);
    OnPickerTick();
    screen.set[{5, 5}] = MakeColor(255, 0, 0);
    Press(ObservedButton::Middle);
    Press(ObservedButton::Left, true, {5, 5});
    EXPECT_EQ(tk::GetGadgetText(PickField), u"rgb(255,0,0)");
    EXPECT_FALSE(Armed() || Running() || Magnifying());
    EXPECT_TRUE(PanelsShown());
    EXPECT_EQ(Pixel(PickSwatch, 5, 5), MakeColor(26, 43, 60));
    EXPECT_EQ(LastSampledColor, MakeColor(26, 43, 60));

    Press(ObservedButton::Left, true, {9, 9});  // disarmed: nothing
    EXPECT_EQ(tk::GetGadgetText(PickField), u"rgb(255,0,0)");

    // A press whose place or pixel cannot be read disarms and picks nothing.
    screen.set[{7, 7}] = -1;
    for (bool withPosition : {false, true}) {
        ClickPickerCheck();
        Press(ObservedButton::Left, withPosition, {7, 7});
        EXPECT_EQ(tk::GetGadgetText(PickField), u"rgb(255,0,0)") << withPosition;
        EXPECT_FALSE(Armed() || Running()) << withPosition;
    }
}

// Presses anywhere come in by another way than the box's own clicks: each
// counts by when it was made, whichever came in first.
TEST_F(ScreenPickerTest, APressCountsByWhenItWasMadeNotWhenItCameIn) {
    screen.set[{5, 5}] = MakeColor(255, 0, 0);
    const auto tickBoxAt = [](tk::InputTime made) {
        tk::SetGadgetState(PickerCheck, 1);
        tk::detail::Dispatch({tk::EventKind::Gadget, MainWindow, PickerCheck, 0, 0, false, made});
    };
    const auto pressAt = [](tk::InputTime made) {
        PickerMouseHook({ObservedButton::Left, true, {5, 5}, false, -1, made});
    };
    const auto field = [] { return tk::GetGadgetText(PickField); };

    tickBoxAt(1000);
    pressAt(990);  // the press of the click that ticked the box
    EXPECT_TRUE(Armed() && Running());
    EXPECT_EQ(field(), u"");
    pressAt(1010);
    EXPECT_EQ(field(), u"rgb(255,0,0)");
    EXPECT_FALSE(Armed() || Running());

    tk::SetGadgetText(PickField, u"");
    pressAt(2010);  // made after the tick, come in before it
    tickBoxAt(2000);
    EXPECT_EQ(field(), u"rgb(255,0,0)");
    EXPECT_FALSE(Armed() || Running());

    // Across the clock's wrap; and a time not known counts as ever.
    tk::SetGadgetText(PickField, u"");
    pressAt(0xFFFFFFF0u);
    tickBoxAt(5);
    pressAt(0xFFFFFFF8u);
    EXPECT_TRUE(Armed());
    EXPECT_EQ(field(), u"");
    pressAt(0);
    EXPECT_EQ(field(), u"rgb(255,0,0)");
}

// A left press on the box while armed picks, and the click then ticks the box
// again: the picker stays armed with the picked text, whether the press or
// the box's click comes in first. A press made before the armed time ended
// by other means (Escape) still picks and leaves the box unticked.
TEST_F(ScreenPickerTest, APressMadeWhileArmedPicksWhicheverComesInFirst) {
    screen.set[{5, 5}] = MakeColor(255, 0, 0);
    const auto boxAt = [](int state, tk::InputTime made) {
        tk::SetGadgetState(PickerCheck, state);
        tk::detail::Dispatch({tk::EventKind::Gadget, MainWindow, PickerCheck, 0, 0, false, made});
    };
    const auto pressAt = [](tk::InputTime made) {
        PickerMouseHook({ObservedButton::Left, true, {5, 5}, false, -1, made});
    };
    const auto escapeAt = [](tk::InputTime made) {
        tk::detail::Dispatch({tk::EventKind::Key, MainWindow, 0, tk::EscapeKey, 0, false, made});
    };
    const auto field = [] { return tk::GetGadgetText(PickField); };
    struct Case {
        const char* order;
        bool clickFirst;
    };
    for (const Case c : {Case{"press first", false}, Case{"click first", true}}) {
        SCOPED_TRACE(c.order);
        tk::SetGadgetText(PickField, u"");
        boxAt(1, 1000);
        if (c.clickFirst) {
            boxAt(0, 1200);  // the click's release, taken in first
            pressAt(1100);   // its press, made while armed
        } else {
            pressAt(1100);
            boxAt(1, 1200);
        }
        EXPECT_EQ(field(), u"rgb(255,0,0)");
        EXPECT_TRUE(Armed() && Running());
        // Armed again from the click on: a press of before it picks nothing
        // more, one after it picks and unticks.
        tk::SetGadgetText(PickField, u"");
        pressAt(1150);
        EXPECT_EQ(field(), u"");
        pressAt(1300);
        EXPECT_EQ(field(), u"rgb(255,0,0)");
        EXPECT_FALSE(Armed() || Running());
        boxAt(0, 0);
    }

    tk::SetGadgetText(PickField, u"");
    boxAt(1, 2000);
    escapeAt(2200);
    EXPECT_FALSE(Armed() || Running());
    pressAt(2100);
    EXPECT_EQ(field(), u"rgb(255,0,0)");
    EXPECT_FALSE(Armed() || Running());
    pressAt(2300);  // made after the end: nothing
    tk::SetGadgetText(PickField, u"");
    pressAt(2400);
    EXPECT_EQ(field(), u"");
}

TEST_F(ScreenPickerTest, TheMagnifierShowsTwentyFivePixelsInBlocksOfEightWithTwoRings) {
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            screen.set[{300 - 12 + x, 200 - 12 + y}] = MakeColor(x * 10, y * 10, 77);
    screen.pointer = {300, 200};
    ClickPickerCheck();
    Press(ObservedButton::Middle);
    OnPickerTick();
    const tk::Surface* picture = tk::FindGadget(MagnifierImage)->surface.get();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width, 200);
    struct Case {
        int x, y;
        ColorValue color;
    };
    const Case cases[] = {
        {0, 0, MakeColor(0, 0, 77)},
        {7, 7, MakeColor(0, 0, 77)},
        {8, 0, MakeColor(10, 0, 77)},
        {199, 199, MakeColor(240, 240, 77)},
        {192, 8, MakeColor(240, 10, 77)},
        {97, 97, MakeColor(120, 120, 77)},
        {102, 102, MakeColor(120, 120, 77)},
        {96, 96, 0},
        {103, 100, 0},
        {95, 95, 0xFFFFFF},
        {104, 104, 0xFFFFFF},
        {94, 94, MakeColor(110, 110, 77)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tk::PixelAt(*picture, c.x, c.y), c.color) << c.x << "," << c.y;
}

TEST_F(ScreenPickerTest, ShowMagnifiedFillsTheImageAnewEachTime) {
    screen.fill = MakeColor(1, 2, 3);
    const tk::Surface copy = tk::SystemServices().grabScreen({0, 0, 25, 25});
    const tk::ImageHandle first = ShowMagnified(MagnifierBitmap, copy, 200, 200, 8);
    ASSERT_NE(first, 0);
    EXPECT_EQ(tk::ImageCount(), 3);  // with the two arrow images
    const tk::ImageHandle second = ShowMagnified(MagnifierBitmap, copy, 40, 30, 4);
    EXPECT_EQ(tk::ImageCount(), 3);
    EXPECT_EQ(tk::ImageWidth(MagnifierBitmap), 40);
    EXPECT_EQ(tk::PixelAt(*tk::ImageSurface(second), 39, 29), MakeColor(1, 2, 3));
    EXPECT_EQ(tk::PixelAt(*tk::ImageSurface(second), 16, 11), 0);  // the inner ring
}

// Where the screen cannot be read (a Wayland desktop) a tick asks, through
// the screen pick's seam, for a picture of the screen; ready, the picker runs
// over it as anywhere (the fake screen stands in for the picture), and where
// none comes the desktop's own picker is asked for one colour.
class DesktopPickerTest : public ScreenPickerTest {
  protected:
    void SetUp() override {
        ScreenPickerTest::SetUp();
        PickerReadsScreen = false;
        auto& s = tk::SystemServices();
        s.pickColor = [this](tk::NativeHandle owner, tk::PickedColorHandler done) {
            ++picksStarted;
            pickOwner = owner;
            if (answerAtOnce) return done(*answerAtOnce, -1);
            pending = done;
        };
        s.startScreenPick = [this](tk::NativeHandle owner, tk::ScreenPickHandler done,
                                   tk::MouseObserver presses) {
            ++picturesAsked;
            pickOwner = owner;
            observer = presses;
            if (pictureAtOnce) return done(*pictureAtOnce);
            picturePending = done;
        };
        // An ended pick's answers never come, as the backend promises.
        s.endScreenPick = [this] {
            ++ends;
            pending = nullptr;
            picturePending = nullptr;
        };
    }
    void TearDown() override {
        PickerReadsScreen = true;
        DesktopPickPending = false;
        ScreenPickerTest::TearDown();
    }
    void Answer(tk::PickOutcome outcome, tk::Color color = -1) {
        ASSERT_TRUE(pending);
        std::exchange(pending, nullptr)(outcome, color);
    }
    void Picture(tk::ScreenPickOutcome outcome) {
        ASSERT_TRUE(picturePending);
        std::exchange(picturePending, nullptr)(outcome);
    }
    static QString Hint() {
        return static_cast<QLineEdit*>(Widget(tk::GadgetHandle(PickField)))->placeholderText();
    }

    int picksStarted = 0;
    int picturesAsked = 0;
    int ends = 0;
    tk::NativeHandle pickOwner = 0;
    tk::PickedColorHandler pending = nullptr;
    tk::ScreenPickHandler picturePending = nullptr;
    tk::MouseObserver observer = nullptr;
    std::optional<tk::PickOutcome> answerAtOnce;
    std::optional<tk::ScreenPickOutcome> pictureAtOnce;
};

TEST_F(DesktopPickerTest, WithAPictureThePickerRunsOverItAndALayerPressPicks) {
    tk::SetGadgetHint(PickField, u"an earlier failure");
    screen.fill = MakeColor(26, 43, 60);
    ClickPickerCheck();
    EXPECT_EQ(picturesAsked, 1);
    EXPECT_EQ(pickOwner, tk::WindowHandle(MainWindow));
    EXPECT_TRUE(Armed());
    EXPECT_FALSE(Running());  // nothing to read before the picture
    Picture(tk::ScreenPickOutcome::Ready);
    EXPECT_TRUE(Armed() && Running());
    EXPECT_EQ(Hint(), "");
    OnPickerTick();
    EXPECT_EQ(tk::GetGadgetText(PickField), u"rgb(26,43,60)");

    // The layer's presses reach the picker as the observer's would.
    ASSERT_NE(observer, nullptr);
    observer({ObservedButton::Middle, true, {5, 5}});
    EXPECT_TRUE(Magnifying());
    const int endsBefore = ends;
    observer({ObservedButton::Left, true, {5, 5}, true, MakeColor(255, 0, 0)});
    EXPECT_EQ(tk::GetGadgetText(PickField), u"rgb(255,0,0)");
    EXPECT_FALSE(Armed() || Running() || Magnifying());
    EXPECT_GT(ends, endsBefore);  // the layer goes with the pick
    EXPECT_EQ(picksStarted, 0);   // the desktop's picker was never needed
}

// Where the screen is not live, the hint says why beside the frozen picture;
// a live screen lost while picking reports again, and the pick goes on over
// the picture that replaced it, or ends where none came.
TEST_F(DesktopPickerTest, AFrozenPictureSaysWhyTheScreenIsNotLive) {
    struct Case {
        tk::LiveScreenLoss loss;
        const char* hint;
    } cases[] = {
        {tk::LiveScreenLoss::None, ""},
        {tk::LiveScreenLoss::NoScreenCast, NoScreenCastMessage},
        {tk::LiveScreenLoss::Refused, ScreenCastRefusedMessage},
        {tk::LiveScreenLoss::Failed, ScreenCastFailedMessage},
        {tk::LiveScreenLoss::NoFrames, ScreenCastSilentMessage},
    };
    for (const Case& c : cases) {
        ClickPickerCheck();
        tk::SetWhyNotLive(c.loss);
        Picture(tk::ScreenPickOutcome::Ready);
        EXPECT_EQ(Hint().toStdString(), c.hint);
        EXPECT_TRUE(Armed() && Running());
        ClickPickerCheck();
    }

    ClickPickerCheck();
    const tk::ScreenPickHandler report = picturePending;
    tk::SetWhyNotLive(tk::LiveScreenLoss::None);
    Picture(tk::ScreenPickOutcome::Ready);
    tk::SetWhyNotLive(tk::LiveScreenLoss::StreamLost);
    report(tk::ScreenPickOutcome::Ready);
    EXPECT_EQ(Hint().toStdString(), ScreenCastLostMessage);
    EXPECT_TRUE(Armed() && Running());
    report(tk::ScreenPickOutcome::Failed);  // and then no picture either
    EXPECT_FALSE(Armed() || Running());
    EXPECT_EQ(Hint().toStdString(), ScreenPictureFailedMessage);
    tk::SetWhyNotLive(tk::LiveScreenLoss::None);
}

TEST_F(DesktopPickerTest, EscapeOrAnUntickEndsThePickAndALateAnswerIsIgnored) {
    tk::SetGadgetText(PickField, u"#1A2B3C");
    pictureAtOnce = tk::ScreenPickOutcome::Ready;
    ClickPickerCheck();
    ASSERT_TRUE(Running());
    int endsBefore = ends;
    ASSERT_TRUE(Key(tk::EscapeKey));
    EXPECT_FALSE(Armed() || Running());
    EXPECT_GT(ends, endsBefore);
    EXPECT_EQ(tk::GetGadgetText(PickField), u"#1A2B3C");

    pictureAtOnce.reset();
    ClickPickerCheck();
    const tk::ScreenPickHandler stale = picturePending;
    ASSERT_NE(stale, nullptr);
    endsBefore = ends;
    ClickPickerCheck();  // unticked while the request is open
    EXPECT_GT(ends, endsBefore);
    stale(tk::ScreenPickOutcome::Ready);  // a portal answering all the same
    EXPECT_FALSE(Armed() || Running());
    stale(tk::ScreenPickOutcome::Refused);
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(picksStarted, 0);
}

TEST_F(DesktopPickerTest, NoPictureUnticksSaysWhyAndAsksTheDesktopsPicker) {
    struct Case {
        tk::ScreenPickOutcome outcome;
        bool atOnce;
        const char* hint;
    } cases[] = {
        {tk::ScreenPickOutcome::NoPortal, true, NoScreenPictureMessage},
        {tk::ScreenPickOutcome::NoPortal, false, NoScreenPictureMessage},
        {tk::ScreenPickOutcome::Refused, false, ScreenPictureRefusedMessage},
        {tk::ScreenPickOutcome::Failed, false, ScreenPictureFailedMessage},
        {tk::ScreenPickOutcome::TimedOut, false, ScreenPictureTimedOutMessage},
    };
    for (const Case& c : cases) {
        const int row = static_cast<int>(&c - cases);
        tk::SetGadgetText(PickField, u"#1A2B3C");
        tk::Drawing::OnCanvas(PickSwatch).Fill(1, 1, 182, 53, MakeColor(1, 2, 3));
        pictureAtOnce = c.atOnce ? std::optional(c.outcome) : std::nullopt;
        const int picksBefore = picksStarted;
        ClickPickerCheck();
        if (!c.atOnce) Picture(c.outcome);
        EXPECT_FALSE(Armed() || Running()) << row;
        EXPECT_EQ(tk::GetGadgetText(PickField), u"#1A2B3C") << row;
        EXPECT_EQ(Pixel(PickSwatch, 5, 5), MakeColor(1, 2, 3)) << row;
        EXPECT_EQ(Hint(), c.hint) << row;
        EXPECT_EQ(picksStarted, picksBefore + 1) << row;
        Answer(tk::PickOutcome::Cancelled);
        EXPECT_EQ(Hint(), c.hint) << row;  // a cancel says nothing new
    }
}

TEST_F(DesktopPickerTest, TheDesktopsPickerGivesTheColourOrSaysItIsMissing) {
    pictureAtOnce = tk::ScreenPickOutcome::NoPortal;
    ClickPickerCheck();
    EXPECT_EQ(pickOwner, tk::WindowHandle(MainWindow));
    Answer(tk::PickOutcome::Picked, MakeColor(42, 111, 151));
    EXPECT_EQ(tk::GetGadgetText(PickField), u"rgb(42,111,151)");
    EXPECT_EQ(Pixel(PickSwatch, 1, 1), MakeColor(42, 111, 151));
    EXPECT_EQ(Pixel(PickSwatch, 182, 53), MakeColor(42, 111, 151));
    EXPECT_EQ(Pixel(PickSwatch, 0, 0), Palette.SwatchFrameColor);
    EXPECT_FALSE(Armed());
    EXPECT_TRUE(PanelsShown());
    EXPECT_EQ(Hint(), "");  // a successful pick clears the earlier why

    for (const bool atOnce : {false, true}) {
        tk::SetGadgetText(PickField, u"#1A2B3C");
        answerAtOnce = atOnce ? std::optional(tk::PickOutcome::NoPicker) : std::nullopt;
        testing::internal::CaptureStderr();
        ClickPickerCheck();
        if (!atOnce) Answer(tk::PickOutcome::NoPicker);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("tintwell: ") + NoDesktopPickerMessage + "\n");
        EXPECT_EQ(Hint(), NoDesktopPickerMessage);
        EXPECT_EQ(tk::GetGadgetText(PickField), u"#1A2B3C");
        EXPECT_FALSE(Armed());
    }
}

TEST_F(DesktopPickerTest, AnAnswerThatNeverComesBlocksNoLaterTick) {
    pictureAtOnce = tk::ScreenPickOutcome::Failed;
    ClickPickerCheck();
    ASSERT_TRUE(pending);  // the desktop's picker, which never answers
    const tk::PickedColorHandler stale = pending;
    const int endsBefore = ends;
    pictureAtOnce = tk::ScreenPickOutcome::Ready;
    ClickPickerCheck();
    EXPECT_GT(ends, endsBefore);  // the open pick was closed
    EXPECT_EQ(picturesAsked, 2);
    EXPECT_TRUE(Armed() && Running());
    stale(tk::PickOutcome::Picked, MakeColor(9, 9, 9));  // late: ignored
    EXPECT_TRUE(Armed() && Running());
    EXPECT_NE(tk::GetGadgetText(PickField), u"rgb(9,9,9)");
}

TEST_F(ScreenPickerTest, ArrowsMoveThePointerAndTheReadoutAndMagnifierFollowAtOnce) {
    struct Case {
        int key;
        bool shift;
        tk::Point to;
    };
    const Case cases[] = {
        {tk::RightKey, false, {301, 200}}, {tk::DownKey, false, {301, 201}},
        {tk::LeftKey, false, {300, 201}},  {tk::UpKey, false, {300, 200}},
        {tk::RightKey, true, {310, 200}},  {tk::DownKey, true, {310, 210}},
        {tk::LeftKey, true, {300, 210}},   {tk::UpKey, true, {300, 200}},
    };
    screen.pointer = {300, 200};
    ClickPickerCheck();
    Press(ObservedButton::Middle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key * 10 + c.shift);
        const ColorValue there = MakeColor(c.to.x - 290, c.to.y - 190, 7);
        screen.set[{c.to.x, c.to.y}] = there;
        ASSERT_TRUE(Key(c.key, c.shift));
        EXPECT_EQ(screen.pointer.x, c.to.x);
        EXPECT_EQ(screen.pointer.y, c.to.y);
        EXPECT_EQ(tk::GetGadgetText(PickField), FormatRgbCode(c.to.x - 290, c.to.y - 190, 7));
        EXPECT_EQ(Pixel(PickSwatch, 9, 9), there);
        const tk::Surface* picture = tk::FindGadget(MagnifierImage)->surface.get();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(tk::PixelAt(*picture, 100, 100), there);  // the middle block
    }
    EXPECT_TRUE(Armed() && Running() && Magnifying());
}

TEST_F(ScreenPickerTest, ReturnPicksAsALeftPressAndEscapeOnlyDisarms) {
    screen.fill = MakeColor(26, 43, 60);
    screen.pointer = {40, 50};
    ClickPickerCheck();
    OnPickerTick();
    screen.set[{40, 50}] = MakeColor(255, 0, 0);
    Press(ObservedButton::Middle);
    ASSERT_TRUE(Key(tk::ReturnKey));
    EXPECT_EQ(tk::GetGadgetText(PickField), u"rgb(255,0,0)");
    EXPECT_FALSE(Armed() || Running() || Magnifying());
    EXPECT_TRUE(PanelsShown());
    EXPECT_EQ(Pixel(PickSwatch, 5, 5), MakeColor(26, 43, 60));
    EXPECT_FALSE(Key(tk::ReturnKey));  // disarmed: the keys go on to the widgets

    ClickPickerCheck();
    Press(ObservedButton::Middle);
    screen.set[{40, 50}] = MakeColor(0, 255, 0);  // not sampled before the key
    ASSERT_TRUE(Key(tk::EscapeKey));
    EXPECT_FALSE(Armed() || Running() || Magnifying());
    EXPECT_TRUE(PanelsShown());
    EXPECT_EQ(tk::GetGadgetText(PickField), u"rgb(255,0,0)");
    EXPECT_EQ(Pixel(PickSwatch, 5, 5), MakeColor(26, 43, 60));
    EXPECT_EQ(LastSampledColor, MakeColor(26, 43, 60));
    EXPECT_EQ(screen.pointer.x, 40);
    EXPECT_EQ(screen.pointer.y, 50);
    EXPECT_FALSE(Key(tk::LeftKey));
}

TEST_F(ScreenPickerTest, KeysReachTheFocusedFieldUnlessTheLiveReadoutRuns) {
    auto* field = static_cast<QLineEdit*>(Widget(tk::GadgetHandle(PickField)));
    const auto pressLeft = [field] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    };
    tk::SetGadgetText(PickField, u"rgb(1,2,3)");
    field->setCursorPosition(5);
    screen.pointer = {300, 200};
    pressLeft();  // idle: the caret moves
    EXPECT_EQ(field->cursorPosition(), 4);
    EXPECT_EQ(screen.pointer.x, 300);

    // Checked without the timer, as where no live readout is possible.
    tk::SetGadgetState(PickerCheck, 1);
    EXPECT_FALSE(Key(tk::RightKey));
    EXPECT_EQ(screen.pointer.x, 300);

    ClickPickerCheck();  // unchecks
    ClickPickerCheck();  // arms
    ASSERT_TRUE(Running());
    pressLeft();
    EXPECT_EQ(field->cursorPosition(), 4);
    EXPECT_EQ(screen.pointer.x, 299);
}

}  // namespace

// While armed the readout changes every tick; a screen reader hears of it
// every tenth (twice a second), and of a pick at once.
TEST_F(ScreenPickerTest, TheReadoutIsToldTwiceASecondAndAPickAtOnce) {
    const auto told = [] { return tk::GadgetAccess(PickSwatch).description; };
    ClickPickerCheck();
    for (int i = 1; i <= 25; ++i) {
        screen.fill = MakeColor(i, 0, 0);
        tk::core::TimerEvent(tk::WindowHandle(MainWindow), PickerTimer);
        const std::u16string expected = i < 10 ? u"" : i < 20 ? u"rgb(10,0,0)" : u"rgb(20,0,0)";
        ASSERT_EQ(told(), expected) << "tick " << i;
    }
    // The keys' own ticks follow the pointer at once but are told with the timer's.
    screen.fill = MakeColor(0, 0, 99);
    for (int i = 0; i < 12; ++i)
        Key(tk::RightKey);
    EXPECT_EQ(tk::GetGadgetText(PickField), u"rgb(0,0,99)");
    EXPECT_EQ(told(), u"rgb(20,0,0)");

    Press(ObservedButton::Left);
    EXPECT_EQ(told(), u"rgb(0,0,99)");
    QWidget* magnifier = Widget(tk::WindowHandle(MagnifierWindow));
    EXPECT_EQ(magnifier->accessibleName(), "Magnifier");
    EXPECT_EQ(magnifier->accessibleDescription(), "rgb(0,0,99)");
}
