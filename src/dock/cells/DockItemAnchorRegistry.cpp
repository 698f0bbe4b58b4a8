/*
 * Finds a reported frame and carries it from window to global coordinates, then to a bottom-left
 * origin using the primary screen's height.
 */
#include "dock/cells/DockItemAnchorRegistry.h"

#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"

#include <QWidget>

namespace quayline {

std::optional<QRectF> DockItemAnchorRegistry::screenFrame(const platform::Platform& platform, const QString& id,
                                                          const QWidget* window) const {
    const auto found = globalFrames.find(id);
    if (found == globalFrames.end() || found->second.isEmpty()) return std::nullopt;
    if (!window) window = PanelCoordinator::shared();
    if (!window) return std::nullopt;
    // A frame at (10, 20) in a window whose content starts at (100, 50) moves to (110, 70) with
    // its size kept.
    const QRectF global = found->second.translated(window->mapToGlobal(QPointF(0, 0)));
    return platform::toBottomLeftOrigin(global, paneforge::ScreenCoordinates::primaryScreenHeight(platform.displays()));
}

} // namespace quayline
