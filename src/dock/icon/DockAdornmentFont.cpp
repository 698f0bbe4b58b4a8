/*
 * Turns a weight and a requested size into a system font, looking in a static cache before
 * building one. Sizes are clamped and rounded to half points first, so close sizes share an entry.
 */
#include "dock/icon/DockAdornmentFont.h"

#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QFont::Weight qtWeight(DockAdornmentFontWeight weight) {
    switch (weight) {
    case DockAdornmentFontWeight::regular:
        return QFont::Normal;
    case DockAdornmentFontWeight::medium:
        return QFont::Medium;
    case DockAdornmentFontWeight::semibold:
        return QFont::DemiBold;
    case DockAdornmentFontWeight::bold:
        return QFont::Bold;
    }
    return QFont::Normal;
}

constexpr int cacheLimit = 32;

} // namespace

QFont adornmentFont(DockAdornmentFontWeight weight, double size) {
    // Main thread only, like every view of the dock.
    static QHash<quint64, QFont> cache;
    // A size that is not finite becomes 9 before the clamp, which would pass a NaN through to
    // lround.
    const double clamped = std::clamp(std::isfinite(size) ? size : 9.0, 9.0, 18.0);
    const int halfPoints = int(std::lround(clamped * 2));
    // The weight takes the low 8 bits: size 12 in medium gives (24 << 8) | 1 = 6145.
    const quint64 key = (quint64(halfPoints) << 8) | quint64(weight);
    if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    if (cache.size() > cacheLimit) cache.clear();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Points in this product are device-independent pixels.
    font.setPixelSize(std::max(1, int(std::lround(halfPoints / 2.0))));
    font.setWeight(qtWeight(weight));
    cache.insert(key, font);
    return font;
}

} // namespace quayline
