#include "dock/magnification/ElasticStretchLayerHost.h"

#include "platform/Platform.h"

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

void ElasticStretchLayerHost::sizeChanged(const QSizeF& oldSize) {
    if (m_content) m_content->setFrame(bounds());
    MagnificationLayerHostView::sizeChanged(oldSize);
}

} // namespace quayline
