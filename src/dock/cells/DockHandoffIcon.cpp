#include "dock/cells/DockHandoffIcon.h"

#include "platform/Platform.h"

namespace quayline {

DockHandoffIcon::DockHandoffIcon(platform::Platform& platform, Inputs inputs)
    : DockItemCell(slotID())
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    setMagnificationSlotID(slotID());
    m_icon = &emplaceChild<DockIcon>(m_platform, iconInputs(), m_inputs.environment);
    setInputs(m_inputs);
}

DockIcon::Inputs DockHandoffIcon::iconInputs() const {
    DockIcon::Inputs in;
    in.id = slotID();
    in.name = m_inputs.activity.appName;
    in.insetIcon = true;
    in.icon.image = m_inputs.activity.icon;
    in.iconSize = m_inputs.iconSize;
    in.adornmentTextSize = m_inputs.adornmentTextSize;
    in.dockPosition = m_inputs.dockPosition;
    in.indicatorStyle = m_inputs.indicatorStyle;
    in.enableMagnification = m_inputs.enableMagnification;
    in.magnificationScale = m_inputs.magnificationScale;
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    in.magnificationRegion = m_inputs.magnificationRegion;
    in.iconInsetPadding = m_inputs.iconInsetPadding;
    in.hoverActivateDelay = m_inputs.hoverActivateDelay;
    in.longPressDelay = m_inputs.longPressDelay;
    in.showsTooltip = m_inputs.showsTooltip;
    in.onTap = m_inputs.onTap;
    return in;
}

void DockHandoffIcon::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    DockIcon::Inputs in = iconInputs();
    showIcon(*m_icon, std::move(in), m_inputs.environment);
}

} // namespace quayline
