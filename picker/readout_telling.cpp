#include "picker/readout_telling.h"

#include "color/code_forms.h"
#include "ids/ids.h"
#include "toolkit/toolkit.h"

namespace {

// Ticks come every 50 ms: ten make half a second.
constexpr int TicksPerTelling = 10;
int TicksSinceTold = 0;
ColorValue SwatchColor = NoColor;

std::u16string RgbText(ColorValue c) {
    return c < 0 ? u"" : FormatRgbCode(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace

void NoteSwatchColor(ColorValue c) {
    SwatchColor = c;
}

void TellReadout() {
    TicksSinceTold = 0;
    tk::TellGadgetText(PickField);
    const std::u16string color = RgbText(SwatchColor);
    tk::AccessInfo swatch = tk::GadgetAccess(PickSwatch);
    swatch.description = color;
    tk::SetGadgetAccess(PickSwatch, swatch);
    tk::SetWindowAccess(MagnifierWindow, u"Magnifier", color);
}

void TellReadoutOnTick() {
    if (++TicksSinceTold >= TicksPerTelling) TellReadout();
}

void QuietReadout(bool quiet) {
    if (!quiet) TellReadout();
    TicksSinceTold = 0;
    tk::SetGadgetTextQuiet(PickField, quiet);
}
