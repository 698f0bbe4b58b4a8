/*
 * Computes a panel frame by calling the host's own placement function with the host's current
 * state, and reads the actual frame from the X server, so a test can compare the two within a
 * pixel. Both results are empty while something they depend on is missing.
 */
#include "support/PanelPlacementExpectation.h"

#include "core/ScreenIdentity.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/PanelCoordinator.h"
#include "panelhost/PanelPlacement.h"
#include "platform/Platform.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/X11ServerProbe.h"

#include <cmath>
#include <sstream>

namespace quayline::test {

std::optional<QRectF> PanelPlacementExpectation::expectedFrame(const std::optional<QRectF>& anchor) const {
    const QString screenId = ScreenIdentity::stableIdentifier(platform.displays(), screen);
    const auto background = panels.dockBackgroundFrames.find(screenId);
    // The background frame is looked up by the screen's stable identifier; a missing or empty one
    // means there is nothing to place against yet.
    if (!anchor || background == panels.dockBackgroundFrames.end() || background->second.isEmpty())
        return std::nullopt;
    const auto padding = panels.dockAnchorPaddings.find(screenId);
    PanelPlacementRequest request;
    request.anchorPosition = DockPosition::bottom;
    request.contentSize = panels.targetContentSize();
    request.anchorRect = *anchor;
    request.screen = screen;
    request.dockStyle = SettingsStore::read(SettingsKeys::dockStyle());
    request.dockBackgroundFrame = background->second;
    // Without an entry for this screen, the request keeps its default padding.
    if (padding != panels.dockAnchorPaddings.end()) request.dockAnchorPadding = padding->second;
    return panelFrame(request);
}

std::optional<QRectF> PanelPlacementExpectation::serverFrame(const X11ServerProbe& probe) const {
    const std::optional<QRect> device = probe.rootGeometry(quint32(panels.winId()));
    if (!device) return std::nullopt;
    const double ratio = panels.devicePixelRatio();
    // The server reports device pixels: at a ratio of 2, a window 600 wide at x 200 becomes 300
    // wide at x 100. The division must come before the flip, which works with logical coordinates.
    const QRectF logical(device->x() / ratio, device->y() / ratio, device->width() / ratio, device->height() / ratio);
    return paneforge::ScreenCoordinates::flip(platform.displays(), logical);
}

// Each edge offset and size is checked by itself, with exactly 1 still accepted, which leaves room
// for rounding between device and logical pixels.
bool PanelPlacementExpectation::within1px(const QRectF& a, const QRectF& b) {
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1 && std::abs(a.width() - b.width()) <= 1 &&
           std::abs(a.height() - b.height()) <= 1;
}

std::string PanelPlacementExpectation::describe(const std::optional<QRectF>& frame) {
    if (!frame) return "none";
    std::ostringstream text;
    text << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height();
    return text.str();
}

} // namespace quayline::test
