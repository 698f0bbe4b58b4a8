#pragma once

#include "core/SpringMotion.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/cells/DockItemAnchorRegistry.h"
#include "dock/cells/FolderPanelSource.h"
#include "model/DockItem.h"
#include "panels/folder/FileManagerHooks.h"
#include "panels/folder/FolderListing.h"
#include "panels/folder/FolderSortDirection.h"
#include "platform/Scheduler.h"
#include "settings/store/FolderViewStyle.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class AdaptiveDockItemGrid;
class BooleanBinding;
class DockItemGridPanel;
class DockFrameTicker;
class DockNodeCanvas;
class DrawerActionRow;
class FilePreviewRow;
class FolderSortHamburger;
class FolderSortOptionsRow;
class PanelCoordinator;
class PanelLayout;
class ScrollWheelTracker;
class WidgetIconButton;

// A pinned folder's contents as a list or a grid (the folder's `folderViewStyleOverrides` entry, else
// `folderViewStyle`), in the folder's own sort. Folders open inside the panel, one level deeper each, and a
// horizontal swipe or the header goes back; files and apps open and close the panel. Hovering a previewable file
// opens its preview beside the panel, a right click its actions. Sorts that read the files and subfolder listings
// run off the main thread and are applied only while they are the latest. The list builds rows only for the
// entries in view, so a folder of ten thousand entries opens at once.
class FolderFanOutView : public QWidget {
    Q_OBJECT
public:
    static constexpr double rowHeight = 38;
    static constexpr double listVerticalInset = 8;
    static constexpr int maxVisibleRows = 14;
    static constexpr double previewDelay = 0.3;
    static constexpr double swipeThreshold = 30;
    // The springs of a resort (and of the sort picker) and of walking into a subfolder and back.
    static constexpr double resortResponse = 0.25;
    static constexpr double resortDamping = 0.85;
    static constexpr double navigationResponse = 0.2;
    static constexpr double navigationDamping = 1.0;
    // The sort picker enters from and leaves to this scale, anchored at its top, fading with it.
    static constexpr double pickerHiddenScale = 0.97;
    // Sorting this many entries by name is cheap enough for the main thread.
    static constexpr std::size_t cheapNameSortLimit = 300;

    struct Inputs {
        std::vector<DockItem> items; // as the folder cell last listed them
        std::optional<QString> folderPath;
        std::function<void()> onDismiss;
        std::function<void(const DockItem&)> openItem;
        FileManagerHooks fileManager;
        // The host's height limit; read from the panel environment when absent.
        std::optional<double> panelMaxContentHeight;
    };

    struct FolderLevel {
        QString path;
        QString name;
        std::vector<DockItem> items;
        bool operator==(const FolderLevel&) const = default;
    };

    FolderFanOutView(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~FolderFanOutView() override;

    static FolderFanOutView* fromSource(platform::Platform& platform, const FolderPanelSource& source,
                                        const FileManagerHooks& fileManager);
    // Registers the view with the host under FolderPanelSource::panelKind.
    static void registerWith(PanelCoordinator& host, platform::Platform& platform, FileManagerHooks fileManager);

    // Rows shown before the list scrolls under a height limit: (limit − 112) / 38, within [1, 14].
    static int visibleRowLimit(std::optional<double> panelMaxContentHeight);
    // Whether sorting `count` entries so belongs off the main thread.
    static bool isExpensiveSort(const FolderSort& sort, std::size_t count);

    const Inputs& inputs() const { return m_inputs; }
    FolderViewStyle viewStyle() const;
    FolderSort sort() const { return FolderSort::forFolder(m_inputs.folderPath); }
    const std::vector<DockItem>& displayItems() const { return m_displayItems; }
    const std::vector<FolderLevel>& navigationStack() const { return m_navigationStack; }
    const std::vector<DockItem>& currentItems() const;
    std::optional<QString> currentPath() const;
    // The header's title: the innermost level's name, else the folder's name, else "Folder".
    QString title() const;
    QString sortTooltip() const;
    QString openButtonHelp() const;
    bool hasPendingListing() const { return m_sortRefreshTask.isRunning(); }
    bool showsSortPicker() const;
    // The sort picker's look now: its scale about its top edge and its opacity (1, 1 at rest while shown).
    double sortPickerScale() const;
    double sortPickerOpacity() const;
    // Whether a resort, the picker or a level change is still on its way: a frame client is held only then.
    bool isAnimating() const;

    // The pieces on screen (null while not shown).
    DrawerActionRow* headerRow() const { return m_headerRow; }
    WidgetIconButton* openButton() const { return m_openButton; }
    FolderSortHamburger* sortButton() const { return m_sortButton; }
    FolderSortOptionsRow* sortPicker() const { return m_sortPicker; }
    QWidget* emptyState() const { return m_emptyState; }
    DockNodeCanvas* listCanvas() const { return m_listCanvas; }
    AdaptiveDockItemGrid* list() const { return m_list; }
    DockItemGridPanel* gridPanel() const { return m_gridPanel; }
    FilePreviewRow* row(const QString& itemID) const;
    DockItemAnchorRegistry& anchorRegistry() { return m_anchorRegistry; }

    const std::optional<QString>& previewedItemID() const { return m_previewedItemID; }
    const std::optional<QString>& actionsItemID() const { return m_actionsItemID; }
    const std::optional<QString>& scheduledItemID() const { return m_scheduledItemID; }

    // How a change of the entries moves: at once, rows or cells gliding to their new places, or the list or grid
    // sliding in from the trailing side (a subfolder entered) or the leading side (one left).
    enum class Motion { none, resort, enter, leave };

    // What the rows, cells, header and picker call.
    void resort(std::optional<std::vector<DockItem>> items = std::nullopt, Motion motion = Motion::none);
    void selectSortOrder(FolderSortOrder order);
    void cycleSortDirection();
    void navigate(const QString& path, const QString& name);
    void goBack();
    void activate(const DockItem& item, bool isFolder);
    void activateGridItem(const DockItem& item);
    void showActions(const DockItem& item);
    void schedulePreview(const DockItem& item);
    void cancelScheduledPreview();
    void dismissPreview();
    void handleRowHover(bool hovering, bool isFolder, const DockItem& item);
    bool handleScroll(const ScrollEvent& event);
    void openCurrentFolder();
    void dismissActions();

Q_SIGNALS:
    // After displayItems or the level changed and the content was rebuilt.
    void displayChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct PreviewTask;
    void setDisplayItems(std::vector<DockItem> items, Motion motion = Motion::none);
    // The list's rows or the grid's cells, whichever shows; null for the empty state.
    AdaptiveDockItemGrid* shownGrid() const;
    void sortPickerToggled();
    void rebuildSortPicker();
    void startMotion(SpringMotion& spring, double from, double base, double damping);
    bool animationFrame();
    void applyMotion();
    void applyMotion(double t);
    double now() const;
    void rebuildHeader();
    void rebuildContent();
    void setSwipeTracking(bool on);
    bool isOverList(const ScrollEvent& event) const;
    void presentPreviewWhenReady(const std::shared_ptr<PreviewTask>& task);
    void presentChild(const DockItem& item, QWidget* content);
    void closeChildPanels();
    void resetTransientState();
    void teardown();
    void dismiss();
    std::optional<double> maxContentHeight() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::vector<DockItem> m_displayItems;
    std::vector<FolderLevel> m_navigationStack;
    BooleanBinding* m_showSortAttributePicker = nullptr;
    std::optional<std::pair<QString, QString>> m_hoveredFolder; // path, name
    struct Swipe {
        double delta = 0;
        bool triggered = false;
    } m_swipe;
    FolderListingTask<std::optional<std::vector<DockItem>>> m_sortRefreshTask;
    DockItemAnchorRegistry m_anchorRegistry;
    bool m_shownOnce = false;

    std::optional<QString> m_actionsItemID;
    std::optional<QString> m_previewedItemID;
    std::optional<QString> m_scheduledItemID;
    std::shared_ptr<PreviewTask> m_previewTask;
    QMetaObject::Connection m_childWatch; // on the child panel shown last

    PanelLayout* m_layout = nullptr;
    QWidget* m_headerHost = nullptr;
    QWidget* m_pickerHost = nullptr;
    QWidget* m_contentHost = nullptr;
    DrawerActionRow* m_headerRow = nullptr;
    WidgetIconButton* m_openButton = nullptr;
    FolderSortHamburger* m_sortButton = nullptr;
    FolderSortOptionsRow* m_sortPicker = nullptr;
    QWidget* m_emptyState = nullptr;
    QWidget* m_contentSection = nullptr;
    DockNodeCanvas* m_listCanvas = nullptr;
    AdaptiveDockItemGrid* m_list = nullptr;
    DockItemGridPanel* m_gridPanel = nullptr;
    ScrollWheelTracker* m_scrollTracker = nullptr; // while the list shows
    bool m_swipeOverList = false;

    // Each goes 0 to 1 (the picker to 0 when it leaves); the offsets of the rows or cells and of the list or grid
    // follow from them.
    SpringMotion m_pickerShown{0};
    SpringMotion m_resort{1};
    SpringMotion m_slide{1};
    double m_slideFrom = 0;                             // the list's horizontal offset at the start of a level change
    bool m_slideUnderway = false;                       // from the start of a level change until its rest frame
    int m_slideFrames = 0;                              // frames drawn on the way, for the debug log
    std::vector<std::pair<QString, QPointF>> m_cellShift; // by item id: old place − new place
    class PickerEffect;
    PickerEffect* m_pickerEffect = nullptr; // owned by the picker
    std::unique_ptr<DockFrameTicker> m_ticker;
};

} // namespace quayline
