/*
 * Maps a tile's inputs onto those of a dock icon and leaves the behaviour to that icon, held as a
 * child. iconInputs() is the one place for the mapping: the constructor builds the child from it
 * and setInputs() updates the child through it. showsPressed() combines the icon's state with the
 * id of the panel on display.
 */
#include "dock/cells/DockTile.h"

#include "dock/icon/DockIconViewState.h"
#include "panelhost/PanelCoordinator.h"

#include <QPainter>

namespace quayline {

namespace {

// The tile's icon view takes the pointer on the whole square, transparent inset and corners included.
class DockTileIcon final : public DockIcon {
public:
    using DockIcon::DockIcon;
    bool contains(const QPointF& point) const override { return bounds().contains(point); }
};

} // namespace

DockIcon::Inputs DockTile::iconInputs(const Inputs& tile) {
    DockIcon::Inputs in;
    in.id = tile.id;
    in.name = tile.name;
    in.state = DockIconState::idle;
    in.onTap = tile.onTap;
    in.onMiddleClick = tile.onMiddleClick;
    if (tile.content) {
        // The icon view hands over its whole square; the content sits inside the inset.
        const double inset = tile.insetRatio * tile.iconSize;
        // Content and inset are captured by value, so the painter does not reach back into the
        // tile. With iconSize 48 and insetRatio 0.1 the inset is 4.8 and the content gets a square
        // of 38.4.
        in.icon.paint = [content = tile.content, inset](QPainter& painter, const QRectF& square) {
            content(painter, square.adjusted(inset, inset, -inset, -inset));
        };
    }
    in.iconSize = tile.iconSize;
    in.dockPosition = tile.dockPosition;
    in.indicatorStyle = RunningAppIndicatorStyle::none; // exactly the square, with no indicator strip
    in.enableMagnification = tile.enableMagnification;
    in.magnificationScale = tile.magnificationScale;
    in.magnificationCoordinator = tile.magnificationCoordinator;
    in.magnificationRegion = tile.magnificationRegion;
    in.hoverActivateDelay = 0;
    in.longPressDelay = tile.longPressDelay;
    in.showsTooltip = tile.showsTooltip;
    in.tooltipAnimationStyle = TooltipAnimationStyle::dockEdge;
    return in;
}

DockTile::DockTile(platform::Platform& platform, Inputs inputs)
    : DockItemCell(inputs.id)
    , m_inputs(std::move(inputs)) {
    m_icon = &emplaceChild<DockTileIcon>(platform, iconInputs(m_inputs), m_inputs.environment);
    // The magnification slot id is set only in setInputs(), so it has to run here too, and after
    // m_icon exists.
    setInputs(m_inputs);
}

void DockTile::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.id);
    setMagnificationSlotID(m_inputs.magnificationCoordinator ? m_inputs.id : QString());
    showIcon(*m_icon, iconInputs(m_inputs), m_inputs.environment);
}

bool DockTile::showsPressed() const {
    // The environment's coordinator goes before the shared one; with neither, no panel counts as
    // displayed.
    PanelCoordinator* host = m_inputs.environment.panels ? m_inputs.environment.panels : PanelCoordinator::shared();
    return DockIconViewState::isPressedAppearance(m_icon->iconState(), m_inputs.id,
                                                  host ? host->currentlyDisplayedID() : std::nullopt);
}

} // namespace quayline
