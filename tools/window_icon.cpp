// Turns the icon's images into the window icon as the window manager reads
// it (_NET_WM_ICON): for each image its width and height, then its pixels
// row after row, each a 32-bit ARGB value with straight alpha, in this
// machine's byte order. The tool sends it as it lies, so a start decodes and
// converts nothing.
//
//   tintwell-window-icon <window-icon.argb> <image.png>...
#include <QFile>
#include <QImage>
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tintwell-window-icon <window-icon.argb> <image.png>...\n");
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "tintwell-window-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        QImage image(QString::fromLocal8Bit(argv[i]));
        if (image.isNull()) {
            std::fprintf(stderr, "tintwell-window-icon: cannot read %s\n", argv[i]);
            return 1;
        }
        image.convertTo(QImage::Format_ARGB32);
        const std::uint32_t size[2] = {std::uint32_t(image.width()), std::uint32_t(image.height())};
        // 32 bits a pixel: each row is a whole number of words, with no padding.
        const qint64 bytes = qint64(image.width()) * image.height() * 4;
        if (out.write(reinterpret_cast<const char*>(size), sizeof size) != qint64(sizeof size) ||
            out.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes)
            return 1;
    }
    return out.flush() ? 0 : 1;
}
