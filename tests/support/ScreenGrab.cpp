#include "support/ScreenGrab.h"

#include "support/XvfbSession.h"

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

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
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
