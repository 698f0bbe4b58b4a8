/*
 * Opens an app's action panel on a right click in one of two ways, chosen once in the constructor
 * from the presentation: through an anchored RightClickPanelModifier, or through a right-click
 * handler that presents a child panel. pointerEvent() passes events to the way that was set up,
 * and both get their widget from panelContent(). That method tries the bulk panel first and falls
 * back to the single-app panel.
 */
#include "dock/cells/AppIconActionsPanelModifier.h"

#include "dock/bar/DockSelectionState.h"
#include "dock/cells/DockBulkActionsPanelSource.h"
#include "kit/PanelSpacingMetrics.h"
#include "panelhost/PanelCoordinator.h"
#include "services/window/NativeDockMenuReader.h"
#include "services/window/QuaylineService.h"

namespace quayline {

AppIconActionsPanelModifier::AppIconActionsPanelModifier(Inputs inputs, DockFrameRegistry* frameRegistry,
                                                         std::optional<platform::DisplayInfo> panelScreen,
                                                         PanelCoordinator* coordinator)
    : m_inputs(std::move(inputs))
    , m_coordinator(coordinator) {
    if (const auto* anchored = std::get_if<AppIconActionsPanelPresentation::Anchored>(&m_inputs.presentation.value)) {
        RightClickPanelModifier::Inputs panel;
        panel.anchorId = anchored->anchorId;
        panel.dockPosition = anchored->dockPosition;
        panel.expansionController = anchored->expansionController;
        panel.magnificationCoordinator = anchored->magnificationCoordinator;
        panel.keepsMagnificationLive = anchored->keepsMagnificationLive;
        // Without a service no prepare step is set. The callback holds a plain pointer to the
        // service, which must therefore outlive it, and its own copy of the state.
        if (QuaylineService* service = m_inputs.quaylineService) {
            // The mirrored menu of the app is read (or found cached) before the panel opens.
            panel.prepare = [service, state = m_inputs.state](std::function<void()> done) {
                service->nativeDockMenu().prepareMenu(state, std::move(done));
            };
        }
        panel.panelContent = [this](std::function<void()> dismiss) { return panelContent(std::move(dismiss), 0); };
        panel.frameRegistry = frameRegistry;
        panel.panelScreen = std::move(panelScreen);
        m_anchored = std::make_unique<RightClickPanelModifier>(std::move(panel), coordinator);
    } else {
        // The variant has two alternatives, so what is not Anchored holds a Child here.
        const int depth = std::get<AppIconActionsPanelPresentation::Child>(m_inputs.presentation.value).depth;
        m_childRightClick.setAction([this, depth] { openChildPanel(depth); });
    }
}

AppIconActionsPanelModifier::~AppIconActionsPanelModifier() = default;

// The QPointer turns null when the given coordinator is destroyed, and the shared one then takes
// over. The result can still be null, so callers check it.
PanelCoordinator* AppIconActionsPanelModifier::coordinator() const {
    return m_coordinator ? m_coordinator.data() : PanelCoordinator::shared();
}

bool AppIconActionsPanelModifier::pointerEvent(const DockPointerEvent& event) {
    if (m_anchored) {
        // The inner handler is not attached to the icon itself, so it is given this modifier's
        // current bounds before each event.
        m_anchored->setBounds(bounds());
        return m_anchored->pointerEvent(event);
    }
    m_childRightClick.setBounds(bounds());
    return m_childRightClick.pointerEvent(event);
}

void AppIconActionsPanelModifier::openChildPanel(int depth) {
    PanelCoordinator* panels = coordinator();
    if (!panels) return;
    // The dismiss callback stays with the panel's content and may run after the coordinator is
    // gone, hence the weak pointer.
    QPointer<PanelCoordinator> weakPanels = panels;
    // The content gets a depth one above the panel's own. With depth 0 the panel opens at 0, its
    // dismiss callback closes child panels from 0, and its content is built with 1.
    panels->presentChildPanel(depth, panelContent(
                                         [weakPanels, depth] {
                                             if (weakPanels) weakPanels->dismissChildPanels(false, depth);
                                         },
                                         depth + 1));
}

QWidget* AppIconActionsPanelModifier::panelContent(std::function<void()> dismiss, int depth) {
    DockSelectionState* selection = m_inputs.selectionState;
    PanelCoordinator* host = coordinator();
    // dismiss is passed without a move because the single-app panel below still needs it when
    // there is no bulk panel.
    if (const auto bulk = DockBulkActionsPanelSource::forSelectedItem(selection, m_inputs.state.id, m_inputs.profileId,
                                                                      m_inputs.dockConfig, dismiss))
        return bulk->makePanel(host);
    // Leaves before the selection is cleared, so a panel that cannot be made does not cost the
    // user the selection.
    if (!host) return nullptr;
    // Binds only the base part of m_inputs; the selection and the presentation do not reach the
    // panel source.
    const AppActionsPanelSubject& subject = m_inputs;
    QWidget* panel =
        host->makeContent(QString::fromLatin1(AppActionsPanelSource::panelKind),
                          AppActionsPanelSource{subject, PanelSpacingMetrics::current(), depth, std::move(dismiss)});
    // The single-app panel replaces a multi-selection that did not include this icon.
    if (selection) selection->clearSelection();
    return panel;
}

} // namespace quayline
