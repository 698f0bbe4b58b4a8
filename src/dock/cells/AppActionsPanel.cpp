/*
 * Takes over the given inputs and keeps them for inputs().
 */
#include "dock/cells/AppActionsPanel.h"

namespace quayline {

AppActionsPanel::AppActionsPanel(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {}

} // namespace quayline
