#pragma once

#include "dock/DockSettings.h"
#include "dock/DockSlideSpring.h"
#include "dock/bar/ProfileEditDockDropDelegate.h"
#include "dock/bar/ProfileEditDropState.h"
#include "dock/bar/ProfileEditFrameResolver.h"
#include "dock/bar/ProfileEditInsertionIndicator.h"
#include "dock/bar/SharedPinnedCells.h"
#include "model/DockAppState.h"
#include "model/DockIconModel.h"
#include "model/DockItem.h"
#include "model/DockZone.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockFrameRegistry;
class DockKeyboardNavCoordinator;
class DockNode;
class DockProfileManager;

// Editing the pinned items of a bar's profile by dragging on the bar: reorders, moves into an empty leading
// or trailing zone, drops of an app onto an app group, pinning a running app, and items dragged in from other
// applications; with the insertion preview they show and the geometry they measure against (the frames the
// bar records in its DockFrameRegistry). One per dock bar; the bar hands it its resolved cells after every
// resolution and its frames after every layout. Every edit goes through the DockProfileManager, held weakly.
// Main thread.
class ProfileEditController : public QObject {
    Q_OBJECT
public:
    // What the bar resolved, as it stands now.
    struct Context {
        DockSettings settings;
        DockPosition position = DockPosition::bottom; // effective
        double iconSize = 48;                         // the fitted icon size
        SharedPinnedCells pinned;                     // resolvedPinnedIcons
        std::vector<DockAppState> unpinned;           // resolvedUnpinnedIcons
        std::vector<DockItem> storedItems;            // the profile's pinnedItems as the bar received them
        QString profileId;
    };

    // Frames in the dock window's coordinates; pinned and running cells by their index in the resolved lists.
    struct CapturedFrames {
        std::optional<QRectF> leadingSection;
        std::optional<QRectF> pinnedDropArea;
        std::optional<QRectF> trailingSection;
        std::vector<std::pair<int, QRectF>> pinnedItems;
        std::vector<std::pair<int, QRectF>> runningApps;
    };

    struct Span {
        double start = 0;
        double end = 0;
        bool operator==(const Span&) const = default;
    };

    struct IndicatorPlacement {
        ProfileEditInsertionIndicator::Inputs inputs;
        double offset = 0; // along the bar from the drop area's start
    };

    struct DragImagePlacement {
        DockItem item;
        QRectF frame; // in the drop area's coordinates, following the drag
    };

    ProfileEditController(platform::Platform& platform, DockKeyboardNavCoordinator& pinnedReorderCoordinator,
                          DockFrameRegistry* registry, DockProfileManager* profileManager, QObject* parent = nullptr);
    ~ProfileEditController() override;

    // Registers the pinned cells with the reorder coordinator (when a drag first needs them) and, when they
    // changed, prunes stale frames.
    void setContext(Context context);
    const Context& context() const { return m_context; }
    void captureFrames(const CapturedFrames& frames);
    // One frame under its ProfileEditFrameKeys key (e.g. a cell's profile-edit capture key), in window
    // coordinates; recorded only while no drag or preview is under way.
    void captureFrame(const QString& key, const QRectF& windowFrame);
    // Every cell of the tree that carries a profile-edit capture key, its frame (without the node transforms
    // of magnification or a press) taken to window coordinates by `toWindow` from the root's.
    void captureCellFrames(const DockNode& root, const std::function<QRectF(const QRectF&)>& toWindow);

    const ProfileEditDropState& dropState() const { return m_dropState; }
    std::optional<DockZonePlacement> edgeDropZone() const { return m_edgeDropZone; }
    bool isDropTargeted() const { return m_isDropTargeted; }
    // No drag and no preview: only then are frames recorded, so a drag measures against the layout before it.
    bool isProfileEditIdle() const;

    // Drags of the bar's own cells (translation along the bar in its width for a horizontal bar, its height for a
    // vertical one). The end of a pinned drag commits a zone move or a group drop; a plain reorder is left to
    // the coordinator's completion, which the caller runs afterwards through completeDrag().
    void pinnedDragChanged(int sourceIndex, QSizeF translation) { scanPinnedDrop(sourceIndex, translation); }
    void pinnedDragEnded(int sourceIndex, QSizeF translation);
    void runningAppDragChanged(const DockAppState& state, int index, QSizeF translation) {
        scanRunningAppDrop(state, index, translation);
    }
    void runningAppDragEnded(const DockAppState& state, int index, QSizeF translation) {
        commitRunningAppDrop(state, index, translation);
    }
    void dragCancelled();

    // Drags from other applications; locations in the drop area's coordinates.
    void externalDropEntered(const QPointF& location, const std::vector<DockItem>& items);
    void externalDropUpdated(const QPointF& location, const std::vector<DockItem>& items);
    void externalDropExited();
    bool externalDropPerformed(const QPointF& location, const std::vector<DockItem>& items,
                               const QString& dropDescription = {});
    bool acceptsExternalDropLocation(const QPointF& location) const;
    bool externalDropsEnabled() const;
    ProfileEditDockDropDelegate dropDelegate();

    // The pieces, each as the bar's profile-edit rules name them.
    void syncPinnedReorderCoordinator();
    void commitPinnedReorder(const QString& draggedID, int destinationIndex);
    void scanPinnedDrop(int sourceIndex, QSizeF translation);
    bool commitPinnedDrop(int sourceIndex, QSizeF translation);
    std::optional<DockZonePlacement> profileEditEdgeReleaseZone(int sourceIndex, QSizeF translation) const;
    std::optional<Span> profileEditContentExtent() const;
    std::optional<DockItem> profileEditGroupDropTarget(int sourceIndex, QSizeF translation) const;
    int profileEditReorderSlot(int sourceIndex, QSizeF translation) const;
    bool isNoOpProfileEditSlot(int slot, int sourceIndex) const;
    void scanRunningAppDrop(const DockAppState& state, int index, QSizeF translation);
    void commitRunningAppDrop(const DockAppState& state, int index, QSizeF translation);
    std::optional<int> runningAppDropSlot(int index, QSizeF translation) const;
    static std::optional<DockItem> profileEditPinItem(const platform::Platform& platform, const DockAppState& state);

    void pruneProfileEditItemFrames();
    std::optional<QRectF> profileEditPinnedItemFrame(int index) const;
    std::optional<Span> profileEditRunningAppsExtent() const;
    int normalizeProfileEditSlot(int slot) const;
    int profileEditConfigInsertionIndex(int slot) const;
    ProfileEditFrameResolver profileEditFrameResolver() const;
    std::optional<double> profileEditIndicatorOffset(int slot) const;
    std::optional<IndicatorPlacement> profileEditInsertionIndicatorOverlay() const;
    std::optional<DragImagePlacement> profileEditDragImage() const;
    // The stored item a pinned cell stands for when it can be dragged into another place.
    static std::optional<DockItem> draggedItem(const DockIconModel& cell);

    // Adds, updates or removes the insertion indicator and the dragged-icon overlay as children of the node
    // whose origin is the drop area's origin. A move of the preview to another slot slides the indicator there;
    // while it slides, overlaysChanged asks for this again every frame.
    void updateOverlayNodes(DockNode& dropAreaNode);

    // Logs and inserts the items into the profile on the main thread after the current event, then logs what
    // was added and plays the level change when anything was. `dropDescription` (dropDebugDescription) goes
    // into the log line of a drag that gave no items.
    bool performProfileEditDrop(const QString& profileId, std::optional<int> insertionIndex, bool editModeActive,
                                const std::vector<DockItem>& items, const QString& dropDescription = {});

Q_SIGNALS:
    // The preview, the edge zone or the drag moved: the overlays need updateOverlayNodes and a repaint.
    void overlaysChanged();
    void dropTargetedChanged(bool targeted);

private:
    struct ReorderSnapshot {
        QHash<QString, QString> configurationIDs; // cell id -> configuration id
        std::vector<DockItem> storedItems;
        QStringList cellIDs;
        QString profileId;
    };

    bool isHorizontalBar() const;
    double along(QSizeF size) const;
    double along(QPointF point) const;
    double start(const QRectF& rect) const;
    double end(const QRectF& rect) const;
    double centre(const QRectF& rect) const;
    QRectF zoneRect(double alongStart, double alongEnd, double acrossCentre, double acrossLength) const;
    std::optional<QRectF> registeredFrame(const QString& key) const;
    std::optional<QRectF> visibleFrame(const QString& key) const;
    bool isZoneCell(int index) const; // boundaries and anchors have no frame of their own
    bool isWindowCellOf(int index, const QString& configurationID) const;
    std::optional<int> firstBoundary(DockZoneEdge edge) const;
    bool leadingZoneIsEmpty() const;
    bool trailingZoneIsEmpty() const;
    bool zonesApply() const;
    void setEdgeDropZone(std::optional<DockZonePlacement> zone);
    void setDropState(ProfileEditDropState state);
    void setDropTargeted(bool targeted);
    template <typename Change> void changingDropState(Change&& change);

    platform::Platform& m_platform;
    DockKeyboardNavCoordinator& m_coordinator;
    QPointer<DockFrameRegistry> m_registry;
    QPointer<DockProfileManager> m_profileManager;
    Context m_context;
    ProfileEditDropState m_dropState;
    std::optional<DockZonePlacement> m_edgeDropZone;
    bool m_isDropTargeted = false;
    DockSlideSpring m_indicatorSpring;
    std::optional<int> m_indicatorIndex; // the slot the indicator shows, while it shows
    std::uint64_t m_frameTick = 0;       // a pending animation frame
};

} // namespace quayline
