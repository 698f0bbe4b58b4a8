#pragma once

#include "dock/cells/DockTile.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/DockItemIconPresentation.h"
#include "model/OrphanedWindowState.h"

#include <functional>
#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

// The tile of a window minimized into the system Dock whose app has no icon on the bar: the window's preview
// with its app's icon as a badge over the corner. A click restores the window; a middle click closes it when
// the bar's middle-click action closes or quits.
class OrphanedWindowIconView final : public DockTile {
public:
    struct Inputs {
        OrphanedWindowState state;
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        bool enableMagnification = false;
        double magnificationScale = 1;
        bool closeOnMiddleClick = false;
        DockIcon::Environment environment;
    };

    // What a click and a middle click ask of the window package; by default the shared facade, each in a task
    // of its own on the main thread after the click.
    struct Actions {
        std::function<void(const QString& id)> restore;
        std::function<void(quint32 windowID)> close;
    };

    static constexpr double insetRatio = 0.075;
    static constexpr double fadeInDuration = 0.25;
    // The badge's side for a tile of this size: 0.4 of it, within 16...44 points.
    static double badgeSize(double iconSize);

    OrphanedWindowIconView(platform::Platform& platform, Inputs inputs, Actions actions = {});

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    // How far the thumbnail has faded in (0...1); it fades in once, from its first paint with a preview.
    double thumbnailOpacity() const;

private:
    struct Thumbnail;
    DockTile::Inputs tileInputs();
    void paintThumbnail(QPainter& painter, const QRectF& area) const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    Actions m_actions;
    std::shared_ptr<Thumbnail> m_thumbnail;
    mutable DockFrameTicker m_fade; // started by the first paint of a preview, on the bar's clock
};

} // namespace quayline
