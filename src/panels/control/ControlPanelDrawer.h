#pragma once

#include "panels/host/ControlPanelDrawerSource.h"

#include <QWidget>

namespace quayline {

class PanelCoordinator;

// The control panel drawer that the profile button opens. It holds no controls yet: an empty panel of its own
// size, so that the drawer opens, anchors and dismisses as it will with its rows.
class ControlPanelDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 320;
    static constexpr int height = 180;

    explicit ControlPanelDrawer(ControlPanelDrawerSource source, QWidget* parent = nullptr);

    const ControlPanelDrawerSource& source() const { return m_source; }

    // Registers the drawer's content with the host under ControlPanelDrawerSource::panelKind.
    static void registerWith(PanelCoordinator& host);

private:
    ControlPanelDrawerSource m_source;
};

} // namespace quayline
