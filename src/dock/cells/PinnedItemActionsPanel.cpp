/*
 * Builds the actions panel widget, which takes over the inputs given.
 */
#include "dock/cells/PinnedItemActionsPanel.h"

namespace quayline {

PinnedItemActionsPanel::PinnedItemActionsPanel(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {}

} // namespace quayline
