// GDI fonts, and GDI text drawn into a toolkit pixel buffer through a DIB
// section selected into a memory DC.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/backend.h"
#include "toolkit/win32/win32_backend.h"

namespace tk::win32 {
namespace {

Win32Font& FontOf(FontHandle font) {
    return font ? *reinterpret_cast<Win32Font*>(font) : Win32Backend().defaultFont;
}

// The GDI font for drawing at a scale: the device font at the windows' own,
// else one made for the occasion (freed by the caller).
HFONT FontAt(Win32Font& font, double scale, HFONT& made) {
    made = nullptr;
    if (scale == Win32Backend().scale) return font.device;
    Win32Font temporary{font.logical, nullptr};
    Win32MakeDeviceFont(temporary, scale);
    made = temporary.device;
    return made ? made : font.device;
}

int CeilDiv(int device, double scale) {
    return static_cast<int>(std::ceil(device / scale - 1e-9));
}

struct TextCell {
    SIZE extent{};
    int overhang = 0;  // how far italic or proof glyphs may reach past the advance
};

TextCell Measure(HDC dc, const std::u16string& text) {
    TextCell cell;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    GetTextExtentPoint32W(dc, Win32Text(text), static_cast<int>(text.size()), &cell.extent);
    cell.extent.cy = metrics.tmHeight;
    cell.overhang = metrics.tmOverhang + metrics.tmAveCharWidth;
    return cell;
}

}  // namespace
}  // namespace tk::win32

namespace tk::backend {

using namespace tk::win32;

FontHandle NewFont(const std::u16string& face, int pixelHeight, unsigned flags) {
    Win32State& st = Win32Backend();
    auto font = std::make_unique<Win32Font>();
    LOGFONTW& lf = font->logical;
    lf.lfHeight = -std::max(1, pixelHeight);
    lf.lfWeight = flags & FontBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (flags & FontItalic) != 0;
    lf.lfUnderline = (flags & FontUnderline) != 0;
    lf.lfStrikeOut = (flags & FontStrikeOut) != 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = flags & FontHighQuality ? PROOF_QUALITY : DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpynW(lf.lfFaceName, Win32Text(face), LF_FACESIZE);
    Win32MakeDeviceFont(*font, st.scale);
    if (!font->device) return 0;
    st.fonts.push_back(std::move(font));
    return reinterpret_cast<FontHandle>(st.fonts.back().get());
}

void FreeFont(FontHandle font) {
    auto& fonts = Win32Backend().fonts;
    const auto it = std::find_if(fonts.begin(), fonts.end(), [font](const auto& f) {
        return reinterpret_cast<FontHandle>(f.get()) == font;
    });
    if (it == fonts.end()) return;
    // A gadget still showing it falls back to the default font.
    for (auto& [hwnd, g] : Win32Backend().gadgets)
        if (g.font == it->get()) g.font = nullptr;
    if ((*it)->device) DeleteObject((*it)->device);
    fonts.erase(it);
}

FontHandle DefaultFont() {
    return reinterpret_cast<FontHandle>(&Win32Backend().defaultFont);
}

// Measured at the device pixels the text is drawn at, in logical pixels.
Size MeasureText(FontHandle font, const std::u16string& text) {
    HDC dc = Win32Backend().measureDc;
    if (!dc) return {};
    const double scale = Win32Backend().scale;
    HGDIOBJ old = SelectObject(dc, FontOf(font).device);
    const TextCell cell = Measure(dc, text);
    SelectObject(dc, old);
    return {CeilDiv(cell.extent.cx, scale), CeilDiv(cell.extent.cy, scale)};
}

void DrawText(Surface& surface, FontHandle font, int x, int y, const std::u16string& text,
              Color front, Color back, bool opaque) {
    HDC dc = Win32Backend().measureDc;
    if (!dc || surface.width == 0 || surface.height == 0 || text.empty()) return;
    // At the surface's device pixels: the font made for its scale, the
    // position multiplied by it.
    HFONT made = nullptr;
    HGDIOBJ oldFont = SelectObject(dc, FontAt(FontOf(font), surface.scale, made));
    const TextCell cell = Measure(dc, text);
    x = static_cast<int>(std::lround(x * surface.scale));
    y = static_cast<int>(std::lround(y * surface.scale));

    // Only the area the text can touch goes through GDI, clipped to the surface.
    const int left = std::max(0, x - cell.overhang);
    const int top = std::max(0, y);
    const int right = std::min(surface.width, x + static_cast<int>(cell.extent.cx) + cell.overhang);
    const int bottom = std::min(surface.height, y + static_cast<int>(cell.extent.cy));
    if (right <= left || bottom <= top) {
        SelectObject(dc, oldFont);
        if (made) DeleteObject(made);
        return;
    }
    const int w = right - left, h = bottom - top;
    const BITMAPINFO info = Win32DibInfo(w, h);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits) {
        if (dib) DeleteObject(dib);
        SelectObject(dc, oldFont);
        if (made) DeleteObject(made);
        return;
    }
    auto* area = static_cast<std::uint32_t*>(bits);
    for (int row = 0; row < h; ++row)
        std::memcpy(area + std::size_t(row) * w,
                    surface.pixels.data() + std::size_t(top + row) * surface.width + left,
                    std::size_t(w) * 4);

    HGDIOBJ oldBitmap = SelectObject(dc, dib);
    SetTextColor(dc, Win32Color(front));
    SetBkColor(dc, Win32Color(back));
    SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TextOutW(dc, x - left, y - top, Win32Text(text), static_cast<int>(text.size()));
    GdiFlush();
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldFont);

    // GDI clears the top byte of what it touches; the buffer keeps it set.
    for (int row = 0; row < h; ++row) {
        std::uint32_t* out = surface.pixels.data() + std::size_t(top + row) * surface.width + left;
        const std::uint32_t* in = area + std::size_t(row) * w;
        for (int col = 0; col < w; ++col)
            out[col] = in[col] | 0xFF000000u;
    }
    DeleteObject(dib);
    if (made) DeleteObject(made);
}

}  // namespace tk::backend
