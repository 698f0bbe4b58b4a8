#pragma once

#include "dock/DockSettings.h"
#include "dock/WidgetStackServices.h"
#include "dock/bar/HandoffActivity.h"
#include "dock/bar/PinnedIconEntry.h"
#include "dock/bar/SharedPinnedCells.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/cells/DockItemCell.h"
#include "dock/cells/SharedDockConfiguration.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"
#include "model/DockIconModel.h"
#include "model/OrphanedWindowState.h"
#include "model/WidgetStackConfig.h"
#include "platform/Displays.h"

#include <QHash>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace paneforge {
class Paneforge;
}

namespace quayline {

class TrashStatusMonitor;
class DockExpansionController;
class FileTrayState;
class DockKeyboardNavCoordinator;
class DockNavController;
class DockProfileManager;
class DockScrollRouter;
class DockSelectionState;
class DropReceiverExclusionStore;
class QuaylineService;

// Turns the resolved items of one dock bar into cells: splits the pinned list into zones, builds the cell of
// every item by its kind, the running-apps section with its separator, the tiles of minimized windows, the
// Handoff tile and the widget stack tiles, and puts the reorder drag on the cells that can be picked up. The
// bar keeps the state; the builder is told it through the context and reuses the cells it is handed back by
// their identity, so that a cell keeps its press, hover and drag across rebuilds. Main thread.
class DockItemCellBuilder {
public:
    using Region = MagnificationCoordinator::SlotRegion;
    using Cells = std::vector<std::unique_ptr<DockNode>>;

    struct Context {
        platform::Platform* platform = nullptr; // required: the icons and the hold timer run on it
        std::shared_ptr<const DockSettings> settings;
        QString screenIdentifier;
        double iconSize = 48;                  // the effective icon size the bar fitted
        SharedPinnedCells resolvedPinnedIcons; // shared with the bar: entries point into it
        std::vector<DockAppState> resolvedUnpinnedIcons;
        std::vector<OrphanedWindowState> resolvedOrphanWindows;
        std::optional<HandoffActivity> resolvedHandoff;
        std::optional<WidgetStackConfig> dockEndTrashStack; // the bar's dock-end Trash stack, when it shows one
        std::optional<bool> runningAppsVisible;             // the bar's cached flag; the settings rule when empty
        // The keyboard order's place of each resolved pinned cell and each running app, by their indices in
        // the lists above; -1 or past the end: navigation does not reach it.
        std::vector<int> pinnedKeyboardIndices;
        std::vector<int> runningKeyboardIndices;
        DockKeyboardNavCoordinator* pinnedReorderCoordinator = nullptr;
        DockNavController* keyboardNavController = nullptr;
        DockExpansionController* expansionController = nullptr;
        DockScrollRouter* scrollRouter = nullptr;
        DockSelectionState* dockSelectionState = nullptr;
        QuaylineService* quaylineService = nullptr;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        DropReceiverExclusionStore* rowDropExclusionStore = nullptr;
        // What the icons get from the bar around them (frame registry, coordinate mapping).
        DockIcon::Environment iconEnvironment;
        std::optional<platform::DisplayInfo> panelScreen;
        TrashStatusMonitor* trashMonitor = nullptr;        // the Trash tile's panel reads it
        FileTrayState* fileTrayState = nullptr;            // the tray the Trash, AirDrop and quick-action tiles use
        std::optional<SharedDockConfiguration> dockConfig; // the display's, for the bulk actions of a selection
        QPointer<DockProfileManager> profileManager;       // the shared one when null
        QString profileId;                                 // the display's profile when empty
        // The profile-edit mode of the bar; each may be empty.
        std::function<void(int pinnedIndex, QSizeF translation)> pinnedDragChanged;
        std::function<void(int pinnedIndex, QSizeF translation)> pinnedDragEnded;
        std::function<void(const DockAppState&, int offset, QSizeF translation)> runningAppDragChanged;
        std::function<void(const DockAppState&, int offset, QSizeF translation)> runningAppDragEnded;
        std::function<void()> dragCancelled;
        // Takes the Handoff offer over; the window package's activation when empty.
        std::function<void(const QString& activityID)> activateHandoff;
        // Opens a folder, file or link on a click, and a pinned app that is not running (the workspace launches
        // the app when empty; the other cells then do nothing on a click).
        std::function<void(const DockItem&)> openItem;
        // Opens the Trash for a click on the Trash widget; none: the click opens nothing.
        std::function<void()> openTrash;
        // The window package the app cells read windows, launches and the frontmost app from; the shared one
        // when null.
        paneforge::Paneforge* paneforge = nullptr;
        WidgetStackServices widgetStacks;
    };

    struct Zones {
        std::vector<PinnedIconEntry> leading, middle, trailing;
    };

    explicit DockItemCellBuilder(Context context);
    ~DockItemCellBuilder();

    const Context& context() const { return m_context; }
    // The bar's state for the next build; the recycled cells stay.
    void setContext(Context context);

    // The cell inside a built node (a keyboard-focus wrapper holds it as its content); null for other nodes.
    static DockItemCell* cellOf(DockNode* node);

    // After a layout: records the icons' frames and moves every magnification slot under `root` (icons and
    // separators); `toRow` maps the root's coordinates to the icon row's.
    static void captureFrames(DockNode& root, const std::function<QRectF(const QRectF&)>& toRow = {});

    // Hands back the cells of the last build; the next build reuses those with the same identity. Nodes that are
    // not cells are dropped, and so are the cells an earlier build handed back and nothing took.
    void recycle(std::vector<std::unique_ptr<DockNode>> nodes);
    void recycle(std::unique_ptr<DockNode> node);

    // The pinned list split at its first leading and first trailing boundary; a floating dock without the ideal
    // icon size, or a list without boundaries, keeps everything in the middle. Boundaries are left out.
    static Zones pinnedIconZones(const std::vector<DockIconModel>& pinned, const DockSettings& settings);
    // Where the zones part in the resolved list, without copying its entries: before the leading boundary, after
    // the trailing one (neither on a floating row).
    struct ZoneSplit {
        std::optional<int> leadingBoundary;
        std::optional<int> trailingBoundary;
        bool isLeading(int i) const { return leadingBoundary && i < *leadingBoundary; }
        bool isTrailing(int i) const { return !isLeading(i) && trailingBoundary && i > *trailingBoundary; }
    };
    static ZoneSplit pinnedZoneSplit(const std::vector<DockIconModel>& pinned, const DockSettings& settings);
    Zones pinnedIconZones() const;

    // The middle section: the Handoff tile, the middle entries, the running apps and the dock-end Trash stack.
    Cells pinnedMiddleContent();
    // The same in its three parts, for a bar that builds a long row a piece at a time: what comes before the
    // middle entries (the Handoff tile) and what follows them (the running apps, their windows, the Trash).
    Cells pinnedMiddleHead();
    Cells pinnedMiddleTail();
    // The cell of one pinned entry with the reorder drag; an anchor gives its block, a boundary nothing.
    Cells pinnedEntryCell(const PinnedIconEntry& entry);
    // The view of one app, folder, file, link, app group, separator, spacer or widget stack item.
    std::unique_ptr<DockItemCell> iconCellContent(const DockIconModel& icon, std::optional<int> keyboardIndex,
                                                  std::optional<int> pinnedIndex, Region region);
    // The "unpinned-sep" separator and the running app cells; nothing when the section is hidden.
    Cells runningAppsSection(Region region);
    std::unique_ptr<DockNode> runningAppCell(int offset, const DockAppState& state, Region region, bool dragActive,
                                             const std::optional<QString>& draggedID);
    std::unique_ptr<DockItemCell> orphanWindowCell(const OrphanedWindowState& state, Region region);
    // Without a platform there are no tiles: nothing is added.
    void appendOrphanWindowCells(Cells& cells, Region region);
    // None when widgets are off, except for the Trash stack.
    std::unique_ptr<DockItemCell> widgetStackCell(const WidgetStackConfig& stack, Region region);
    // Whether the dock-end Trash moves aside for the magnified row.
    static bool dockEndTrashMovesAside(const DockSettings& settings, const MagnificationCoordinator* coordinator);
    std::unique_ptr<DockItemCell> handoffCell();

    bool containsHandoffAnchor() const;
    bool containsRunningAppsAnchor() const;
    bool separatorMagnifies(int index) const;
    bool runningAppsSectionVisible() const;
    bool magnifyWidgets() const;
    DockPosition effectivePosition() const;
    double cardRadius() const;
    QString profileId() const;
    // The place in keyboard navigation of the pinned cell or running app at that index; none for one that
    // navigation does not reach.
    std::optional<int> pinnedKeyboardIndex(int pinnedIndex) const;
    std::optional<int> runningKeyboardIndex(int offset) const;
    // Hover-to-activate of a cell of that category ("apps", "folders").
    bool hoverActivates(const QString& category) const;

    // Keys: the frame of an app cell in the frame registry and the magnification slot of each kind of cell.
    static QString pinnedAppFrameKey(const QString& stateID, int pinnedIndex);
    static QString runningAppFrameKey(const QString& stateID);
    static QString pinnedSlotID(const DockIconModel& icon, int pinnedIndex);
    static QString profileEditPinnedItemKey(int index);
    static QString profileEditRunningAppKey(int offset);
    static constexpr double runningAppDimmedOpacity = 0.3;

private:
    template <class Cell> std::unique_ptr<Cell> reuse(const QString& key);
    // The cell kept under `key` given its new inputs, or a new one made from `leading...` and the inputs.
    template <class Cell, class CellInputs, class... Leading>
    std::unique_ptr<Cell> updatedOrNew(const QString& key, CellInputs inputs, Leading&... leading) {
        if (auto cell = reuse<Cell>(key)) {
            cell->setInputs(std::move(inputs));
            return cell;
        }
        return std::make_unique<Cell>(leading..., std::move(inputs));
    }
    // Takes the item off the dock's profile (a cell's remove action).
    std::function<void()> removalOf(const QString& itemID) const;
    // An app cell from its own inputs and what every app cell takes from the context.
    std::unique_ptr<DockItemCell> appCell(const QString& key, AppStateIconView::Inputs inputs, Region region);
    // Wraps a cell for keyboard navigation, reusing the wrapper the cell had.
    std::unique_ptr<DockNode> focusable(const QString& key, const QString& iconID, std::optional<int> keyboardIndex,
                                        bool previewable,
                                        const std::function<std::unique_ptr<DockItemCell>()>& makeContent);
    void attachReorderDrag(DockItemCell& cell, const QString& id, bool sourceEnabled,
                           std::function<void(QSizeF)> updateDrag, std::function<void(QSizeF)> onDragEnded);
    void removeItem(const DockItem& item) const;
    DockProfileManager* profileManager() const;
    // The configuration of the builder's profile as the manager holds it, one copy for the whole build (the cells of
    // the build before keep theirs while it is unchanged, so comparing it costs nothing).
    SharedDockConfiguration profileConfiguration() const;

    Context m_context;
    mutable std::optional<SharedDockConfiguration> m_profileConfiguration; // this build's, once asked for
    std::optional<SharedDockConfiguration> m_previousProfileConfiguration;
    std::map<QString, std::unique_ptr<DockNode>> m_pool; // top-level nodes by their cell's key
};

} // namespace quayline
