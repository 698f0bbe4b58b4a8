#pragma once

#include "dock/bar/ProfileEditDropState.h"
#include "dock/bar/ProfileEditFrameResolver.h"
#include "model/DockItem.h"
#include "settings/store/DockPosition.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quayline {

// Handles drags from other applications over the pinned drop area of a dock bar: previews the insertion slot
// and inserts the dragged items into the profile on the drop. Locations are in the drop area's own
// coordinates (origin at its top-left corner); the dragged items are those the drag carries, already
// converted to dock items. `isDropTargeted` and `state` point at the bar's view state.
struct ProfileEditDockDropDelegate {
    // Inserts the items into the profile before the stored index (the end without one); answers whether
    // it took them. The description of the drag goes into the log of a refused drop.
    using PerformDrop =
        std::function<bool(const QString& profileId, std::optional<int> insertionIndex, bool editModeActive,
                           const std::vector<DockItem>& items, const QString& dropDescription)>;

    bool* isDropTargeted = nullptr;
    ProfileEditDropState* state = nullptr;
    DockPosition dockPosition = DockPosition::bottom;
    double iconSize = 0;
    double spacing = 0;
    int pinnedItemCount = 0;
    bool includesDropAreaWhitespace = false;
    double leadingDropOutset = 0;
    std::function<std::optional<QRectF>()> dropAreaFrame;
    std::function<std::optional<QRectF>(int)> pinnedItemFrame;
    std::function<int(int)> normalizeSlot;
    std::function<int(int)> configInsertionIndex;
    QString profileId;
    bool editModeActive = false;
    bool isEnabled = false;
    PerformDrop performProfileEditDrop;

    ProfileEditFrameResolver resolver() const;

    void clearPreview();
    bool acceptsLocation(const QPointF& location) const;
    void dropEntered(const QPointF& location, const std::vector<DockItem>& items);
    void dropUpdated(const QPointF& location, const std::vector<DockItem>& items);
    bool performDrop(const QPointF& location, const std::vector<DockItem>& items,
                     const QString& dropDescription = {});

private:
    std::optional<int> previousSlot() const;
    std::vector<ProfileEditFrameResolver::LocalFrame> frames(const ProfileEditFrameResolver& resolver) const;
    void setDropTargeted(bool targeted);
};

} // namespace quayline
