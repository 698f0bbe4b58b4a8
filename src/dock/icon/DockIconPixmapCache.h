#pragma once

#include "model/DockItemIconPresentation.h"

#include <QPixmap>

#include <cstdint>

namespace quayline {

// Icon pictures as pixmaps at the size a dock icon draws them: the icon size times the largest magnification
// times the device pixel ratio, so that a magnified icon stays sharp and nothing is scaled while painting.
// Theme icons are rendered again from their scalable source at that size; other pictures are scaled smoothly.
// One cache for the process, main thread only; an entry goes once nothing but the cache holds its picture, and
// the least recently used go past the cost limit.
class DockIconPixmapCache {
public:
    DockIconPixmapCache() = delete;

    static constexpr std::int64_t costLimitBytes = 48LL * 1024 * 1024;
    // Rendering is rounded up to this many device pixels, so a size that moves a little reuses the pixmap.
    static constexpr int sideStep = 8;

    // The pixel side a picture of `pointSize` points is rendered at: pointSize × maxScale × dpr, rounded up to
    // the step, at least 1.
    static int pixelSide(double pointSize, double maxScale, double devicePixelRatio);

    // The pixmap (its device pixel ratio set, so it draws at pointSize × maxScale points); null for a null or
    // empty picture.
    static QPixmap pixmap(const SharedIconImage& image, double pointSize, double maxScale, double devicePixelRatio);

    static void clear();
    static int count();
    static std::int64_t cost();
};

} // namespace quayline
