#include "support/ScreenGrab.h"

#include "support/XvfbSession.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace quayline::test {

namespace {

void forEachMatch(const QImage& image, const QRect& area, const QColor& colour, int tolerance,
                  const std::function<void(int x, int y)>& found) {
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < tolerance && std::abs(c.green() - colour.green()) < tolerance &&
                std::abs(c.blue() - colour.blue()) < tolerance)
                found(x, y);
        }
}

} // namespace

QImage grabRootWindow(const XvfbSession& session) {
    // ImageMagick's import reads the root window from the server, as a screenshot tool would.
    const auto png = session.run(QStringLiteral("import"),
                                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    return png ? QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
}

QImage grabFramebuffer(const XvfbSession& session) {
    // Xvfb's framebuffer holds the screen as composited; the root window read through the server (import, xwd)
    // shows translucent windows wrongly under a compositing manager.
    QFile file(session.framebufferFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    // An XWD file: a header of big-endian 32-bit fields, a colour map of 12-byte entries, then the pixels.
    const auto field = [&](int index) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(data.constData()) + 4 * index);
    };
    if (data.size() < 100) return {};
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const qint64 offset = qint64(headerSize) + qint64(colours) * 12;
    // Xvfb's 24-bit screens keep 32-bit little-endian pixels, which is RGB32 as QImage holds it.
    if (bitsPerPixel != 32 || byteOrder != 0 || width == 0 || height == 0 || bytesPerLine < width * 4 ||
        offset + qint64(bytesPerLine) * height > data.size())
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (int y = 0; y < int(height); ++y) {
        const auto* from = reinterpret_cast<const quint32*>(data.constData() + offset + qint64(y) * bytesPerLine);
        auto* to = reinterpret_cast<quint32*>(image.scanLine(y));
        for (quint32 x = 0; x < width; ++x)
            to[x] = from[x] | 0xff000000u; // the pad byte is not alpha
    }
    return image;
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return std::max(a.width() * a.height(), b.width() * b.height());
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
    return changed;
}

int colourCount(const QImage& image, const QRect& area, const QColor& colour, int tolerance) {
    int count = 0;
    forEachMatch(image, area, colour, tolerance, [&](int, int) { ++count; });
    return count;
}

QRect colourBounds(const QImage& image, const QRect& area, const QColor& colour, int tolerance) {
    QRect bounds;
    forEachMatch(image, area, colour, tolerance, [&](int x, int y) { bounds |= QRect(x, y, 1, 1); });
    return bounds;
}

} // namespace quayline::test
