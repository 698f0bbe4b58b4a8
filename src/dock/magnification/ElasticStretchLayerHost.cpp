#include "dock/magnification/ElasticStretchLayerHost.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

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

void ElasticStretchLayerHost::sizeChanged(const QSizeF& oldSize) {
    if (m_content) m_content->setFrame(bounds());
    MagnificationLayerHostView::sizeChanged(oldSize);
}

} // namespace quayline
