/*
 * Decides whether a right click gets the bulk panel and captures its inputs as a plain value, so
 * no widget exists until makePanel asks the host for one.
 */
#include "dock/cells/DockBulkActionsPanelSource.h"

#include "dock/bar/DockSelectionState.h"
#include "panelhost/PanelCoordinator.h"

namespace quayline {

std::optional<DockBulkActionsPanelSource>
DockBulkActionsPanelSource::forSelectedItem(DockSelectionState* selection, const QString& itemId,
                                            const QString& profileId, const DockConfiguration& dockConfig,
                                            const std::function<void()>& onDismiss) {
    // Two selected ids are the least that pass, and the clicked one must be among them.
    if (!selection || selection->selectedIds().size() <= 1 || !selection->selectedIds().count(itemId))
        return std::nullopt;
    return DockBulkActionsPanelSource{
        PanelSpacingMetrics::current(), selection->selectedAppStates(), selection, profileId, dockConfig, onDismiss};
}

// The host looks the panel up by panelKind, the name its registration has to use.
QWidget* DockBulkActionsPanelSource::makePanel(PanelCoordinator* host) const {
    return host ? host->makeContent(QString::fromLatin1(panelKind), *this) : nullptr;
}

} // namespace quayline
