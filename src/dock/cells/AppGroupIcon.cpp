#include "dock/cells/AppGroupIcon.h"

#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/icon/DockItemIcon.h"
#include "platform/Platform.h"

#include <QPainter>
#include <QPainterPath>

namespace quayline {

AppGroupIcon::AppGroupIcon(platform::Platform& platform, Inputs inputs)
    : DockItemCell(inputs.item.id())
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    m_icon = &emplaceChild<DockIcon>(m_platform, iconInputs(), m_inputs.environment);
    setInputs(m_inputs);
}

AppGroupIcon::~AppGroupIcon() {
    QObject::disconnect(m_pendingConnection);
}

DockIcon::Inputs AppGroupIcon::iconInputs() const {
    const DockSettings fallback;
    const DockSettings& settings = m_inputs.settings ? *m_inputs.settings : fallback;
    DockIcon::Inputs in;
    in.id = m_inputs.slotID.isEmpty() ? m_inputs.item.id() : m_inputs.slotID;
    in.name = m_inputs.item.name;
    in.state = m_inputs.runtime.isLaunching        ? DockIcon::Kind::launching
               : m_inputs.runtime.runningCount > 0 ? DockIcon::Kind::running
                                                   : DockIcon::Kind::idle;
    in.pinnedIndex = m_inputs.pinnedIndex;
    in.keyboardIndex = m_inputs.keyboardIndex;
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
    return in;
}

void AppGroupIcon::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.item.id());
    DockIcon::Inputs in = iconInputs();
    showIcon(*m_icon, std::move(in), m_inputs.environment);
    follow(m_inputs.reorderCoordinator);
    update();
}

void AppGroupIcon::follow(DockKeyboardNavCoordinator* coordinator) {
    if (coordinator == m_followed.data() && (!coordinator || bool(m_pendingConnection))) return;
    QObject::disconnect(m_pendingConnection);
    m_followed = coordinator;
    if (coordinator)
        m_pendingConnection = QObject::connect(
            coordinator, &DockKeyboardNavCoordinator::pendingGroupDropTargetIDChanged, [this] { update(); });
}

bool AppGroupIcon::isPendingGroupDrop() const {
    if (m_followed) return m_followed->pendingGroupDropTargetID() == m_inputs.item.id();
    return m_inputs.isPendingGroupDrop;
}

void AppGroupIcon::remove() const {
    if (m_inputs.onRemove) m_inputs.onRemove();
}

void AppGroupIcon::paint(QPainter& painter) const {
    if (!isPendingGroupDrop()) return;
    // The pending-drop ring, behind the picture.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ring;
    const QRectF area = bounds().adjusted(-2, -2, 2, 2);
    ring.addRoundedRect(area, m_inputs.cardRadius + 2, m_inputs.cardRadius + 2);
    painter.fillPath(ring, QColor(255, 255, 255, 90));
    painter.restore();
}

} // namespace quayline
