/*
 * Builds the bulk panel's widget from copies of the selected apps' states, taken at the right
 * click.
 */
#include "dock/cells/DockBulkActionsPanel.h"

#include "dock/bar/DockSelectionState.h"

namespace quayline {

DockBulkActionsPanel::DockBulkActionsPanel(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {}

DockBulkActionsPanel* DockBulkActionsPanel::forSelectedItem(DockSelectionState* selection, const QString& itemId,
                                                            const QString& profileId,
                                                            const DockConfiguration& dockConfig,
                                                            const std::function<void()>& onDismiss) {
    // With a and b selected, a click on a gives a panel; a click on c, or on a selected alone,
    // gives null.
    if (!selection || selection->selectedIds().size() <= 1 || !selection->selectedIds().count(itemId)) return nullptr;
    // No parent is passed, so the caller takes ownership.
    return new DockBulkActionsPanel(Inputs{PanelSpacingMetrics::current(), selection->selectedAppStates(), selection,
                                           profileId, dockConfig, onDismiss});
}

} // namespace quayline
