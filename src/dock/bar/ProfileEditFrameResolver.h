#pragma once

#include "settings/store/DockPosition.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace quayline {

// Turns a location on the pinned drop area of a dock bar into an insertion slot among its resolved pinned
// cells (slot k = before the cell at k, the cell count = after the last one). Measured cell frames decide
// first; without them the pitch of an icon and its spacing does. All coordinates are relative to the drop
// area's top-left corner.
struct ProfileEditFrameResolver {
    struct LocalFrame {
        int index = 0;
        QRectF frame;
        bool operator==(const LocalFrame&) const = default;
    };

    DockPosition dockPosition = DockPosition::bottom;
    double iconSize = 0;
    double spacing = 0;
    int itemCount = 0;
    bool includesDropAreaWhitespace = false;
    double leadingDropOutset = 0;
    std::function<std::optional<QRectF>()> dropAreaFrame; // in the window, as registered
    std::function<std::optional<QRectF>(int)> itemFrame;  // in the window, as registered

    double pitch() const { return std::max(1.0, iconSize + spacing); }
    double along(const QPointF& point) const;
    double along(const QSizeF& size) const;
    double start(const QRectF& rect) const;
    double end(const QRectF& rect) const;
    double centre(const QRectF& rect) const;
    double extent(const QRectF& rect) const;

    // The registered cell frames made local to the drop area; frames 1 point thin or less are left out.
    std::vector<LocalFrame> localItemFrames(const QRectF& dropArea) const;
    std::optional<int> frameSlot(const std::vector<LocalFrame>& frames, double coordinate) const;
    bool isInsidePreviousSlot(int previousSlot, double coordinate) const;
    int slot(std::optional<int> previousSlot, const std::vector<LocalFrame>& frames, const QPointF& location) const;
    bool framesAccept(const std::vector<LocalFrame>& frames, double coordinate) const;
    bool accepts(std::optional<int> previousSlot, const std::vector<LocalFrame>& frames, const QPointF& location) const;
    // The slot for a dragged cell (a running app) whose window frame is `cellFrame`, moved by `translation`.
    std::optional<int> slotForDraggedFrame(std::optional<int> previousSlot, const QRectF& cellFrame,
                                           QSizeF translation) const;

private:
    std::optional<double> dropAreaExtent() const;
    // The preview gap of the previous slot is taken out of a coordinate past it.
    double withoutPreviewGap(std::optional<int> previousSlot, double coordinate) const;
};

} // namespace quayline
