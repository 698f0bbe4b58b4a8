/*
 * Builds the Trash rows once, when constructed, and runs the owner's callbacks from them. Opening
 * goes through the installed PanelFileManager, emptying through onEmptyTrash, and each row then
 * asks the owner to close the panel.
 */
#include "panels/action/TrashActionsPanel.h"

#include "kit/DrawerActionRow.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/ActionPanelRows.h"
#include "panels/action/PanelFileManager.h"

namespace quayline {

TrashActionsPanel::TrashActionsPanel(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    const PanelSpacingMetrics& metrics = m_inputs.spacingMetrics;
    const auto dismiss = [this] {
        if (m_inputs.onDismiss) m_inputs.onDismiss();
    };
    //: Action to open Trash in Finder
    m_rows.push_back(ActionPanelRows::row(tr("Open Trash"), "trash", metrics, [dismiss] {
        // The file manager is looked up at the click, so one installed after the panel was built
        // is used.
        if (const auto& open = PanelFileManager::installed().openTrash) open();
        dismiss();
    }));
    // Read just once: a Trash that fills or empties while the panel is open does not change its
    // rows.
    if (m_inputs.hasItems)
        m_rows.push_back(ActionPanelRows::row(
            //: Action to empty the Trash
            tr("Empty Trash"), "trash.slash", metrics,
            [this, dismiss] {
                if (m_inputs.onEmptyTrash) m_inputs.onEmptyTrash();
                dismiss();
            },
            true));
    ActionPanelRows::layOut(*this, metrics, {ActionPanelRows::section(metrics, {m_rows.begin(), m_rows.end()})});
}

void TrashActionsPanel::registerWith(PanelCoordinator& host) {
    // The host passes the source by const reference; the constructor takes its own copy as Inputs.
    host.registerContentFor<TrashActionsPanelSource>(
        QString::fromLatin1(TrashActionsPanelSource::panelKind),
        [](const TrashActionsPanelSource& source) { return new TrashActionsPanel(source); });
}

} // namespace quayline
