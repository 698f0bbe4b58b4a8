#include "panels/action/DockBulkActionsPanel.h"

#include "panels/host/PanelCoordinator.h"

namespace quayline {

DockBulkActionsPanel::DockBulkActionsPanel(DockBulkActionsPanelSource source, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(source)) {}

void DockBulkActionsPanel::registerWith(PanelCoordinator& host) {
    host.registerContentFor<DockBulkActionsPanelSource>(
        QString::fromLatin1(DockBulkActionsPanelSource::panelKind),
        [](const DockBulkActionsPanelSource& source) { return new DockBulkActionsPanel(source); });
}

} // namespace quayline
