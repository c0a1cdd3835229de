/*
 * Checks WCAG contrast ratios between two colours, the one-line verdict built from a ratio, and
 * the level thresholds. Each pair is tried in both argument orders, so ratio and text must not
 * depend on which colour comes first.
 */
#include "color/contrast.h"

#include <string>

#include <gtest/gtest.h>

namespace {

constexpr ColorValue Black = MakeColor(0, 0, 0);
constexpr ColorValue White = MakeColor(255, 255, 255);

TEST(Contrast, RatiosOfKnownPairsInEitherOrder) {
    struct Case {
        ColorValue a, b;
        double ratio;
        std::u16string line;
    };
    // Ratios run from 1.0 for identical colours to 21.0 for black on white.
    const Case cases[] = {
        {Black, White, 21.0, u"Contrast 21.00:1 - text AAA"},
        {White, MakeColor(0x77, 0x77, 0x77), 4.478, u"Contrast 4.47:1 - large text AA only"},
        {MakeColor(0x76, 0x76, 0x76), White, 4.54, u"Contrast 4.54:1 - text AA, large text AAA"},
        {MakeColor(0x12, 0x34, 0x56), MakeColor(0x12, 0x34, 0x56), 1.0, u"Contrast 1.00:1 - fails"},
        // Pure red on white and green on black: the channel weights differ.
        {MakeColor(255, 0, 0), White, 3.998, u"Contrast 3.99:1 - large text AA only"},
        {MakeColor(0, 255, 0), Black, 15.30, u"Contrast 15.30:1 - text AAA"},
        {MakeColor(0, 0, 255), Black, 2.44, u"Contrast 2.44:1 - fails"},
        // The linear part of the sRGB curve, near black.
        {MakeColor(10, 10, 10), Black, 1.06, u"Contrast 1.06:1 - fails"},
        // 4.4986: cut, not rounded up to a 4.50 that would read as passing AA.
        {White, MakeColor(0, 128, 170), 4.4986, u"Contrast 4.49:1 - large text AA only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        // A tolerance of 0.005 lets listed values such as 4.478 or 15.30 stand for the exact
        // ratio.
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005);
        EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
        // The printed ratio is cut to two decimals: 4.478 shows as "4.47", 3.998 as "3.99" and
        // 4.4986 as "4.49", never rounded up.
        EXPECT_EQ(ContrastLine(c.a, c.b), c.line);
        EXPECT_EQ(ContrastLine(c.b, c.a), c.line);
    }
}

TEST(Contrast, LevelsStartAtTheirThresholdsAndAreNotRoundedUp) {
    struct Case {
        double ratio;
        ContrastLevel level;
    };
    // The thresholds are 3, 4.5 and 7; a ratio equal to a threshold already reaches that level,
    // and anything just below it (2.999, 4.499, 6.999) stays one level lower.
    const Case cases[] = {
        {1.0, ContrastLevel::Fails},       {2.999, ContrastLevel::Fails},
        {3.0, ContrastLevel::LargeTextAA}, {4.499, ContrastLevel::LargeTextAA},
        {4.5, ContrastLevel::TextAA},      {6.999, ContrastLevel::TextAA},
        {7.0, ContrastLevel::TextAAA},     {21.0, ContrastLevel::TextAAA},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelOf(c.ratio), c.level) << c.ratio;
}

TEST(Contrast, OnlyTheColourBitsCount) {
    // Bits 24-31 are no part of a colour.
    EXPECT_DOUBLE_EQ(ContrastRatio(static_cast<ColorValue>(0x7F000000), White), 21.0);
    // Relative luminance spans 0.0 for black to 1.0 for white.
    EXPECT_DOUBLE_EQ(RelativeLuminance(Black), 0.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(White), 1.0);
}

}  // namespace
