/*
 * The gap has no content of its own, only a size: an iconSize of 48 gives 24 by 24.
 */
#include "dock/cells/DockSpacer.h"

namespace quayline {

DockSpacer::DockSpacer(Inputs inputs)
    : DockItemCell(inputs.id) {
    setInputs(std::move(inputs));
}

void DockSpacer::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.id);
    resize({0.5 * m_inputs.iconSize, 0.5 * m_inputs.iconSize});
}

} // namespace quayline
