/*
 * Keeps a map, built on first use by Fonts(), from numbers to backend font handles. LoadFont
 * either replaces the font under a chosen number or takes the first unused number from 0x10000 up
 * for AnyNumber, and it sizes the face at 96 dpi. FreeFont draws deferred canvas text before the
 * backend font goes. IsLiveFont checks a handle against the default font and the loaded set.
 */
#include "toolkit/fonts.h"

#include <cmath>
#include <map>

#include "toolkit/backend.h"
#include "toolkit/gadgets.h"

namespace tk {

namespace {

constexpr int LayoutDpi = 96;
constexpr int FirstFreeNumber = 0x10000;

std::map<int, FontHandle>& Fonts() {
    static std::map<int, FontHandle> fonts;
    return fonts;
}

}  // namespace

int PixelHeightForPoints(int points, int dpi) {
    // Worked example: 12 points at 96 dpi gives 12 * 96 / 72 = 16 pixels; fractions round to
    // nearest, halves away from zero.
    return static_cast<int>(std::lround(points * static_cast<double>(dpi) / 72.0));
}

std::intptr_t LoadFont(int number, const std::u16string& face, int points, unsigned flags) {
    if (number < 0 && number != AnyNumber) return 0;
    const bool any = number == AnyNumber;
    if (any) {
        number = FirstFreeNumber;
        while (Fonts().count(number))
            ++number;
    } else {
        // The old font is freed before the new one is made, so if NewFont fails the number is left
        // with no font.
        FreeFont(number);
    }
    // Logical pixels at 96 dpi, like the layout: the display's scale then
    // enlarges text and layout alike.
    const FontHandle font = backend::NewFont(face, PixelHeightForPoints(points, LayoutDpi), flags);
    if (!font) return 0;
    Fonts()[number] = font;
    return any ? number : font;
}

void FreeFont(int number) {
    auto it = Fonts().find(number);
    if (it == Fonts().end()) return;
    // Text noted for later in this font is drawn while the font lives.
    detail::DrawDeferredCanvases(detail::AllWindows);
    backend::FreeFont(it->second);
    Fonts().erase(it);
}

bool IsFont(int number) {
    return Fonts().count(number) != 0;
}

FontHandle FontID(int number) {
    auto it = Fonts().find(number);
    return it == Fonts().end() ? 0 : it->second;
}

int FontCount() {
    return static_cast<int>(Fonts().size());
}

FontHandle DefaultFont() {
    return backend::DefaultFont();
}

namespace detail {

void FreeAllFonts() {
    while (!Fonts().empty())
        FreeFont(Fonts().begin()->first);
}

bool IsLiveFont(FontHandle font) {
    if (font == backend::DefaultFont()) return true;
    for (const auto& [number, handle] : Fonts())
        if (handle == font) return true;
    return false;
}

}  // namespace detail

}  // namespace tk
