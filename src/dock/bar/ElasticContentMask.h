#pragma once

#include "dock/magnification/DockMagnificationConfig.h"
#include "kit/FeatheredEdgeMask.h"
#include "settings/store/DockPosition.h"

#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

class QImage;
class QPainter;
class QSize;
class QTransform;

namespace quayline {

// The mask over the dock bar's content: the icons fade out at the ends instead of being cut, an end with
// fixed content keeps a hard edge, and the masked area follows the magnification (stretched along the
// dock by the row's current expansion, reaching towards the screen's interior for magnified and
// bouncing icons). Only its frame, stretch and offset change with the magnification.
struct ElasticContentMask {
    DockPosition position = DockPosition::bottom;
    DockMagnificationConfig config;
    bool enableBounceAnimation = false;
    bool isTaskbar = false;
    bool hasLeadingExtras = false;
    bool hasTrailingExtras = false;

    // The magnification's live extra length beyond each end of the row, in points.
    struct Expansion {
        double leading = 0;
        double trailing = 0;
    };

    struct Layout {
        // The mask before the stretch, with its origin at the content's top-left corner.
        QSizeF frame;
        // Along the main axis, anchored at the frame's top-left corner.
        double stretch = 1;
        // Applied after the stretch.
        QPointF offset;
        double headroom = 0;
        FeatheredEdgeMask mask;
        // Where the mask lands in the content's coordinates.
        QRectF maskedRect() const;
    };

    double fadeDistance() const;
    double leadingPad() const;
    double trailingPad() const;
    double headroom() const;
    // Nothing when the content is under a point in either direction: then nothing is masked.
    std::optional<Layout> layout(const QSizeF& contentSize, Expansion expansion) const;
    // Draws the mask in the content's coordinates (white, its alpha the content's visibility); an
    // empty layout shows everything.
    void paint(QPainter& painter, const QSizeF& contentSize, Expansion expansion) const;
    // Where the painted mask is not opaque inside its masked rectangle (content coordinates): the faded ends,
    // which alone need to go through an image (DockNodeLayer::paintChildrenMasked). None without a layout.
    std::vector<QRectF> fadedBands(const QSizeF& contentSize, Expansion expansion) const;
    // The mask written into the top left `pixels` of `image`, the content's coordinates mapped to its pixels by
    // `toPixels` (a scale and a move), without taking from the heap: what fills a faded end's image.
    void fill(QImage& image, const QSize& pixels, const QTransform& toPixels, const QSizeF& contentSize,
              Expansion expansion) const;

    // How a change is animated: only a change of the row's elastic-ease counter, with the elastic spring
    // run at the global speed; none at a speed of 3.99 or more (a speed of 0 or less counts as 1).
    struct Spring {
        double response = 0.28;
        double dampingFraction = 1;
        double speed = 1;
        bool operator==(const Spring&) const = default;
    };
    static std::optional<Spring> animation(int previousEaseSession, int easeSession, double globalAnimationSpeed);
};

} // namespace quayline
