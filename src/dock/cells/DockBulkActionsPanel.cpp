#include "dock/cells/DockBulkActionsPanel.h"

namespace quayline {

DockBulkActionsPanel::DockBulkActionsPanel(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {}

} // namespace quayline
