#pragma once

#include "dock/cells/PinnedItemActionsPanelSource.h"

#include <QWidget>

namespace quayline {

class PanelCoordinator;

// The actions panel of a pinned folder, file or link. Only its source so far; its rows come with the action
// panels.
class PinnedItemActionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit PinnedItemActionsPanel(PinnedItemActionsPanelSource source, QWidget* parent = nullptr);
    const PinnedItemActionsPanelSource& inputs() const { return m_inputs; }

    // Registers the panel's content with the host under PinnedItemActionsPanelSource::panelKind.
    static void registerWith(PanelCoordinator& host);

private:
    PinnedItemActionsPanelSource m_inputs;
};

} // namespace quayline
