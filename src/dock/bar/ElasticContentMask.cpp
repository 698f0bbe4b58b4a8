#include "dock/bar/ElasticContentMask.h"

#include "dock/DockAnimationSpeed.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace quayline {

double ElasticContentMask::fadeDistance() const {
    return config.isEnabled ? std::max(0.15 * config.iconSize, 10.0) : 10.0;
}

double ElasticContentMask::leadingPad() const {
    return hasLeadingExtras ? 3.5 * std::max(1.0, config.magnificationScale) : 0;
}

double ElasticContentMask::trailingPad() const {
    return hasTrailingExtras ? 3.5 * std::max(1.0, config.magnificationScale) : 0;
}

double ElasticContentMask::headroom() const {
    const double size = config.iconSize;
    double headroom = 0;
    if (config.isEnabled) {
        headroom += (config.magnificationScale - 1) * size;
        if (config.style == MagnificationStyle::wave) headroom += 0.35 * size;
    }
    if (enableBounceAnimation) headroom += 0.15 * size;
    return headroom;
}

QRectF ElasticContentMask::Layout::maskedRect() const {
    const bool horizontal = isHorizontal(mask.position);
    const QSizeF stretched =
        horizontal ? QSizeF(frame.width() * stretch, frame.height()) : QSizeF(frame.width(), frame.height() * stretch);
    return QRectF(offset, stretched);
}

std::optional<ElasticContentMask::Layout> ElasticContentMask::layout(const QSizeF& contentSize,
                                                                     Expansion expansion) const {
    const double w = contentSize.width();
    const double h = contentSize.height();
    if (!(w >= 1) || !(h >= 1)) return std::nullopt;
    const bool horizontal = isHorizontal(position);
    const double hd = headroom();
    // A taskbar spans the screen: no pads and no stretch, but its fades still follow the expansion.
    const double lp = isTaskbar ? 0 : leadingPad();
    const double tp = isTaskbar ? 0 : trailingPad();
    const double le = isTaskbar ? 0 : expansion.leading;
    const double te = isTaskbar ? 0 : expansion.trailing;
    const double pad = lp + tp;

    Layout result;
    result.headroom = hd;
    result.frame = horizontal ? QSizeF(w + pad, h + hd) : QSizeF(w + hd, h + pad);
    const double length = horizontal ? result.frame.width() : result.frame.height();
    result.stretch = (length + le + te) / length;
    const double lead = -(lp + le);
    switch (position) {
    case DockPosition::bottom:
        result.offset = QPointF(lead, -hd);
        break;
    case DockPosition::top:
        result.offset = QPointF(lead, 0);
        break;
    case DockPosition::left:
        result.offset = QPointF(0, lead);
        break;
    case DockPosition::right:
        result.offset = QPointF(-hd, lead);
        break;
    }

    const double r = fadeDistance();
    const bool leadingFades = !hasLeadingExtras || (isTaskbar && expansion.leading > 0);
    const bool trailingFades = !hasTrailingExtras || (isTaskbar && expansion.trailing > 0);
    result.mask.position = position;
    result.mask.fadeDistance = r;
    result.mask.leadingFadeDistance = leadingFades ? r : 0;
    result.mask.trailingFadeDistance = trailingFades ? r : 0;
    result.mask.leadingFadeOpacity = 1;
    result.mask.trailingFadeOpacity = 1;
    result.mask.edgeResponse = 1;
    return result;
}

void ElasticContentMask::paint(QPainter& painter, const QSizeF& contentSize, Expansion expansion) const {
    const auto placed = layout(contentSize, expansion);
    if (!placed) {
        painter.fillRect(QRectF(QPointF(0, 0), contentSize), Qt::white);
        return;
    }
    painter.save();
    painter.translate(placed->offset);
    // The stretch scales the fades with the frame, as a layer transform would.
    if (isHorizontal(position))
        painter.scale(placed->stretch, 1);
    else
        painter.scale(1, placed->stretch);
    placed->mask.paint(painter, QRectF(QPointF(0, 0), placed->frame));
    painter.restore();
}

std::vector<QRectF> ElasticContentMask::fadedBands(const QSizeF& contentSize, Expansion expansion) const {
    const auto placed = layout(contentSize, expansion);
    if (!placed) return {};
    QTransform toContent = QTransform::fromTranslate(placed->offset.x(), placed->offset.y());
    toContent.scale(isHorizontal(position) ? placed->stretch : 1, isHorizontal(position) ? 1 : placed->stretch);
    const auto [leading, trailing] = placed->mask.fadedBands(QRectF(QPointF(0, 0), placed->frame));
    std::vector<QRectF> bands;
    for (const QRectF& band : {leading, trailing})
        if (!band.isEmpty()) bands.push_back(toContent.mapRect(band));
    return bands;
}

void ElasticContentMask::fill(QImage& image, const QSize& pixels, const QTransform& toPixels, const QSizeF& contentSize,
                              Expansion expansion) const {
    const auto placed = layout(contentSize, expansion);
    if (!placed) {
        // Everything shows: opaque white, as a mask without fades.
        FeatheredEdgeMask unfaded;
        unfaded.fadeDistance = 0;
        unfaded.fill(image, pixels, 0, QRectF(QPointF(0, 0), QSizeF(pixels)));
        return;
    }
    const double restLength = isHorizontal(position) ? placed->frame.width() : placed->frame.height();
    placed->mask.fill(image, pixels, restLength, toPixels.mapRect(placed->maskedRect()));
}

std::optional<ElasticContentMask::Spring> ElasticContentMask::animation(int previousEaseSession, int easeSession,
                                                                        double globalAnimationSpeed) {
    if (previousEaseSession == easeSession || DockAnimationSpeed::dropsAnimations(globalAnimationSpeed))
        return std::nullopt;
    Spring spring;
    spring.speed = DockAnimationSpeed::usable(globalAnimationSpeed);
    return spring;
}

} // namespace quayline
