/*
 * Builds text colour codes from three channel values: a "#" hex form, a "$" hex form with the
 * channels reversed, and decimal rgb and rgba forms, one with padded fields. Every formatter
 * passes its pieces to Joined, which appends them left to right into one string.
 */
#include "color/code_forms.h"

#include <initializer_list>
#include <string_view>

#include "color/text_rules.h"

namespace {

// The pieces appended in order into one string. (Prepending a literal with
// operator+ makes GCC 12 at -O3 warn falsely about overlapping copies inside
// the string's insert.)
std::u16string Joined(std::initializer_list<std::u16string_view> pieces) {
    std::u16string text;
    for (std::u16string_view piece : pieces)
        text += piece;
    return text;
}

std::u16string PaddedDecimal(std::int64_t n) {
    // Pads each decimal on the left with spaces to three characters, so 7 reads as "  7".
    return PadLeft(DecimalText(n), 3, u' ');
}

}  // namespace

std::u16string FormatWebCode(std::int64_t red, std::int64_t green, std::int64_t blue) {
    return Joined({u"#", HexPair(red), HexPair(green), HexPair(blue)});
}

std::u16string FormatPbCode(std::int64_t red, std::int64_t green, std::int64_t blue) {
    // The hex pairs run blue, green, red, the reverse of FormatWebCode.
    return Joined({u"$", HexPair(blue), HexPair(green), HexPair(red)});
}

std::u16string FormatRgbCode(std::int64_t red, std::int64_t green, std::int64_t blue) {
    return Joined(
        {u"rgb(", DecimalText(red), u",", DecimalText(green), u",", DecimalText(blue), u")"});
}

std::u16string FormatPaddedRgbCode(std::int64_t red, std::int64_t green, std::int64_t blue) {
    return Joined(
        {u"rgb(", PaddedDecimal(red), u",", PaddedDecimal(green), u",", PaddedDecimal(blue), u")"});
}

std::u16string FormatRgbaCode(std::int64_t red, std::int64_t green, std::int64_t blue) {
    // The alpha is always written as 1.0, whatever the channels.
    return Joined(
        {u"rgba(", DecimalText(red), u",", DecimalText(green), u",", DecimalText(blue), u",1.0)"});
}
