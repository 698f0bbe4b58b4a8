/*
 * Turns a right press on a dock item into a panel toggle. pointerEvent feeds the press to the
 * inner right-click view, whose action is rightClick; that hides the panel if it is the one
 * displayed, or else shows it, after the optional preparation has called back. showPanel gathers
 * the anchor frame, screen and expansion controller and opens nothing if one of them is missing.
 */
#include "dock/icon/RightClickPanelModifier.h"

#include "dock/icon/DockItemPanelRequest.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"

namespace quayline {

RightClickPanelModifier::RightClickPanelModifier(Inputs inputs, PanelCoordinator* coordinator)
    : m_inputs(std::move(inputs))
    , m_coordinator(coordinator)
    , m_rightClick([this] { rightClick(); }) {}

RightClickPanelModifier::~RightClickPanelModifier() = default;

PanelCoordinator* RightClickPanelModifier::coordinator() const {
    // m_coordinator is a QPointer, so a coordinator that has been destroyed also falls back to the
    // shared one.
    return m_coordinator ? m_coordinator.data() : PanelCoordinator::shared();
}

QString RightClickPanelModifier::panelId() const {
    return m_inputs.anchorId + QStringLiteral("-actions");
}

bool RightClickPanelModifier::pointerEvent(const DockPointerEvent& event) {
    if (event.kind == DockPointerEvent::Kind::enter) m_isHovered = true;
    if (event.kind == DockPointerEvent::Kind::leave) m_isHovered = false;
    // Bounds are handed on before the event, as the inner view tests the position against its own.
    m_rightClick.setBounds(bounds());
    return m_rightClick.pointerEvent(event);
}

void RightClickPanelModifier::rightClick() {
    PanelCoordinator* panels = coordinator();
    if (panels && panels->currentlyDisplayedID() == panelId()) {
        // A second right click closes the panel.
        panels->hide(true, false);
        return;
    }
    if (!m_inputs.prepare) {
        showPanel();
        return;
    }
    // Right clicks during the preparation are ignored.
    if (m_pendingShow) return;
    // Set before the call, so a preparation that finishes immediately still finds it set.
    m_pendingShow = true;
    std::weak_ptr<int> alive = m_lifetime;
    m_inputs.prepare([this, alive] {
        // The token is checked first: once it has expired, `this` must not be touched. A repeated
        // call finds the flag cleared and does nothing.
        if (alive.expired() || !m_pendingShow) return;
        m_pendingShow = false;
        showPanel();
    });
}

void RightClickPanelModifier::showPanel() {
    PanelCoordinator* panels = coordinator();
    if (!panels) return;
    std::optional<QRectF> anchor;
    if (m_inputs.frameRegistry) anchor = m_inputs.frameRegistry->probeScreenFrame(m_inputs.anchorId);
    if (!m_inputs.panelScreen) return;
    // screenFrame is asked only when the probe finds nothing.
    if (!anchor && m_inputs.frameRegistry) anchor = m_inputs.frameRegistry->screenFrame(m_inputs.anchorId);
    if (!anchor) return;
    if (!m_inputs.expansionController) return;

    // The panel's callbacks may outlive both objects, so they hold weak references.
    QPointer<PanelCoordinator> weakPanels = panels;
    std::weak_ptr<int> alive = m_lifetime;
    PanelCoordinator::DismissalContainerRequest request =
        dockItemPanelRequest({.id = panelId(),
                              .dockPosition = m_inputs.dockPosition,
                              .screen = *m_inputs.panelScreen,
                              .anchorRect = *anchor,
                              .expansionController = m_inputs.expansionController,
                              .magnificationCoordinator = m_inputs.magnificationCoordinator,
                              .keepsMagnificationLive = m_inputs.keepsMagnificationLive,
                              .isAnchorHovered = [this, alive] { return !alive.expired() && m_isHovered; }});
    request.anchorFrameKey = m_inputs.anchorId;
    request.retainOriginalFrame = true;
    request.showsBackground = true;
    request.allowsScrolling = true;
    if (m_inputs.panelContent)
        request.content = m_inputs.panelContent([weakPanels] {
            if (weakPanels) weakPanels->hide(true, false);
        });
    panels->showInDismissalContainer(std::move(request));
}

} // namespace quayline
