#pragma once

#include "dock/DockAppHooks.h"
#include "dock/DockSettings.h"
#include "dock/bar/DockIconResolutionInputs.h"
#include "dock/bar/DockLengthBudget.h"
#include "dock/bar/DockResolvedIcons.h"
#include "dock/cells/DockItemCellBuilder.h"
#include "dock/icon/TooltipOverlay.h"
#include "dock/magnification/DockAfterFrame.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"
#include "model/DockIconModel.h"
#include "model/OrphanedWindowState.h"
#include "model/WidgetStackConfig.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QUuid>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace paneforge {
class Paneforge;
}

namespace platform {
class Platform;
}

namespace quayline {

class TrashStatusMonitor;
class DockShelf;
struct DockShelfInputs;
class FileTrayState;
class DockBarSection;
class DockItemCell;
class DockWorkItem;
class HandoffItemsObserver;
class OrphanedWindowsObserver;
class ProfileChangeObserver;
class TrackedAppsObserver;
class UngroupedWindowsObserver;
class UpdateOverlayModifier;
class DockExpansionController;
class DockIconHoverState;
class DockKeyboardNavCoordinator;
class DockScrollEdgeStore;
class MagnificationCoordinator;
class MinimizeGenieTargets;
class ProfileEditController;
class ProfileEditDropReceiver;
class DragToAppDropReceiver;
struct DropReceiverExclusion;
class ScrollableDockIconsRow;
class DockFrameRegistry;
struct DockIconResolution;
class DockFrameStore;
class DockNavController;
class DockNode;
class DockNodePointerRouter;
class DockProfileManager;
class DockScrollRouter;
class DockSelectionState;
class DockTooltipHost;
class DropReceiverExclusionStore;
class WidgetStackView;
class TooltipOverlay;
class QuaylineService;

// The dock bar of one display: one widget that resolves the display's cells from its profile and the running
// applications, lays them out in a leading section, a middle row and a trailing section along its edge, and
// paints and hit-tests them as a tree of light nodes. The container places it and tells it the row length it
// may use; the bar reports its size (barSizeChanged) and its icon size through the callbacks. Main thread.
class DockView final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const QRectF&)> onIconsFrameChange; // the icon row in window coordinates
        std::function<void(double)> onEffectiveIconSizeChange;
        std::function<bool()> isDockHovered;
        std::function<void(bool)> setDockDropActive; // a drop is in progress on the bar
        std::function<void()> onProfileChanged;      // another profile shows on this display
        // What a frame changed on the bar has been handed to its window: a window cut to what is drawn follows.
        std::function<void()> onFrameRepainted;
        // The name pill is held back while the dock is slid away (or about to be) and while its content is faded.
        std::function<bool()> shouldSlideOffscreen;
        std::function<bool()> isContentFaded;
    };
    // The per-display and shared services the bar reads. Without a platform the bar resolves nothing and shows
    // only its controls; a missing profile manager or window package falls back to the shared one.
    struct Services {
        platform::Platform* platform = nullptr;
        DockProfileManager* profileManager = nullptr;
        paneforge::Paneforge* paneforge = nullptr;
        DockNavController* keyboardNavController = nullptr;
        DockExpansionController* expansionController = nullptr;
        DockScrollRouter* scrollRouter = nullptr;
        DockSelectionState* dockSelectionState = nullptr;
        QuaylineService* quaylineService = nullptr;
        DockFrameRegistry* frameRegistry = nullptr;
        // The bar's resting frame, for the controls' page strips; its window's, which may go before the bar.
        QPointer<const DockFrameStore> dockFrameStore;
        // Where the genie finds this bar's icons; none without the animation.
        MinimizeGenieTargets* genieTargets = nullptr;
        DockAppHooks appHooks;
        // The display the cells' panels open on; none: they open nothing.
        std::optional<platform::DisplayInfo> panelScreen;
        QString displayName; // whose frame clock the bar's motion runs on; empty: the main display's
        // Whether the Trash holds anything, for the Trash tile's panel; none: it is taken to.
        TrashStatusMonitor* trashMonitor = nullptr;
        // The shelf's pager (made by the container through the installed shelf factory) and the window's tray.
        QObject* shelfPager = nullptr;
        FileTrayState* fileTrayState = nullptr;
        // What the widget stack tiles of the bar and its shelf share with the application; each may be none.
        DockPresenceMonitor* presenceMonitor = nullptr;
        MediaServiceProtocol* mediaService = nullptr;
        AudioDeviceServiceProtocol* audioService = nullptr;
        WidgetPagingStore* widgetPagingStore = nullptr;
    };

    static constexpr double dockPadding = 5;

    DockView(const DockSettings& settings, QString screenIdentifier, double availableRowLength, Callbacks callbacks,
             QWidget* parent = nullptr);
    ~DockView() override;

    // Connects the bar to its sources and resolves its cells (the bar's appearance).
    void setServices(const Services& services);
    const Services& services() const { return m_services; }
    DockProfileManager* profileManager() const;
    paneforge::Paneforge* paneforge() const;

    void setSettings(const DockSettings& settings, double availableRowLength);
    const DockSettings& settings() const { return m_settings; }
    const QString& screenIdentifier() const { return m_screenIdentifier; }
    double availableRowLength() const { return m_availableRowLength; }
    const Callbacks& callbacks() const { return m_callbacks; }

    // The size the bar takes with its current cells.
    QSizeF barSize() const;
    // Where the bar rests in its window, slides left out: reported through the callbacks when it changes.
    void setRestingFrame(const QRectF& windowRect);

    // The display's profile and the configuration the cells come from.
    QString profileId() const;
    const DockConfiguration& dockConfig() const { return m_dockConfig; }

    // Resolved cells.
    const DockResolvedIcons& resolvedIcons() const { return m_resolved; }
    const std::vector<DockIconModel>& resolvedPinnedIcons() const { return m_resolved.resolvedPinnedIcons.cells(); }
    const QList<DockAppState>& resolvedUnpinnedIcons() const { return m_resolved.resolvedUnpinnedIcons; }
    const QList<OrphanedWindowState>& resolvedOrphanWindows() const { return m_resolved.resolvedOrphanWindows; }
    const std::optional<HandoffActivity>& resolvedHandoff() const { return m_resolved.resolvedHandoff; }
    const std::optional<WidgetStackConfig>& resolvedDockEndTrash() const { return m_resolved.resolvedDockEndTrash; }
    // Takes a resolution of the cells; with skipIfUnchanged an equal one changes nothing. Answers whether the
    // cells changed.
    bool applyResolution(DockResolvedIcons resolution, bool skipIfUnchanged);
    DockIconResolutionInputs resolutionInputs() const;
    // Resolves the cells again from the profile (`config` when given, else the one the cells come from or are
    // being resolved from), the running applications and the settings; answers whether the cells changed now.
    // A long list of pinned items is resolved over several turns of the event loop and its cells change once it
    // is whole; until then the cells and the configuration stay the last resolution's, and a new configuration or
    // new inputs start it again.
    bool refreshIcons(bool animated, bool skipIfUnchanged, std::optional<DockConfiguration> config = std::nullopt);
    // A resolution in slices is under way.
    bool isResolving() const { return m_pendingResolution != nullptr; }
    // Pinned items up to this many are resolved in one go.
    static constexpr std::size_t resolvedAtOnce = 500;

    // Shared computed values of the bar.
    DockPosition effectivePosition() const;
    bool isVertical() const { return !isHorizontal(effectivePosition()); }
    DockLengthBudget lengthBudget() const;
    double effectiveIconSize() const;
    double cardRadius() const;
    bool runningAppsVisibleBySettings() const;
    bool runningAppsVisible() const;
    std::optional<WidgetStackConfig> dockEndTrashStack() const;
    bool profileButtonHasCustomIcon() const;
    bool zonesApply() const;
    // The pinned cells split at the zone boundaries (the cell builder's rule).
    DockItemCellBuilder::Zones pinnedIconZones() const;
    bool zoneCellRenders(const DockIconModel& cell) const;
    bool hasLeadingWidgets() const;
    // Whether an entry of the leading or trailing zone passes `test`.
    bool anyZoneIcon(DockZoneEdge edge, const std::function<bool(const DockIconModel&)>& test) const;
    bool hasTrailingSection() const;
    bool hasTrailingWidgets() const;
    bool hasLeadingSection() const;
    bool widgetsMagnify() const;
    // The gear and the profile button take magnification slots of the leading accessories.
    bool magnifiesDockControls() const;
    bool magnifiesLeadingAccessory() const;
    bool magnifiesTrailingAccessory() const;
    bool isPlainTaskbarRow() const;
    double reflectionChinDepth() const;
    double controlsPillLength() const;
    double controlsPillReserve() const;
    // Keyboard order of the cells.
    std::vector<DockIconModel> navigableIcons() const;
    std::optional<DockIconModel> navigableIconAt(int index) const; // none past the end
    int navigableIconCount() const;
    const QUuid& navRegistrationGeneration() const { return m_navRegistrationGeneration; }
    // A drag over the row's drop area (told by its drop receiver); the bar's drop activity follows it.
    void setDropTargeted(bool targeted);
    // A drag has reached the container's strip at the dock's edge (which may open the shelf): the shelf's state
    // now is the one it goes back to once the drag has been over a zone of the bar or the shelf and left them all.
    void dragReachedDockEdge();
    bool isDockDropActive() const { return m_dockDropActive; }
    // Keyboard activation of the navigable cell at the index (out of range: nothing).
    void activateNavigableIcon(int index);

    // The node tree: the bar content and its three sections.
    DockNode& contentNode() const { return *m_content; }
    DockBarSection* leadingSection() const { return m_leading; }
    DockBarSection& middleRow() const { return *m_middle; }
    // The scrolling icon row inside the middle section; none before the bar has its services.
    ScrollableDockIconsRow* iconRow() const { return m_row; }
    DockKeyboardNavCoordinator& pinnedReorderCoordinator() const { return *m_reorderCoordinator; }
    DockScrollEdgeStore& iconScrollEdgeStore() const { return *m_scrollEdgeStore; }
    MagnificationCoordinator* magnificationCoordinator() const { return m_magnification.get(); }
    ProfileEditController* profileEdits() const { return m_profileEdits.get(); }
    // The name pill over the dock area (root coordinates); none before the bar has its services.
    TooltipOverlay* tooltipOverlay() const { return m_tooltipOverlay.get(); }
    // Dims the bar during a software update.
    UpdateOverlayModifier& updateOverlay() const { return *m_updateOverlay; }
    // The area the name pill covers now, in this widget's coordinates (empty when none shows): a window without
    // compositing adds it to its shape.
    QRectF tooltipPillRect() const;
    // What shouldSlideOffscreen or isContentFaded read changed: the pill is gated again.
    void tooltipConditionsChanged() { refreshTooltip(); }

    // Magnification bookkeeping of the row: the visible row frame V, the row's content frame C and the profile
    // button's resting frame L (all in window coordinates) give the active viewport along the dock.
    static QRectF clippedMagnificationViewport(const QRectF& viewport, const QRectF& content,
                                               const QRectF& leadingControls, bool floatingFitted, bool horizontal);
    QRectF clippedMagnificationViewport() const;
    void updateMagnificationViewport();
    // During a file drag: the app whose icon (grown by half the spacing) holds the screen point (bottom-left
    // origin); pinned apps first, then the running ones from the last. Apps without a bundle identifier never are.
    std::optional<DockAppState> dragToAppTarget(const QPointF& screenPoint) const;
    // Tells the selection the drag-to-app target, only when it changed.
    void dragToAppTargetChanged(const std::optional<DockAppState>& target);
    // A rectangle made relative to the registered pinned drop area; none while that area is not registered.
    std::optional<QRectF> dropAreaLocalFrame(const QRectF& rect) const;
    // How the bar's drop receivers leave free the tiles that take drops themselves.
    DropReceiverExclusion dropReceiverExclusion() const;
    // The receivers over the icon row that the external drop behaviour asks for: files opened with the app under
    // them, or items pinned where they are dropped.
    ProfileEditDropReceiver* profileEditDropReceiver() const { return m_dropReceiver.get(); }
    DragToAppDropReceiver* dragToAppDropReceiver() const { return m_dragToAppReceiver.get(); }
    // The widget stacks that can show, in pinned order, the dock-end Trash last ("id:slot", "end:id:slot").
    QStringList visibleWidgetStackKeys() const;
    DockBarSection* trailingSection() const { return m_trailing; }
    // The icon row (the three sections) in this widget's coordinates.
    QRectF iconRowRect() const;
    // The shelf beside the row, towards the screen edge; none without an installed shelf factory.
    DockShelf* shelf() const { return m_shelf.get(); }
    bool isAnyShelfZoneTargeted() const { return m_anyShelfZoneTargeted; }

    // What the bar shows, in its order along the dock: for tests and the frame reporting.
    struct CellSnapshot {
        QString id;
        QString kind;    // "app", "folder", "separator", "spacer", "widgetStack", "runningApp", "dockEndTrash", …
        QRectF frame;    // in this widget's coordinates
        QString section; // "leading", "middle", "trailing", "controls"
        bool isRunning = false;
        bool showsIndicator = false; // the running dot, or in card style the running card
    };
    QList<CellSnapshot> cellSnapshots() const;
    // A long row builds the cells of what shows (and a dock's length beyond), the rest as a scroll brings them into
    // view, so thousands of pinned items cost the main thread and memory only what shows: whether cells are still
    // to come, and how many the icon row holds now.
    bool buildsCellsLater() const { return m_pendingTail || m_pendingNext < m_pendingEntries.size(); }
    std::size_t rowCellCount() const;

    // Lays the tree out again and paints it into any device (a benchmark paints into an image).
    void layOutBar();
    void paintBar(QPainter& painter) const;
    // A mouse event of the dock area (the parent's coordinates) beyond the bar: magnified faces reach past it, and
    // the bar takes the pointer where one is drawn, or for the node that holds a press, as over the bar itself. False
    // when none of the bar is there.
    bool takePointerBeyondBar(const QMouseEvent& event);
    // Whether the bar draws a node that takes the pointer at a point of the dock area, over the bar or beyond it.
    bool drawsAt(QPointF areaPoint) const;
    // Grows with every change to what the bar draws: unchanged, a picture of the bar taken before still holds.
    quint64 paintGeneration() const { return m_paintGeneration; }

Q_SIGNALS:
    void barSizeChanged();
    void cellsChanged();
    void tooltipPillRectChanged(const QRectF& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Drags over a stack tile whose widget takes drops itself reach that widget; the bar's receivers leave it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Sees the drags the bar's receivers take, so a tile left for one of them hears the drag leave.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The stack tile under a point of the view whose widget takes drops; none elsewhere.
    WidgetStackView* dropTileAt(const QPointF& point) const;
    void routeTileDrag(QDropEvent& event, bool isDrop);
    void leaveDragTile();
    // Puts the bar's own drag watch in front of the receivers' filters.
    void watchTileDragsFirst();
    void rebuildCells();
    void buildCells();
    // Builds the pending middle entries in order until the row reaches `shownEnd` along the dock, then the cells
    // after them; true when none is left. The row counts the length of those still to come. Entries before
    // `mustReach` are built whatever the length.
    bool buildRowCells(double shownEnd, std::size_t mustReach = 0);
    // Builds the cell that keyboard focus moved to, when the row has not built it yet, and scrolls it into view.
    void buildFocusedCell();
    // Where the row needs its cells built to along its content: past its scroll offset and what shows.
    double rowLookAhead() const;
    double rowShownEnd() const;
    // Appends built cells to the icon row, counting the length they take.
    void addRowCells(DockItemCellBuilder::Cells nodes);
    // The cells after the middle entries (running apps, their windows, the row's Trash).
    std::size_t laterTailCount() const;
    // After a scroll, on the next turn, the cells that come into view.
    void buildCellsComingIntoView();
    void handleConfigChange();
    // The debounced observers of the window package that re-resolve the cells.
    void makeRowObservers();
    void registerKeyboardNavigation();
    // The drawer shortcut: toggles the control panel drawer at the profile button.
    void openControlPanelDrawer();
    void registerGenieTargets();
    void unregisterGenieTargets();
    void unregisterKeyboardNavigation();
    void reportEffectiveIconSize();
    void configureMagnification();
    void captureLayout();
    void syncDropActive();
    void syncDropReceivers();
    std::optional<QRectF> pinnedDropAreaInView() const;
    void restoreShelfAfterDrop();
    DockShelfInputs shelfInputs();
    WidgetStackServices widgetStackServices() const;
    void makeShelf();
    std::vector<std::unique_ptr<DockNode>> takeCells();
    void setUpTooltips();
    // The display the bar's panels open on: its own, else the main one.
    std::optional<platform::DisplayInfo> panelScreen() const;
    TooltipOverlay::Inputs tooltipInputs() const;
    void refreshTooltip();
    // What the cells' requests change is gathered once per turn: a hover handed from one icon to the next changes
    // two of them.
    void scheduleTooltipRefresh();
    void hookTooltipRequests(DockNode& node);
    // A cell that sizes itself anew (a folder's inline row grew) has the bar laid out again, once per change.
    void hookCellResizes(DockNode& node);
    void cellResized(DockItemCell& cell);
    void layOutBarAgain();
    // An area of the bar (its coordinates; null: all of it) is painted again, wherever it is painted.
    // A null area is the whole bar.
    void repaintBar(const QRect& area = {});
    void repaintBarNow(const QRegion& area); // empty: all
    void repaintBarDamage();                 // what the frame gathered

    DockSettings m_settings;
    QString m_screenIdentifier;
    double m_availableRowLength;
    Callbacks m_callbacks;
    Services m_services;
    QRectF m_reportedIconsFrame;
    QRectF m_restingFrame;
    double m_reportedIconSize = 0;
    QSizeF m_barSize;

    DockConfiguration m_dockConfig;
    struct PendingResolution;
    std::unique_ptr<PendingResolution> m_pendingResolution;
    QTimer* m_resolutionSlices = nullptr; // the next slice of the pending resolution
    void continuePendingResolution();
    // visit(cell, nullptr) for a pinned cell, visit(nullptr, state) for a running app, in keyboard order.
    template <class Visit> void forEachNavigableIcon(Visit visit) const;
    // The navigable icons in index order as places in the resolved lists (a pinned cell or a running app's
    // state), made when first asked after the lists or the running apps' visibility changed: the keyboard asks
    // index by index, and a walk per index over thousands of items made a pass quadratic.
    struct NavigablePlace {
        bool pinned = true;
        int index = 0;
    };
    const std::vector<NavigablePlace>& navigablePlaces() const;
    // Each pinned cell's and running app's place in keyboard order, -1 for those navigation skips.
    void fillKeyboardIndices(std::vector<int>& pinned, std::vector<int>& running) const;
    mutable std::vector<NavigablePlace> m_navigablePlaces;
    mutable std::optional<bool> m_navigablePlacesRunningVisible; // none: to be made again
    bool commitResolution(const DockIconResolution& resolution);
    // The configuration the cells are being resolved from, else the one they come from.
    const DockConfiguration& wantedDockConfig() const;
    // Written by every resolution (for a resolution in slices, when it starts); writing them redraws nothing.
    mutable DockIconResolutionInputsBox m_lastRefreshedInputs;
    mutable DockConfigurationBox m_lastRefreshedConfig;
    DockResolvedIcons m_resolved;
    std::optional<bool> m_runningAppsVisible;
    QUuid m_navRegistrationGeneration = QUuid::createUuid();
    bool m_navRegistered = false;
    std::unique_ptr<TrackedAppsObserver> m_trackedAppsObserver;
    std::unique_ptr<UngroupedWindowsObserver> m_ungroupedWindowsObserver;
    std::unique_ptr<OrphanedWindowsObserver> m_orphanedWindowsObserver;
    std::unique_ptr<HandoffItemsObserver> m_handoffItemsObserver;
    std::unique_ptr<ProfileChangeObserver> m_profileObserver;
    std::unique_ptr<UpdateOverlayModifier> m_updateOverlay;

    std::shared_ptr<const DockSettings> m_sharedSettings;
    std::unique_ptr<DockKeyboardNavCoordinator> m_reorderCoordinator;
    std::unique_ptr<DockScrollEdgeStore> m_scrollEdgeStore;
    std::unique_ptr<DockIconHoverState> m_settingsPillHoverState;
    std::unique_ptr<MagnificationCoordinator> m_magnification;
    // Goes before the magnification it stretches with.
    std::unique_ptr<DockShelf> m_shelf;
    bool m_anyShelfZoneTargeted = false;
    std::unique_ptr<DockItemCellBuilder> m_builder; // holds the last build's cells for reuse
    std::unique_ptr<ProfileEditController> m_profileEdits;
    std::unique_ptr<ProfileEditDropReceiver> m_dropReceiver;
    std::unique_ptr<DragToAppDropReceiver> m_dragToAppReceiver;
    std::unique_ptr<DropReceiverExclusionStore> m_rowDropExclusionStore;
    // The stack tile a drag is over (its identifier), while it is over one that takes drops.
    std::optional<QString> m_dragTile;
    bool m_rebuildAfterDrag = false;
    // Drop activity: the row's drop receiver targets the bar; the release waits a moment so that a drag moving
    // on to another drop zone keeps the bar active.
    bool m_isDropTargeted = false;
    bool m_isBarDropTargeted = false; // the bar's own receivers, apart from the shelf's zones
    bool m_dockDropActive = false;
    std::optional<int> m_stateBeforeDrag; // DockExpansionController::ExpansionState
    std::optional<quint64> m_dropActiveWorkItem;
    std::optional<quint64> m_shelfCollapseWorkItem;
    QRectF m_magnificationViewportFrame; // V
    QRectF m_magnificationContentFrame;  // C
    QRectF m_leadingControlsRestFrame;   // L
    std::unique_ptr<DockNode> m_content;
    ScrollableDockIconsRow* m_row = nullptr;
    DockBarSection* m_leading = nullptr;
    DockBarSection* m_middle = nullptr;
    DockBarSection* m_trailing = nullptr;
    DockNode* m_controlsPill = nullptr;
    std::unique_ptr<DockNodePointerRouter> m_router;
    bool m_pointerBeyondBar = false; // the last move was taken beyond the bar
    bool m_pressBeyondBar = false;   // the press held now was
    // A rebuild while a button is held waits for its release, so that the pressed cell keeps the pointer.
    bool m_rebuildAfterRelease = false;
    bool m_rebuilding = false;
    bool m_buildingCells = false; // the build lays the bar out once at its end
    // The middle entries that a long row has still to build (from m_pendingNext on), whether the cells after them
    // are still to come, the length along the dock that the row's built cells take.
    std::vector<PinnedIconEntry> m_pendingEntries;
    std::size_t m_pendingNext = 0;
    bool m_pendingTail = false;
    double m_builtRowExtent = 0;
    bool m_rowBuildScheduled = false;
    bool m_layingOut = false;
    bool m_layOutAgain = false; // a cell resized while the bar was laid out
    // The name pill: its own root at this bar's origin.
    std::unique_ptr<TooltipOverlay> m_tooltipOverlay;
    std::unique_ptr<DockTooltipHost> m_tooltipHost;
    std::unique_ptr<DockWorkItem> m_tooltipRefreshWork;
    // Paints the bar and the pill over the dock area (the bar widget is only as large as the bar, magnified
    // icons and the pill reach past it); without a parent widget the bar paints itself.
    QPointer<QWidget> m_barLayer;
    QPointer<QWidget> m_leaveWatchedWindow; // its leave ends the hover too
    // What a frame changed, in the bar's coordinates: a few rectangles, each around changes that lie together (the
    // magnified icons stand taller than the far ends of the row, which follow them by a little).
    std::array<QRect, 3> m_barDamage;
    bool m_barDamageAll = false;
    quint64 m_paintGeneration = 0;
    DockAfterFrame m_barRepaint{[this] { repaintBarDamage(); }};
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quayline
