// Turns an icon image into the pixels Qt holds for a picture with alpha
// (ARGB32 premultiplied, in this machine's byte order), row after row, so
// that the tool hands its window icon over at start without decoding it.
//
//   tintwell-icon-pixels <image.png> <pixels.argb>
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tintwell-icon-pixels <image.png> <pixels.argb>\n");
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull() || image.width() != image.height()) {
        std::fprintf(stderr, "tintwell-icon-pixels: %s is no square image\n", argv[1]);
        return 1;
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "tintwell-icon-pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    // 32 bits a pixel: each row is a whole number of words, with no padding.
    const qint64 bytes = qint64(image.width()) * image.height() * 4;
    if (out.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) return 1;
    return out.flush() ? 0 : 1;
}
