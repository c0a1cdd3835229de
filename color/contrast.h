// How readable one colour is on another: the contrast ratio of the web's
// accessibility guidelines (2.2) and the text sizes it is good enough for.
#pragma once

#include <string>

#include "color/color_value.h"

// The relative luminance of a colour: 0 for black, 1 for white.
double RelativeLuminance(ColorValue c);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black and
// white; the order of the pair does not matter.
double ContrastRatio(ColorValue a, ColorValue b);

// The levels a ratio passes: AA and AAA need 4.5 and 7 for normal text, 3 and
// 4.5 for large text. The ratio itself is compared, not its rounded figure.
enum class ContrastLevel {
    Fails,        // below 3
    LargeTextAA,  // 3 to below 4.5
    TextAA,       // 4.5 to below 7: also large text AAA
    TextAAA,      // 7 and above
};
ContrastLevel LevelOf(double ratio);

// "Contrast 7.46:1 - text AAA": the ratio cut to two decimals and its level.
std::u16string ContrastLine(ColorValue a, ColorValue b);
