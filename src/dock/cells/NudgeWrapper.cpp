/*
 * Makes a dock control a nudge host by wrapping it as a child node and registering the wrapper
 * with a coordinator. Size changes pass down to the child, while registration is held as a token
 * that setNudge obtains and the destructor gives back.
 */
#include "dock/cells/NudgeWrapper.h"

#include "dock/cells/MagnifiedControlHost.h"
#include "dock/magnification/MagnificationCoordinator.h"

namespace quayline {

NudgeWrapper::NudgeWrapper(MagnificationCoordinator* coordinator, DockPosition position, NudgeEdge edge,
                           std::unique_ptr<DockNode> content)
    : DockNode(content ? content->identifier() : QString()) {
    if (content) {
        // The size is read before the move empties the pointer. The child sits at the wrapper's
        // origin, since its frame is relative to the wrapper.
        const QSizeF size = content->frame().size();
        m_content = &addChild(std::move(content));
        setFrame(QRectF(QPointF(), size));
    }
    setNudge(coordinator, position, edge);
}

const DockNode& NudgeWrapper::unwrapped(const DockNode& node) {
    if (const auto* wrapper = dynamic_cast<const NudgeWrapper*>(&node); wrapper && wrapper->m_content)
        return *wrapper->m_content;
    if (const auto* host = dynamic_cast<const MagnifiedControlHost*>(&node)) return host->content();
    return node;
}

NudgeWrapper::~NudgeWrapper() {
    unregister();
}

void NudgeWrapper::place(const QRectF& frame) {
    setFrame(frame);
    if (m_content) m_content->setFrame(QRectF(QPointF(0, 0), frame.size()));
}

void NudgeWrapper::sizeChanged(const QSizeF&) {
    if (m_content) m_content->setFrame(QRectF(QPointF(0, 0), frame().size()));
}

void NudgeWrapper::setNudge(MagnificationCoordinator* coordinator, DockPosition position, NudgeEdge edge) {
    // This must come before the assignment: the token belongs to the old coordinator, and
    // unregister reaches it through m_coordinator.
    if (coordinator != m_coordinator) unregister();
    m_coordinator = coordinator;
    if (m_coordinator)
        m_token = m_coordinator->registerNudgeHost(*this, position, edge);
    else
        setTransform({});
}

void NudgeWrapper::unregister() {
    // The QPointer is null once the coordinator is destroyed, so then the token is just dropped.
    if (m_coordinator && m_token) m_coordinator->nudgeHosts().unregisterHost(*m_token);
    m_token.reset();
}

} // namespace quayline
