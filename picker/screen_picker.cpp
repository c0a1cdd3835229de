#include "picker/screen_picker.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "color/code_forms.h"
#include "ids/ids.h"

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

bool MadeBefore(tk::InputTime made, tk::InputTime other) {
    return made != 0 && other != 0 && tk::InputEarlier(made, other);
}

// A quick click's press and release can bear the same time: a press made at
// the moment of the tick is the ticking click's own.
bool MadeNoLaterThan(tk::InputTime made, tk::InputTime other) {
    return made != 0 && other != 0 && !tk::InputEarlier(other, made);
}

void FillSwatch(ColorValue c) {
    tk::Drawing swatch = tk::Drawing::OnCanvas(PickSwatch);
    if (swatch) swatch.Fill(1, 1, swatch.Width() - 2, swatch.Height() - 2, c);
}

// Where the desktop must pick for us: one pick per tick of the box, and a
// second tick while it is open starts none.
void PickOnDesktop() {
    if (!Armed() || DesktopPickPending) return;
    DesktopPickPending = true;
    tk::SystemServices().pickColor(tk::WindowHandle(MainWindow), OnDesktopPick);
}

}  // namespace

void OnPickerCheck() {
    if (!PickerReadsScreen) return PickOnDesktop();
    if (Armed()) {
        ArmedAt = tk::CurrentEvent().time;
        tk::AddScreenTimer(MainWindow, PickerTimer, TickMilliseconds);
        tk::SystemServices().wantPressColors(true);
        tk::TakeWindowKeys(MainWindow, true);
        const std::optional<tk::MousePress> early = std::exchange(PressWhileUnarmed, std::nullopt);
        if (early && MadeBefore(ArmedAt, early->time)) PickerMouseHook(*early);
    } else {
        tk::RemoveWindowTimer(MainWindow, PickerTimer);
        tk::SystemServices().wantPressColors(false);
        tk::TakeWindowKeys(MainWindow, false);
        HideMagnifier();
    }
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
    if (c < 0 || c == LastSampledColor) return;
    LastSampledColor = c;
    tk::SetGadgetText(PickField, RgbCodeOf(c));
    FillSwatch(c);
}

ColorValue SampleCursorPixel() {
    const tk::Point p = tk::PhysicalPointerPosition();
    return tk::SystemServices().screenPixel(p.x, p.y);
}

tk::ImageHandle CaptureMagnified(int image, int left, int top, int width, int height, int factor) {
    if (factor < 1) return ShowMagnified(image, tk::Surface(), width, height, factor);
    // Only the source pixels that land inside the image are read.
    const tk::Surface source = tk::SystemServices().grabScreen(
        {left, top, (width + factor - 1) / factor, (height + factor - 1) / factor});
    return ShowMagnified(image, source, width, height, factor);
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

void PickerMouseHook(const tk::MousePress& press) {
    if (!Armed()) {
        PressWhileUnarmed = press;
        return;
    }
    if (MadeNoLaterThan(press.time, ArmedAt)) return;
    if (press.button == tk::ObservedButton::Middle) {
        if (tk::IsWindowVisible(MagnifierWindow))
            HideMagnifier();
        else
            ShowMagnifier();
    }
    if (press.button == tk::ObservedButton::Left) {
        tk::RemoveWindowTimer(MainWindow, PickerTimer);
        tk::SystemServices().wantPressColors(false);
        tk::TakeWindowKeys(MainWindow, false);
        HideMagnifier();
        // Without a readable pixel under a known place the press picks nothing.
        const ColorValue c = press.hasColor      ? press.color
                             : press.hasPosition ? tk::SystemServices().screenPixel(
                                                       press.position.x, press.position.y)
                                                 : -1;
        tk::SetGadgetState(PickerCheck, 0);  // raises no event
        if (c >= 0) tk::SetGadgetText(PickField, RgbCodeOf(c));
    }
}

void OnDesktopPick(tk::PickOutcome outcome, tk::Color color) {
    DesktopPickPending = false;
    tk::SetGadgetState(PickerCheck, 0);  // raises no event
    if (outcome == tk::PickOutcome::Picked && color >= 0) {
        tk::SetGadgetText(PickField, RgbCodeOf(color));
        FillSwatch(color);
    } else if (outcome == tk::PickOutcome::NoPicker) {
        const std::string_view line = NoDesktopPickerMessage;
        tk::SetGadgetHint(PickField, std::u16string(line.begin(), line.end()));
        std::fprintf(stderr, "tintwell: %s\n", NoDesktopPickerMessage);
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
            PickerMouseHook({tk::ObservedButton::Left, true, p});
            break;
        case tk::EscapeKey:
            tk::SetGadgetState(PickerCheck, 0);
            OnPickerCheck();
            break;
        default:
            break;
    }
}
