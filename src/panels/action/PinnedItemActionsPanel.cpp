#include "panels/action/PinnedItemActionsPanel.h"

#include "panels/host/PanelCoordinator.h"

namespace quayline {

PinnedItemActionsPanel::PinnedItemActionsPanel(PinnedItemActionsPanelSource source, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(source)) {}

void PinnedItemActionsPanel::registerWith(PanelCoordinator& host) {
    host.registerContentFor<PinnedItemActionsPanelSource>(
        QString::fromLatin1(PinnedItemActionsPanelSource::panelKind),
        [](const PinnedItemActionsPanelSource& source) { return new PinnedItemActionsPanel(source); });
}

} // namespace quayline
