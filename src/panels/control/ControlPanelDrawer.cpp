#include "panels/control/ControlPanelDrawer.h"

#include "panels/host/PanelCoordinator.h"

namespace quayline {

ControlPanelDrawer::ControlPanelDrawer(ControlPanelDrawerSource source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source)) {
    setFixedSize(width, height);
}

void ControlPanelDrawer::registerWith(PanelCoordinator& host) {
    host.registerContentFor<ControlPanelDrawerSource>(
        QString::fromLatin1(ControlPanelDrawerSource::panelKind),
        [](const ControlPanelDrawerSource& source) { return new ControlPanelDrawer(source); });
}

} // namespace quayline
