#pragma once

#include "dock/PanelSpacingMetrics.h"
#include "model/DockItem.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace quayline {

// The actions panel of a pinned folder, file or link. Only its inputs so far; its rows come with the action
// panels.
class PinnedItemActionsPanel : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        PanelSpacingMetrics spacingMetrics;
        DockItem item;
        std::optional<QList<DockItem>> folderContents;
        std::function<void()> onShowFolderContents; // empty: none
        std::function<void()> onRemove;             // empty: none
        std::function<void()> onDismiss;
    };

    explicit PinnedItemActionsPanel(Inputs inputs, QWidget* parent = nullptr);
    const Inputs& inputs() const { return m_inputs; }

private:
    Inputs m_inputs;
};

} // namespace quayline
