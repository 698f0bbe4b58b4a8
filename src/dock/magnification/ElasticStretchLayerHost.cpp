#include "dock/magnification/ElasticStretchLayerHost.h"

#include "platform/Platform.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quayline {

ElasticStretchLayerHost::ElasticStretchLayerHost(platform::Platform& platform, Inputs inputs,
                                                 std::unique_ptr<DockNode> content, QString identifier)
    : MagnificationLayerHostView(platform, std::move(identifier))
    , m_inputs(std::move(inputs)) {
    refresh(m_inputs, std::move(content));
}

ElasticStretchLayerHost::~ElasticStretchLayerHost() {
    dismantle();
}

void ElasticStretchLayerHost::refresh(Inputs inputs, std::unique_ptr<DockNode> content) {
    if (content) {
        if (m_content) takeChild(m_content);
        m_content = &addChild(std::move(content));
        m_content->setFrame(bounds());
    }
    // Another coordinator, or another axis to stretch along: registered anew.
    if (inputs.coordinator != m_coordinator.data() || inputs.dockPosition != m_inputs.dockPosition) dismantle();
    m_inputs = std::move(inputs);
    registerWithCoordinator();
}

std::unique_ptr<DockNode> ElasticStretchLayerHost::takeContent() {
    return m_content ? takeChild(std::exchange(m_content, nullptr)) : nullptr;
}

void ElasticStretchLayerHost::registerWithCoordinator() {
    m_coordinator = m_inputs.coordinator;
    if (!m_coordinator) return;
    // The frames of the host's own springs (an animated return to rest) are the bar's, wherever it moved.
    setFrameClock(m_coordinator->frameClock());
    if (!m_unregister) m_unregister = m_coordinator->registerStretchHost(*this, m_inputs.dockPosition);
}

void ElasticStretchLayerHost::dismantle() {
    if (const std::function<void()> unregister = std::exchange(m_unregister, nullptr)) unregister();
}

QSizeF ElasticStretchLayerHost::sizeThatFits(Proposal proposal) const {
    return sizeThatFits(m_inputs, proposal, m_contentIdealSize);
}

QSizeF ElasticStretchLayerHost::sizeThatFits(const Inputs& inputs, Proposal proposal, Proposal ideal) {
    if (inputs.fillsBothAxes) return {proposal.width.value_or(10), proposal.height.value_or(10)};
    const bool alongX = isHorizontal(inputs.dockPosition);
    if (const std::optional<double> cross = inputs.fixedCrossExtent)
        return alongX ? QSizeF(proposal.width.value_or(0), *cross) : QSizeF(*cross, proposal.height.value_or(0));
    // The dock axis follows the offer, the cross axis the content.
    if (alongX)
        return {proposal.width.value_or(ideal.width.value_or(0)), ideal.height.value_or(proposal.height.value_or(0))};
    return {ideal.width.value_or(proposal.width.value_or(0)), proposal.height.value_or(ideal.height.value_or(0))};
}

void ElasticStretchLayerHost::applyElasticStretch(double leading, double trailing, DockPosition dockPosition,
                                                  bool animated) {
    applyTransform(Stretch{leading, trailing, dockPosition}, animated);
}

DockNode::TransformRepaint ElasticStretchLayerHost::transformRepaint(const QTransform& before) const {
    const bool alongX = isHorizontal(m_inputs.dockPosition);
    const double length = alongX ? frame().width() : frame().height();
    // Only a stretch along the axis from one to another keeps the middle's pixels, and only while the layer is
    // resampled: stretched by less than a point it may be copied onto whole pixels, which can place the middle
    // differently across the axis.
    const auto resampledAlong = [alongX, length](const QTransform& t) {
        const double k = alongX ? t.m11() : t.m22();
        return t.type() <= QTransform::TxScale &&
               (alongX ? t.m22() == 1 && t.dy() == 0 : t.m11() == 1 && t.dx() == 0) && k > 0 &&
               std::abs(k - 1) * length >= 1;
    };
    // Each end as drawn, and one point more for the smoothing of the resampled raster, which reads the
    // neighbouring pixel.
    const double end = m_inputs.uniformBetweenEnds ? std::max(0.0, *m_inputs.uniformBetweenEnds) + 1 : length;
    if (2 * end >= length || !resampledAlong(before) || !resampledAlong(transform()))
        return MagnificationLayerHostView::transformRepaint(before);
    const QRectF drawn = paintedBounds();
    const QRectF leading = alongX ? QRectF(drawn.left(), drawn.top(), end - drawn.left(), drawn.height())
                                  : QRectF(drawn.left(), drawn.top(), drawn.width(), end - drawn.top());
    const QRectF trailing = alongX ? QRectF(length - end, drawn.top(), drawn.right() - (length - end), drawn.height())
                                   : QRectF(drawn.left(), length - end, drawn.width(), drawn.bottom() - (length - end));
    const QTransform was = toRootTransform(before);
    const QTransform is = toRootTransform();
    return {was.mapRect(leading).united(is.mapRect(leading)), was.mapRect(trailing).united(is.mapRect(trailing))};
}

void ElasticStretchLayerHost::drawLayerRaster(QPainter& painter, const QPointF& topLeft, const QImage& raster,
                                              const QRect& part) const {
    if (!drawMiddleByCopies(painter, topLeft, raster, part)) drawRaster(painter, topLeft, raster, part);
}

bool ElasticStretchLayerHost::drawMiddleByCopies(QPainter& painter, const QPointF& topLeft, const QImage& raster,
                                                 const QRect& part) const {
    if (!m_inputs.uniformBetweenEnds || raster.isNull()) return false;
    const QTransform world = painter.worldTransform();
    if (world.type() > QTransform::TxScale) return false;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double density = raster.devicePixelRatio();
    const QRect pixels = part.isNull() ? raster.rect() : part & raster.rect();
    if (pixels.isEmpty()) return false;
    // Scaled by less than drawRaster's slack, the whole raster is copied as it is.
    const double slack = 0.25 / std::max({1, pixels.width(), pixels.height()});
    if (density == ratio && std::abs(world.m11() - 1) < slack && std::abs(world.m22() - 1) < slack) return false;

    const bool alongX = isHorizontal(m_inputs.dockPosition);
    // Device pixels per point and where the node's origin lands, along the dock axis and across it.
    const double scaleAlong = (alongX ? world.m11() : world.m22()) * ratio;
    const double scaleAcross = (alongX ? world.m22() : world.m11()) * ratio;
    const double originAlong = (alongX ? world.dx() : world.dy()) * ratio;
    const double originAcross = (alongX ? world.dy() : world.dx()) * ratio;
    const int crossFrom = alongX ? pixels.top() : pixels.left();
    const int crossPixels = alongX ? pixels.height() : pixels.width();
    // Across the axis the filter reads the raster unchanged only where its rows fall on device rows one for one:
    // then a copy draws the same.
    const double crossDevice =
        originAcross + scaleAcross * ((alongX ? topLeft.y() : topLeft.x()) + crossFrom / density);
    const double row = std::round(crossDevice);
    if (!(scaleAlong > 0) || std::abs(scaleAcross / density - 1) * crossPixels > 1.0 / 256 ||
        std::abs(crossDevice - row) > 1.0 / 256)
        return false;

    // The uniform middle in points, less the one the filter reaches into from each end.
    const double length = alongX ? frame().width() : frame().height();
    const double end = std::max(0.0, *m_inputs.uniformBetweenEnds) + 1;
    if (2 * end >= length) return false;
    const double along0 = alongX ? topLeft.x() : topLeft.y();
    const int alongFrom = alongX ? pixels.left() : pixels.top();
    const int alongTo = alongFrom + (alongX ? pixels.width() : pixels.height());
    const int sourceFrom = std::max(alongFrom, int(std::ceil((end - along0) * density - 1e-6)));
    const int sourceTo = std::min(alongTo, int(std::floor((length - end - along0) * density + 1e-6)));
    const int seamFrom = int(std::ceil(originAlong + scaleAlong * end - 1e-6));
    const int seamTo = int(std::floor(originAlong + scaleAlong * (length - end) + 1e-6));
    if (sourceTo <= sourceFrom || seamTo <= seamFrom) return false;

    // In device pixels: a rectangle from its along and across spans.
    const auto deviceRect = [alongX](int along, int alongSize, int across, int acrossSize) {
        return alongX ? QRect(along, across, alongSize, acrossSize) : QRect(across, along, acrossSize, alongSize);
    };
    const QTransform device = QTransform::fromScale(1 / ratio, 1 / ratio);
    const QRect drawn =
        (world * QTransform::fromScale(ratio, ratio))
            .mapRect(QRectF(topLeft + QPointF(pixels.topLeft()) / density, QSizeF(pixels.size()) / density))
            .toAlignedRect()
            .adjusted(-1, -1, 1, 1);
    const int drawnFrom = alongX ? drawn.left() : drawn.top();
    const int drawnTo = alongX ? drawn.right() + 1 : drawn.bottom() + 1;
    const int acrossFrom = alongX ? drawn.top() : drawn.left();
    const int acrossSize = alongX ? drawn.height() : drawn.width();
    for (const auto& [from, to] : {std::pair(drawnFrom, seamFrom), std::pair(seamTo, drawnTo)}) {
        if (to <= from) continue;
        painter.save();
        painter.setWorldTransform(device);
        painter.setClipRect(deviceRect(from, to - from, acrossFrom, acrossSize), Qt::IntersectClip);
        painter.setWorldTransform(world);
        drawRaster(painter, topLeft, raster, part);
        painter.restore();
    }

    // The middle: the raster's uniform slice side by side, unfiltered, as often as the stretched middle needs.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (smooth) painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setWorldTransform(device);
    const int slice = sourceTo - sourceFrom;
    for (int at = seamFrom; at < seamTo; at += slice) {
        const int run = std::min(slice, seamTo - at);
        painter.drawImage(deviceRect(at, run, int(row), crossPixels), raster,
                          deviceRect(sourceFrom, run, crossFrom, crossPixels));
    }
    painter.setWorldTransform(world);
    if (smooth) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    return true;
}

void ElasticStretchLayerHost::sizeChanged(const QSizeF& oldSize) {
    if (m_content) m_content->setFrame(bounds());
    MagnificationLayerHostView::sizeChanged(oldSize);
}

} // namespace quayline
