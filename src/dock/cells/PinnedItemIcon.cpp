#include "dock/cells/PinnedItemIcon.h"

#include "dock/icon/DockItemIcon.h"
#include "platform/Platform.h"

namespace quayline {

PinnedItemIcon::PinnedItemIcon(platform::Platform& platform, Inputs inputs)
    : DockItemCell(inputs.item.id())
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    m_icon = &emplaceChild<DockIcon>(m_platform, iconInputs(), m_inputs.environment);
    setInputs(m_inputs);
}

DockIcon::Inputs PinnedItemIcon::iconInputs() const {
    const DockSettings fallback;
    const DockSettings& settings = m_inputs.settings ? *m_inputs.settings : fallback;
    DockIcon::Inputs in;
    in.id = m_inputs.slotID.isEmpty() ? m_inputs.item.id() : m_inputs.slotID;
    in.name = m_inputs.item.name;
    in.pinnedIndex = m_inputs.pinnedIndex;
    if (m_inputs.keyboardIndex) in.keyboardIndex = *m_inputs.keyboardIndex;
    in.navController = m_inputs.navController;
    in.insetIcon = true;
    in.icon.image = DockItemIcon::barImage(m_inputs.icon);
    in.iconSize = m_inputs.iconSize;
    in.adornmentTextSize = m_inputs.adornmentTextSize;
    in.dockPosition = m_inputs.dockPosition;
    DockIcon::applySettings(in, settings);
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    in.magnificationRegion = m_inputs.magnificationRegion;
    in.hoverToActivate = m_inputs.hoverToActivate;
    in.isDraggable = true;
    in.onTap = m_inputs.onTap;
    return in;
}

void PinnedItemIcon::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.item.id());
    DockIcon::Inputs in = iconInputs();
    showIcon(*m_icon, std::move(in), m_inputs.environment);
}

void PinnedItemIcon::remove() const {
    if (m_inputs.onRemove) m_inputs.onRemove();
}

} // namespace quayline
