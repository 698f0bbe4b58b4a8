#include "dock/magnification/GenieLayer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace quayline {

namespace {

using Edge = GenieEffect::Edge;

bool runsAlong(Edge edge) {
    return edge == Edge::bottom || edge == Edge::top;
}

// The band of the image in unit coordinates measured from its top left corner.
QRectF unitBand(Edge edge, double a, double b) {
    switch (edge) {
    case Edge::bottom:
        return {0, a, 1, b - a};
    case Edge::top:
        return {0, 1 - b, 1, b - a};
    case Edge::left:
        return {1 - b, 0, b - a, 1};
    case Edge::right:
        return {a, 0, b - a, 1};
    }
    return {};
}

} // namespace

std::uint64_t GenieLayer::nextRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void GenieLayer::configureStrips(const QImage& image, const GenieEffect& effect, bool startCollapsed) {
    m_revision = nextRevision();
    m_effect = effect;
    m_image = image;
    m_beginTime.reset();
    m_strips.clear();
    const int count = effect.stripCount();
    const double start = startCollapsed ? 1 : 0;
    const QSizeF source = effect.source.size();
    m_strips.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Strip strip;
        strip.from = double(i) / count;
        strip.to = double(i + 1) / count;
        const QRectF unit = unitBand(effect.edge, strip.from, strip.to);
        strip.imageRect = QRectF(unit.x() * image.width(), unit.y() * image.height(), unit.width() * image.width(),
                                 unit.height() * image.height());
        const double share = strip.to - strip.from;
        strip.size = runsAlong(effect.edge) ? QSizeF(source.width(), share * source.height())
                                            : QSizeF(share * source.width(), source.height());
        strip.transform =
            genieTransform(effect.quad(strip.from, strip.to, start), strip.size.width(), strip.size.height());
        m_strips.push_back(std::move(strip));
    }
}

void GenieLayer::replaceImage(const QImage& image) {
    if (!m_image.isNull() && image.size() != m_image.size()) {
        // Keep each strip on its band of the window when the new picture has another pixel size.
        const double sx = double(image.width()) / std::max(1, m_image.width());
        const double sy = double(image.height()) / std::max(1, m_image.height());
        for (Strip& strip : m_strips)
            strip.imageRect = QRectF(strip.imageRect.x() * sx, strip.imageRect.y() * sy, strip.imageRect.width() * sx,
                                     strip.imageRect.height() * sy);
    }
    m_image = image;
}

void GenieLayer::playGenie(bool reversed, double beginTime) {
    if (!m_effect) return;
    m_revision = nextRevision();
    for (Strip& strip : m_strips) {
        strip.keyframes.clear();
        strip.keyframes.reserve(keyframeCount);
        for (int k = 0; k < keyframeCount; ++k) {
            const double t = double(k) / (keyframeCount - 1);
            const double progress = reversed ? 1 - t : t;
            strip.keyframes.push_back(genieTransform(m_effect->quad(strip.from, strip.to, progress), strip.size.width(),
                                                     strip.size.height()));
        }
        strip.transform = strip.keyframes.back();
    }
    m_beginTime = beginTime;
}

int GenieLayer::keyframeAt(double now) const {
    if (!m_beginTime) return keyframeCount - 1;
    const double elapsed = now - *m_beginTime;
    if (!(elapsed > 0)) return 0;
    const double step = std::floor(elapsed / duration * (keyframeCount - 1));
    return int(std::min(step, double(keyframeCount - 1)));
}

bool GenieLayer::isFinished(double now) const {
    return m_beginTime && now - *m_beginTime >= duration;
}

GenieLayer::Pose GenieLayer::poseAt(double now) const {
    return {m_revision, m_beginTime ? keyframeAt(now) : -1};
}

const GenieLayer::Shape& GenieLayer::shapeAt(double now) const {
    const Pose pose = poseAt(now);
    if (!m_shape || m_shape->first != pose) {
        Shape shape;
        shape.outline = computeOutline(now);
        shape.cover = coverOf(shape.outline);
        shape.bounds = computeBounds(now);
        m_shape.emplace(pose, std::move(shape));
    }
    return m_shape->second;
}

const QTransform& GenieLayer::transformAt(const Strip& strip, double now) const {
    if (!m_beginTime || strip.keyframes.empty()) return strip.transform;
    return strip.keyframes[std::size_t(keyframeAt(now))];
}

void GenieLayer::paint(QPainter& painter, double now) const {
    if (m_strips.empty()) return;
    const QTransform base = painter.transform();
    const Shape& shape = shapeAt(now);
    paintShadow(painter, shape.outline, shape.cover);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool along = runsAlong(m_effect->edge);
    for (const Strip& strip : m_strips) {
        painter.setTransform(transformAt(strip, now) * base);
        // A hair of overlap with the next strip hides the seam that antialiasing would leave between them.
        const QSizeF drawn = along ? QSizeF(strip.size.width(), strip.size.height() + 0.5)
                                   : QSizeF(strip.size.width() + 0.5, strip.size.height());
        painter.drawImage(QRectF(QPointF(0, 0), drawn), m_image, strip.imageRect);
    }
    painter.restore();
}

void GenieLayer::paintShadow(QPainter& painter, const QPolygonF& outline, const QRegion& cover) const {
    // Drawn at a quarter of the size and scaled up: the strokes of its soft edge cost a sixteenth, and the
    // scaling softens it further.
    constexpr double shrink = 0.25;
    const QRectF box = outline.boundingRect().adjusted(-shadowRadius, -shadowRadius, shadowRadius, shadowRadius);
    const QSize size = (box.size() * shrink).toSize() + QSize(2, 2);
    if (m_shadow.width() < size.width() || m_shadow.height() < size.height())
        m_shadow = QImage(size.expandedTo(m_shadow.size()), QImage::Format_ARGB32_Premultiplied);
    const QRect used(QPoint(0, 0), size);
    {
        QPainter small(&m_shadow);
        small.setCompositionMode(QPainter::CompositionMode_Source);
        small.fillRect(used, Qt::transparent);
        small.setCompositionMode(QPainter::CompositionMode_SourceOver);
        small.setRenderHint(QPainter::Antialiasing, true);
        small.scale(shrink, shrink);
        small.translate(-box.topLeft());
        QPainterPath shadow;
        shadow.addPolygon(outline);
        shadow.closeSubpath();
        // A soft edge from a few widening strokes; far cheaper than a blur.
        constexpr int rings = 4;
        for (int ring = rings; ring >= 1; --ring) {
            small.setPen(QPen(QColor(0, 0, 0, int(255 * shadowOpacity / (rings * 2.5))), shadowRadius * ring / rings,
                              Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            small.setBrush(Qt::NoBrush);
            small.drawPath(shadow);
        }
        small.setPen(Qt::NoPen);
        small.setBrush(QColor(0, 0, 0, int(255 * shadowOpacity * 0.5)));
        small.drawPath(shadow);
    }
    // Only where the strips leave it visible: most of it lies beneath them.
    const QRectF target(box.topLeft() + shadowOffset, QSizeF(size) / shrink);
    painter.save();
    painter.setClipRegion(QRegion(target.toAlignedRect()).subtracted(cover),
                          painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, m_shadow, QRectF(used));
    painter.restore();
}

QPolygonF GenieLayer::outlineAt(double now) const {
    return shapeAt(now).outline;
}

QPolygonF GenieLayer::computeOutline(double now) const {
    QPolygonF outline;
    if (m_strips.empty()) return outline;
    struct Side {
        int a, b; // corners (top left, top right, bottom right, bottom left) at the fractions from and to
    };
    Side low{0, 3};
    Side high{1, 2};
    switch (m_effect->edge) {
    case Edge::bottom:
        break;
    case Edge::top:
        low = {3, 0}, high = {2, 1};
        break;
    case Edge::left:
        low = {1, 0}, high = {2, 3};
        break;
    case Edge::right:
        low = {0, 1}, high = {3, 2};
        break;
    }
    const auto corner = [&](const Strip& strip, int index) {
        const QRectF own(QPointF(0, 0), strip.size);
        const QPointF corners[4] = {own.topLeft(), own.topRight(), own.bottomRight(), own.bottomLeft()};
        return transformAt(strip, now).map(corners[index]);
    };
    outline.reserve(int(m_strips.size()) * 4);
    for (const Strip& strip : m_strips)
        outline << corner(strip, low.a) << corner(strip, low.b);
    for (auto it = m_strips.rbegin(); it != m_strips.rend(); ++it)
        outline << corner(*it, high.b) << corner(*it, high.a);
    return outline;
}

QRegion GenieLayer::coverAt(double now) const {
    return shapeAt(now).cover;
}

QRegion GenieLayer::coverOf(const QPolygonF& outline) {
    if (outline.size() < 3) return {};
    const QRectF bounds = outline.boundingRect();
    const int top = int(std::floor(bounds.top()));
    const int rows = int(std::ceil(bounds.bottom())) - top + 1;
    // Where each row's centre line crosses the outline, leftmost and rightmost.
    std::vector<double> low(std::size_t(rows), std::numeric_limits<double>::infinity());
    std::vector<double> high(std::size_t(rows), -std::numeric_limits<double>::infinity());
    for (qsizetype i = 0; i < outline.size(); ++i) {
        const QPointF& a = outline[i];
        const QPointF& b = outline[(i + 1) % outline.size()];
        const double y0 = std::min(a.y(), b.y());
        const double y1 = std::max(a.y(), b.y());
        if (y1 - y0 < 1e-9) continue;
        for (int row = int(std::ceil(y0 - 0.5)); row + 0.5 < y1; ++row) {
            const double y = row + 0.5;
            if (y < y0) continue;
            const double x = a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
            const std::size_t at = std::size_t(row - top);
            low[at] = std::min(low[at], x);
            high[at] = std::max(high[at], x);
        }
    }
    // A pixel is in when its centre is; rows with the same span make one rectangle.
    std::vector<QRect> rects;
    for (int index = 0; index < rows; ++index) {
        if (!(high[std::size_t(index)] > low[std::size_t(index)])) continue;
        const int left = int(std::ceil(low[std::size_t(index)] - 0.5));
        const int right = int(std::floor(high[std::size_t(index)] - 0.5));
        if (right < left) continue;
        const QRect row(left, top + index, right - left + 1, 1);
        if (!rects.empty() && rects.back().left() == row.left() && rects.back().right() == row.right() &&
            rects.back().bottom() + 1 == row.top())
            rects.back().setBottom(row.bottom());
        else
            rects.push_back(row);
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

QRectF GenieLayer::boundsAt(double now) const {
    return shapeAt(now).bounds;
}

QRectF GenieLayer::computeBounds(double now) const {
    QRectF bounds;
    for (const Strip& strip : m_strips)
        bounds |= transformAt(strip, now).mapRect(QRectF(QPointF(0, 0), strip.size));
    if (bounds.isNull()) return bounds;
    const double margin = shadowRadius;
    return bounds.united(bounds.translated(shadowOffset)).adjusted(-margin, -margin, margin, margin);
}

} // namespace quayline
