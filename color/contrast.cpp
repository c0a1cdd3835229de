#include "color/contrast.h"

#include <algorithm>
#include <cmath>

#include "color/text_rules.h"

namespace {

// An sRGB channel of 0-255 as linear light of 0-1.
double LinearChannel(int channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

const char16_t* LevelText(ContrastLevel level) {
    switch (level) {
        case ContrastLevel::TextAAA:
            return u"text AAA";
        case ContrastLevel::TextAA:
            return u"text AA, large text AAA";
        case ContrastLevel::LargeTextAA:
            return u"large text AA only";
        case ContrastLevel::Fails:
            break;
    }
    return u"fails";
}

}  // namespace

double RelativeLuminance(ColorValue c) {
    return 0.2126 * LinearChannel(RedOf(c)) + 0.7152 * LinearChannel(GreenOf(c)) +
           0.0722 * LinearChannel(BlueOf(c));
}

double ContrastRatio(ColorValue a, ColorValue b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ContrastLevel LevelOf(double ratio) {
    if (ratio >= 7) return ContrastLevel::TextAAA;
    if (ratio >= 4.5) return ContrastLevel::TextAA;
    if (ratio >= 3) return ContrastLevel::LargeTextAA;
    return ContrastLevel::Fails;
}

std::u16string ContrastLine(ColorValue a, ColorValue b) {
    const double ratio = ContrastRatio(a, b);
    // Cut, never rounded up: 4.4986 shows as 4.49, not as a 4.50 that reads
    // as passing AA. The margin keeps a ratio that is a whole hundredth in
    // exact arithmetic (21 for black on white) from losing it to the last bit.
    // Digits by hand: the C library would write the user's decimal comma.
    const auto hundredths = static_cast<long>(std::floor(ratio * 100 + 1e-9));
    const long fraction = hundredths % 100;
    const char16_t digits[] = {u'.', static_cast<char16_t>(u'0' + fraction / 10),
                               static_cast<char16_t>(u'0' + fraction % 10)};
    return u"Contrast " + DecimalText(hundredths / 100) + std::u16string(digits, 3) + u":1 - " +
           LevelText(LevelOf(ratio));
}
