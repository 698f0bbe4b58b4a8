#pragma once

#include "platform/Displays.h"
#include "settings/store/DockPosition.h"
#include "settings/store/DockStyle.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

namespace quayline {

// Where the floating panel stands beside its dock item, as pure functions of what the host knows. Every
// rectangle is in screen coordinates: origin at the bottom left of the main screen, y upwards.
struct PanelPlacementRequest {
    DockPosition anchorPosition = DockPosition::bottom; // the dock's side; the panel opens on its inner side
    QSizeF contentSize;
    QRectF anchorRect; // the item's frame (the magnified one while the panel follows it)
    platform::DisplayInfo screen;
    DockStyle dockStyle = DockStyle::floating;
    // The dock background of the screen; a zero rectangle when there is none, and the anchor decides instead.
    QRectF dockBackgroundFrame;
    double dockAnchorPadding = 4; // the gap between the dock and the panel
    // How far the panel may pass the panel area's sides along the dock (negative: how far it keeps from them).
    double crossAxisClampInset = 0;
    // The dock keeps magnifying while the panel is open: a magnified icon above the background pushes it out.
    bool live = false;
    // Places the panel itself: its frame for a content size on the screen, taken unchanged.
    std::function<QRectF(const QSizeF&, const platform::DisplayInfo&)> freePositioner;
};

// The area panels of the screen use: the frame below the menu band for a taskbar dock, else the visible frame.
QRectF panelArea(const platform::DisplayInfo& screen, DockStyle dockStyle);
// The largest panel for the request's side and screen (the content size and anchor play no part).
QSizeF maxPanelSize(const PanelPlacementRequest& request);
// The window frame for the request's content size: beside the dock background, centred on the anchor, inside
// the panel area along the dock.
QRectF panelFrame(const PanelPlacementRequest& request);
// Where child panels of a panel with that frame go: the panel area up to 8 points beyond the panel's dock-side
// edge, never the dock strip itself.
QRectF childPanelArea(const PanelPlacementRequest& request, const QRectF& panelFrame);

// A reported content size is taken when it is the first (the target is zero, or a default QSizeF) or moves by
// more than a point.
bool takesContentSize(const QSizeF& targetContentSize, const QSizeF& reported);

// The frame moved onto the visible frame, the lower edges winning when it is larger; for the shift only, the
// window keeps its own frame.
QRectF constrainedToScreen(const QRectF& frame, const QRectF& visibleFrame);
// The anchor centre's offset from the panel centre in the content's coordinates (x rightwards, y downwards).
double crossAxisShift(DockPosition anchorPosition, const QRectF& panelFrame, const QRectF& anchorRect);

struct CrossAxisShiftUpdate {
    DockPosition anchorPosition = DockPosition::bottom;
    QRectF panelFrame; // constrained to the screen
    QRectF anchorRect;
    std::optional<QRectF> baseAnchorRect =
        std::nullopt; // the anchor the show gave; it counts unless the panel follows a magnified one
    bool followsMagnifiedAnchor = false;
    bool hasFreePositioner = false;
    double stored = 0;
};
// The shift to store, or none when it stays (a free positioner's panel, or a change of half a point or less).
std::optional<double> crossAxisShiftToStore(const CrossAxisShiftUpdate& update);

// Stands for the magnification coordinator's frame of the icon under a key with that unmagnified frame, as it
// is shown now; none when the coordinator is gone.
using MagnifiedFrameLookup =
    std::function<std::optional<QRectF>(const QString& anchorFrameKey, const QRectF& baseAnchorRect)>;
// The magnified frame of the anchor icon when the panel follows it (the unmagnified one when the coordinator is
// gone); none otherwise.
std::optional<QRectF> magnifiedAnchorRect(bool followsMagnifiedAnchor, const MagnifiedFrameLookup& magnifiedFrame,
                                          const std::optional<QString>& anchorFrameKey,
                                          const std::optional<QRectF>& baseAnchorRect);

// What the host does when its open panel's anchor takes a new rectangle.
struct PanelAnchorMove {
    enum class Action {
        none,     // the window stays (it is within half a point already)
        move,     // to `frame`, animated or at once; child panels follow the same way
        recentre, // the zero-size window before the first size report: to `frame`, without display
    };
    Action action = Action::none;
    QRectF frame;
    bool animated = false;

    bool operator==(const PanelAnchorMove&) const = default;
};
// The request holds the new anchor and the target content size (zero or default before the first report); the window's
// frame is its frame now. While the dock magnifies live the panel follows without animation.
PanelAnchorMove anchorMove(const PanelPlacementRequest& request, const QRectF& windowFrame, bool hasScreen,
                           bool acceptsAnchorAnimations);

} // namespace quayline
