#include "dock/magnification/GenieLayer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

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

void GenieLayer::configureStrips(const QImage& image, const GenieEffect& effect, bool startCollapsed) {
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

const QTransform& GenieLayer::poseAt(const Strip& strip, double now) const {
    if (!m_beginTime || strip.keyframes.empty()) return strip.transform;
    return strip.keyframes[std::size_t(keyframeAt(now))];
}

void GenieLayer::paint(QPainter& painter, double now) const {
    if (m_strips.empty()) return;
    const QTransform base = painter.transform();
    const QPolygonF outline = outlineAt(now);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(shadowOffset);
    QPainterPath shadow;
    shadow.addPolygon(outline);
    shadow.closeSubpath();
    // A soft edge from a few widening strokes; far cheaper per frame than a blur.
    constexpr int rings = 4;
    for (int ring = rings; ring >= 1; --ring) {
        painter.setPen(QPen(QColor(0, 0, 0, int(255 * shadowOpacity / (rings * 2.5))), shadowRadius * ring / rings,
                            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shadow);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(255 * shadowOpacity * 0.5)));
    painter.drawPath(shadow);
    painter.restore();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool along = runsAlong(m_effect->edge);
    for (const Strip& strip : m_strips) {
        painter.setTransform(poseAt(strip, now) * base);
        // A hair of overlap with the next strip hides the seam that antialiasing would leave between them.
        const QSizeF drawn = along ? QSizeF(strip.size.width(), strip.size.height() + 0.5)
                                   : QSizeF(strip.size.width() + 0.5, strip.size.height());
        painter.drawImage(QRectF(QPointF(0, 0), drawn), m_image, strip.imageRect);
    }
    painter.restore();
}

QPolygonF GenieLayer::outlineAt(double now) const {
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
        return poseAt(strip, now).map(corners[index]);
    };
    outline.reserve(int(m_strips.size()) * 4);
    for (const Strip& strip : m_strips)
        outline << corner(strip, low.a) << corner(strip, low.b);
    for (auto it = m_strips.rbegin(); it != m_strips.rend(); ++it)
        outline << corner(*it, high.b) << corner(*it, high.a);
    return outline;
}

QRectF GenieLayer::boundsAt(double now) const {
    QRectF bounds;
    for (const Strip& strip : m_strips)
        bounds |= poseAt(strip, now).mapRect(QRectF(QPointF(0, 0), strip.size));
    if (bounds.isNull()) return bounds;
    const double margin = shadowRadius;
    return bounds.united(bounds.translated(shadowOffset)).adjusted(-margin, -margin, margin, margin);
}

} // namespace quayline
