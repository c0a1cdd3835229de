// Fonts and text drawn into a toolkit pixel buffer.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

// The same few captions are measured and drawn again and again (a button
// repaints on every change of its colours), and shaping a text is the
// costly part of both: each text's width is kept per font.
struct MeasuredKey {
    const QFont* font;
    QString text;
    bool operator==(const MeasuredKey& other) const {
        return font == other.font && text == other.text;
    }
};

size_t qHash(const MeasuredKey& key, size_t seed = 0) {
    return ::qHash(key.text, ::qHash(reinterpret_cast<quintptr>(key.font), seed));
}

// Bounded: texts that change all the time (a font's name) cannot fill it.
constexpr qsizetype MeasuredLimit = 1024;

QHash<MeasuredKey, int>& MeasuredWidths() {
    static QHash<MeasuredKey, int> widths;
    return widths;
}

int WidthOf(const QFont& font, const QString& text) {
    QHash<MeasuredKey, int>& widths = MeasuredWidths();
    const MeasuredKey key{&font, text};
    if (const auto it = widths.constFind(key); it != widths.constEnd()) return *it;
    if (widths.size() >= MeasuredLimit) widths.clear();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    widths.insert(key, width);
    return width;
}

// A face the system knows only by a substitute (Arial drawn as Liberation
// Sans) is asked for by the substitute's name: Qt would otherwise look for
// the missing family, and work out fallbacks for it, apart from the family
// that draws it.
QString InstalledFamily(const QString& face) {
    // Read off the database once: asking it family by family matches each
    // name against the system's aliases, which costs more than it saves.
    static const QStringList installed = QFontDatabase::families();
    const auto known = [](const QString& family) {
        return installed.contains(family, Qt::CaseInsensitive);
    };
    if (known(face)) return face;
    for (const QString& substitute : QFont::substitutes(face))
        if (known(substitute)) return substitute;
    return face;
}

}  // namespace

void ForgetMeasuredText(const QFont* font) {
    QHash<MeasuredKey, int>& widths = MeasuredWidths();
    for (auto it = widths.begin(); it != widths.end();)
        it = it.key().font == font ? widths.erase(it) : std::next(it);
}

}  // namespace tk::qt

namespace tk::backend {

using namespace tk::qt;

FontHandle NewFont(const std::u16string& face, int pixelHeight, unsigned flags) {
    if (pixelHeight < 1) pixelHeight = 1;
    auto* font = new QFont(InstalledFamily(QtString(face)));
    font->setPixelSize(pixelHeight);
    font->setBold(flags & FontBold);
    font->setItalic(flags & FontItalic);
    font->setUnderline(flags & FontUnderline);
    font->setStrikeOut(flags & FontStrikeOut);
    if (flags & FontHighQuality) font->setStyleStrategy(QFont::PreferQuality);
    // What the font leaves open (its style hint, hinting, spacing) a painter
    // takes from the application's font; measured as it is, the font would
    // be another face to Qt, set up and cached twice, and could measure
    // otherwise than it draws. It takes the application's now, for good: a
    // later change of the desktop's font leaves it as it was measured.
    *font = font->resolve(QGuiApplication::font());
    font->setResolveMask(QFont::AllPropertiesResolved);
    return reinterpret_cast<FontHandle>(font);
}

void FreeFont(FontHandle font) {
    ForgetMeasuredText(reinterpret_cast<QFont*>(font));
    delete reinterpret_cast<QFont*>(font);
}

FontHandle DefaultFont() {
    return reinterpret_cast<FontHandle>(QtBackend().defaultFont.get());
}

Size MeasureText(FontHandle font, const std::u16string& text) {
    const QFont& qfont = QtFont(font);
    return {WidthOf(qfont, QtString(text)), QFontMetrics(qfont).height()};
}

void DrawText(Surface& surface, FontHandle font, int x, int y, const std::u16string& text,
              Color front, Color back, bool opaque) {
    if (surface.width == 0 || surface.height == 0) return;
    QImage image(reinterpret_cast<uchar*>(surface.pixels.data()), surface.width, surface.height,
                 surface.width * 4, QImage::Format_RGB32);
    // Logical coordinates and font sizes; the glyphs at the device pixels.
    image.setDevicePixelRatio(surface.scale);
    QPainter painter(&image);
    painter.setFont(QtFont(font));
    const QFontMetrics metrics(QtFont(font));
    const QString line = QtString(text);
    if (opaque)
        painter.fillRect(x, y, WidthOf(QtFont(font), line), metrics.height(), QtColor(back));
    painter.setPen(QtColor(front));
    painter.drawText(x, y + metrics.ascent(), line);
}

}  // namespace tk::backend
