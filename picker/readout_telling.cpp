#include "picker/readout_telling.h"

#include "color/code_forms.h"
#include "ids/ids.h"
#include "toolkit/toolkit.h"

namespace {

// Ticks come every 50 ms: ten make half a second.
constexpr int TicksPerTelling = 10;
int TicksSinceTold = 0;
ColorValue SwatchColor = NoColor;
bool Quiet = false;       // the field's own changes are held back
std::u16string ToldText;  // what the field said when last told

std::u16string RgbText(ColorValue c) {
    return c < 0 ? u"" : FormatRgbCode(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace

void NoteSwatchColor(ColorValue c) {
    SwatchColor = c;
}

void TellReadout() {
    TicksSinceTold = 0;
    // A field that is not quiet has told its changes itself.
    if (Quiet) {
        ToldText = tk::GetGadgetText(PickField);
        tk::TellGadgetText(PickField);
    }
    const std::u16string color = RgbText(SwatchColor);
    tk::AccessInfo swatch = tk::GadgetAccess(PickSwatch);
    swatch.description = color;
    tk::SetGadgetAccess(PickSwatch, swatch);
    tk::SetWindowAccess(MagnifierWindow, u"Magnifier", color);
}

void TellReadoutOnTick() {
    if (++TicksSinceTold < TicksPerTelling) return;
    TicksSinceTold = 0;
    // Only what changed: a pointer that stands still is not told again.
    const bool fieldChanged = tk::GetGadgetText(PickField) != ToldText;
    const bool swatchChanged = tk::GadgetAccess(PickSwatch).description != RgbText(SwatchColor);
    if (fieldChanged || swatchChanged) TellReadout();
}

void QuietReadout(bool quiet) {
    // Disarming, by a pick or not, tells the readout as it is, changed or not.
    if (!quiet) TellReadout();
    TicksSinceTold = 0;
    Quiet = quiet;
    if (quiet) ToldText = tk::GetGadgetText(PickField);
    tk::SetGadgetTextQuiet(PickField, quiet);
}
