#include "picker/screen_picker.h"

#include <optional>
#include <string_view>
#include <utility>

#include "color/code_forms.h"
#include "ids/ids.h"
#include "picker/readout_telling.h"
#include "toolkit/live_screen.h"

namespace {

constexpr int TickMilliseconds = 50;
// Places the 202-pixel magnifier centred over the 416-pixel window, where the
// two panels it hides stand.
constexpr int MagnifierLeft = 107;
constexpr int MagnifierBelowWebPanel = 18;
// The magnifier shows the 25 x 25 pixels around the pointer.
constexpr int MagnifiedRadius = 12;

// The source of the picture the magnifier shows; empty until the first.
tk::Surface ShownMagnified;

bool SameSurface(const tk::Surface& a, const tk::Surface& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

std::u16string RgbCodeOf(ColorValue c) {
    return FormatRgbCode(RedOf(c), GreenOf(c), BlueOf(c));
}

void ShowConverterPanels(bool show) {
    tk::HideGadget(WebPanel, !show);
    tk::HideGadget(PbPanel, !show);
}

void HideMagnifier() {
    tk::HideWindow(MagnifierWindow);
    ShowConverterPanels(true);
}

void ShowMagnifier() {
    ShownMagnified = tk::Surface();  // the next tick draws it whatever it shows
    tk::ResizeWindow(MagnifierWindow, tk::WindowX(MainWindow) + MagnifierLeft,
                     tk::WindowY(MainWindow) + tk::GadgetY(WebPanel) + MagnifierBelowWebPanel,
                     tk::Keep, tk::Keep);
    tk::ShowWindow(MagnifierWindow, false);
    ShowConverterPanels(false);
    tk::NudgeScreenTimer();  // the next tick draws the picture, wherever the pointer rests
}

bool Armed() {
    return tk::GetGadgetState(PickerCheck) != 0;
}

// Presses anywhere reach us by another way than the box's own clicks, and
// either may come in first when the tool is busy. So a press counts by when
// it was made: the press of the click that ticks the box, or any before it,
// picks nothing, and a press made after the tick that came in before it
// picks once the box is ticked.
tk::InputTime ArmedAt = 0;  // 0: not known
std::optional<tk::MousePress> PressWhileUnarmed;

// The last time the picker was armed, and how it ended: a left press made in
// it that comes in after the end still picks, as if the two had come in the
// order they were made; where a change of the box ended it, that change then
// counts after the pick and ticks the box again.
struct ArmedSpan {
    tk::InputTime from = 0, until = 0;
    bool endedByTheBox = false;
};
std::optional<ArmedSpan> LastArmed;

bool MadeBefore(tk::InputTime made, tk::InputTime other) {
    return made != 0 && other != 0 && tk::InputEarlier(made, other);
}

// A quick click's press and release can bear the same time: a press made at
// the moment of the tick is the ticking click's own.
bool MadeNoLaterThan(tk::InputTime made, tk::InputTime other) {
    return made != 0 && other != 0 && !tk::InputEarlier(other, made);
}

bool MadeIn(tk::InputTime made, const ArmedSpan& span) {
    return MadeNoLaterThan(made, span.until) && !MadeNoLaterThan(made, span.from);
}

void FillSwatch(ColorValue c) {
    tk::Drawing swatch = tk::Drawing::OnCanvas(PickSwatch);
    if (swatch) swatch.Fill(1, 1, swatch.Width() - 2, swatch.Height() - 2, c);
    NoteSwatchColor(c);
}

void SetHint(std::string_view line) {
    tk::SetGadgetHint(PickField, std::u16string(line.begin(), line.end()));
}

void StartSampling() {
    tk::AddScreenTimer(MainWindow, PickerTimer, TickMilliseconds);
    tk::SystemServices().wantPressColors(true);
    tk::TakeWindowKeys(MainWindow, true);
    QuietReadout(true);
}

void StopSampling() {
    tk::RemoveWindowTimer(MainWindow, PickerTimer);
    tk::SystemServices().wantPressColors(false);
    tk::TakeWindowKeys(MainWindow, false);
    HideMagnifier();
    QuietReadout(false);  // a pick is told at once
}

void Arm(tk::InputTime at) {
    ArmedAt = at;
    LastArmed.reset();
    StartSampling();
}

// Ends the armed time at the moment given, by the box or by other means.
void Disarm(tk::InputTime at, bool byTheBox) {
    LastArmed = ArmedSpan{ArmedAt, at, byTheBox};
    StopSampling();
}

// A screen pick asked for and not yet ended: its reports count. A live
// screen that stops while picking reports again, with the frozen picture
// that takes its place or why there is none.
bool ScreenPickPending = false;

// Ends every request still open, so that no answer of one that never came
// keeps the next tick from asking again.
void EndDesktopPicks() {
    ScreenPickPending = false;
    DesktopPickPending = false;
    tk::SystemServices().endScreenPick();
}

// Where the picker cannot read the screen: every tick asks anew.
void OnPickerCheckOnDesktop() {
    EndDesktopPicks();
    if (!Armed()) return StopSampling();
    ScreenPickPending = true;
    tk::SystemServices().startScreenPick(tk::WindowHandle(MainWindow), OnScreenPickPrepared,
                                         PickerMouseHook);
}

const char* WhyNoPicture(tk::ScreenPickOutcome outcome) {
    switch (outcome) {
        case tk::ScreenPickOutcome::NoPortal:
            return NoScreenPictureMessage;
        case tk::ScreenPickOutcome::Refused:
            return ScreenPictureRefusedMessage;
        case tk::ScreenPickOutcome::TimedOut:
            return ScreenPictureTimedOutMessage;
        default:
            return ScreenPictureFailedMessage;
    }
}

// What the hint says beside a frozen picture: why the screen is not live.
const char* WhyFrozen(tk::LiveScreenLoss loss) {
    switch (loss) {
        case tk::LiveScreenLoss::None:
            return "";
        case tk::LiveScreenLoss::NoScreenCast:
            return NoScreenCastMessage;
        case tk::LiveScreenLoss::Refused:
            return ScreenCastRefusedMessage;
        case tk::LiveScreenLoss::NoFrames:
            return ScreenCastSilentMessage;
        case tk::LiveScreenLoss::StreamLost:
            return ScreenCastLostMessage;
        default:
            return ScreenCastFailedMessage;
    }
}

}  // namespace

void OnPickerCheck() {
    if (!PickerReadsScreen) return OnPickerCheckOnDesktop();
    if (Armed()) {
        Arm(tk::CurrentEvent().time);
        const std::optional<tk::MousePress> early = std::exchange(PressWhileUnarmed, std::nullopt);
        if (early && MadeBefore(ArmedAt, early->time)) PickerMouseHook(*early);
    } else {
        Disarm(tk::CurrentEvent().time, true);
    }
}

void OnScreenPickPrepared(tk::ScreenPickOutcome outcome) {
    if (!ScreenPickPending) return;  // ended meanwhile
    if (outcome == tk::ScreenPickOutcome::Ready && Armed()) {
        SetHint(WhyFrozen(tk::WhyNotLive()));
        ArmedAt = 0;  // presses come from the pick layer, all after this
        return StartSampling();
    }
    ScreenPickPending = false;
    tk::SystemServices().endScreenPick();
    tk::SetGadgetState(PickerCheck, 0);  // raises no event
    StopSampling();
    if (outcome == tk::ScreenPickOutcome::Ready) return;
    SetHint(WhyNoPicture(outcome));
    // The desktop's own picker may still give one colour.
    DesktopPickPending = true;
    tk::SystemServices().pickColor(tk::WindowHandle(MainWindow), OnDesktopPick);
}

void OnPickerTick() {
    // One sample serves both, read at one moment: the picture around the
    // pointer and the colour under it.
    const bool magnifying = tk::IsWindowVisible(MagnifierWindow);
    tk::PointerSample sample = tk::SystemServices().samplePointer(magnifying ? MagnifiedRadius : 0);
    // The same pixels as last time make the same picture: it stays as it is.
    if (magnifying && !SameSurface(sample.around, ShownMagnified)) {
        tk::SetGadgetImage(MagnifierImage,
                           ShowMagnified(MagnifierBitmap, sample.around, 200, 200, 8));
        ShownMagnified = std::move(sample.around);
    }
    const ColorValue c = sample.pixel;
    // A pixel that could not be read is no colour.
    if (c >= 0 && c != LastSampledColor) {
        LastSampledColor = c;
        tk::SetGadgetText(PickField, RgbCodeOf(c));
        FillSwatch(c);
    }
    // The keys' extra ticks do not hasten the telling.
    if (tk::CurrentEvent().kind == tk::EventKind::Timer) TellReadoutOnTick();
}

tk::ImageHandle ShowMagnified(int image, const tk::Surface& source, int width, int height,
                              int factor) {
    tk::FreeImage(image);
    tk::NewImage(image, width, height);
    if (factor < 1) return tk::ImageID(image);
    if (tk::Surface* picture = tk::ImageSurface(tk::ImageID(image))) {
        tk::EnlargeNearest(*picture, source, factor);
        tk::OutlineRect(*picture, width / 2 - 4, height / 2 - 4, 8, 8, MakeColor(0, 0, 0));
        tk::OutlineRect(*picture, width / 2 - 5, height / 2 - 5, 10, 10, MakeColor(255, 255, 255));
    }
    return tk::ImageID(image);
}

namespace {

// Disarms and writes the colour of the press's pixel into the field.
void PickWith(const tk::MousePress& press) {
    Disarm(press.time, false);
    // Without a readable pixel under a known place the press picks nothing.
    const ColorValue c = press.hasColor ? press.color
                         : press.hasPosition
                             ? tk::SystemServices().screenPixel(press.position.x, press.position.y)
                             : -1;
    tk::SetGadgetState(PickerCheck, 0);  // raises no event
    if (c >= 0) tk::SetGadgetText(PickField, RgbCodeOf(c));
    // The picture read, the layer over the screen goes.
    if (!PickerReadsScreen) EndDesktopPicks();
}

// A left press made while armed that comes in after the armed time ended. A
// click on the box itself ends it so when the click is taken in before the
// press: the press picks, and the click, counted after it, ticks the box
// again.
bool PickedLate(const tk::MousePress& press) {
    if (press.button != tk::ObservedButton::Left || !LastArmed || !MadeIn(press.time, *LastArmed))
        return false;
    const ArmedSpan ended = *LastArmed;
    PickWith(press);
    if (ended.endedByTheBox) {
        tk::SetGadgetState(PickerCheck, 1);
        Arm(ended.until);
    }
    return true;
}

}  // namespace

void PickerMouseHook(const tk::MousePress& press) {
    if (!Armed()) {
        if (!PickedLate(press)) PressWhileUnarmed = press;
        return;
    }
    if (MadeNoLaterThan(press.time, ArmedAt)) return;
    if (press.button == tk::ObservedButton::Middle) {
        if (tk::IsWindowVisible(MagnifierWindow))
            HideMagnifier();
        else
            ShowMagnifier();
    }
    if (press.button == tk::ObservedButton::Left) PickWith(press);
}

void OnDesktopPick(tk::PickOutcome outcome, tk::Color color) {
    if (!DesktopPickPending) return;  // ended meanwhile
    DesktopPickPending = false;
    tk::SetGadgetState(PickerCheck, 0);  // raises no event
    if (outcome == tk::PickOutcome::Picked && color >= 0) {
        SetHint("");
        tk::SetGadgetText(PickField, RgbCodeOf(color));
        FillSwatch(color);
        TellReadout();
    } else if (outcome == tk::PickOutcome::NoPicker) {
        const std::string_view line = NoDesktopPickerMessage;
        const std::u16string text(line.begin(), line.end());
        tk::SetGadgetHint(PickField, text);
        tk::ShowNotice(u"Tintwell", u"tintwell: " + text + u"\n", true);
    }
}

void OnPickerKey() {
    // Only while the live readout runs: nothing follows the pointer otherwise.
    if (!Armed() || !tk::IsWindowTimerRunning(MainWindow, PickerTimer)) return;
    const tk::Event& e = tk::CurrentEvent();
    const int step = e.shift ? 10 : 1;
    const tk::Point p = tk::PhysicalPointerPosition();
    switch (e.type) {
        case tk::LeftKey:
        case tk::RightKey:
        case tk::UpKey:
        case tk::DownKey: {
            const int dx = e.type == tk::LeftKey ? -step : e.type == tk::RightKey ? step : 0;
            const int dy = e.type == tk::UpKey ? -step : e.type == tk::DownKey ? step : 0;
            tk::SystemServices().movePointer({p.x + dx, p.y + dy});
            OnPickerTick();  // the readout and the magnifier follow at once
            break;
        }
        case tk::ReturnKey:
            PickerMouseHook({tk::ObservedButton::Left, true, p, false, -1, e.time});
            break;
        case tk::EscapeKey:
            tk::SetGadgetState(PickerCheck, 0);
            if (!PickerReadsScreen) return OnPickerCheck();  // the layer goes too
            Disarm(e.time, false);
            break;
        default:
            break;
    }
}
