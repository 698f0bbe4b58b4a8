#pragma once

#include "dock/DockSettings.h"
#include "dock/cells/DockItemCell.h"
#include "dock/cells/FolderAccessState.h"
#include "dock/cells/FolderStatusBadge.h"
#include "dock/cells/PinnedFolderInlineRow.h"
#include "dock/cells/PinnedFolderWatch.h"
#include "dock/cells/SharedDockConfiguration.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/AppearanceAdaptiveIconView.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/DockConfiguration.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockItemIconPresentation.h"
#include "platform/Displays.h"
#include "settings/store/FolderViewStyle.h"

#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockNavController;
class DockSelectionState;
class PanelCoordinator;
class RightClickPanelModifier;

// The cell of a pinned folder, file or link: the generic icon, the click that opens the item (or toggles the
// dock's selection, or a folder's panel), the long press that opens a listed folder's panel and the right-click
// actions panel. A folder is scanned and watched: its entry count is the icon's number badge, and a folder that
// is gone or unreadable is dimmed and badged. With expandFolderContents a listed folder that holds entries shows
// its newest ones inline in place of its icon.
class PinnedItemIcon final : public DockItemCell {
public:
    struct Inputs {
        DockItem item;
        DockItemIconPresentation icon;
        DockItemIconMetrics iconMetrics;
        double iconSize = 48;
        double adornmentTextSize = 0;
        double cardRadius = 0;
        std::optional<int> keyboardIndex;
        DockNavController* navController = nullptr;
        std::optional<int> pinnedIndex;
        std::function<void()> onRemove;
        DockExpansionController* expansionController = nullptr;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        // On unless "folders" are excluded or the shelf is super-expanded (the builder's rule).
        bool hoverToActivate = false;
        bool showsItemCountBadge = false;
        // Replaces opening the item on a click.
        std::function<void()> onTap;
        // Opens the item and the entries of an expanded folder (the application's opener); nothing opens them
        // without it.
        std::function<void(const DockItem&)> openItem;
        DockSelectionState* dockSelectionState = nullptr;
        std::optional<SharedDockConfiguration> dockConfig;
        QString profileId;
        std::optional<platform::DisplayInfo> panelScreen;
        // The setting-named inputs (fan-out, click shows contents, delays, magnification, …).
        std::shared_ptr<const DockSettings> settings;
        // The icon's magnification slot; the panel identity when empty.
        QString slotID;
        DockIcon::Environment environment;
        // Lists a folder (tests stand in a stalled one); scanFolder on the thread pool when empty.
        PinnedFolderWatch::Scanner scanFolder;
    };

    // What the folder panel is asked to show and where.
    struct FolderPanelRequest {
        QString id;
        QString folderPath;
        FolderViewStyle style = FolderViewStyle::list;
        std::vector<DockItem> entries;
        QRectF anchorRect; // screen coordinates, bottom-left origin
        double crossAxisClampInset = 0;
        bool backingAttachment = true;
    };

    static constexpr double dimmedBrightness = -0.15;
    static constexpr double dimmedOpacity = 0.65;

    PinnedItemIcon(platform::Platform& platform, Inputs inputs);
    ~PinnedItemIcon() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    // The generic icon; hidden while the inline row shows.
    DockIcon* icon() const override { return m_icon; }
    // The newest entries of an expanded folder, while they show; null otherwise.
    PinnedFolderInlineRow* inlineRow() const { return m_inlineRow; }
    bool showsInlineRow() const;

    // The item id, "-", the pinned index (the item id again without one).
    static QString panelIdentity(const DockItem& item, std::optional<int> pinnedIndex);
    QString panelIdentity() const { return panelIdentity(m_inputs.item, m_inputs.pinnedIndex); }
    QString anchorFrameID() const { return panelIdentity() + QStringLiteral("-panelAnchor"); }
    QString actionsPanelID() const { return panelIdentity() + QStringLiteral("-actions"); }
    QString inlineChildID(const DockItem& entry) const {
        return PinnedFolderInlineRow::childID(panelIdentity(), entry);
    }
    // Drawn inset: with a custom icon, or for anything but an application; clipped only with a custom icon.
    static bool drawsInset(const DockItem& item, const DockItemIconPresentation& icon);
    static bool clipsIcon(const DockItemIconPresentation& icon);

    // The folder's state from its last scan.
    const std::optional<std::vector<DockItem>>& folderContents() const { return m_folder->folderContents(); }
    FolderAccessState folderAccessState() const { return m_folder->folderAccessState(); }
    const PinnedFolderWatch& folderWatch() const { return *m_folder; }
    bool isHovered() const { return m_isHovered; }
    // How far the status badge has come in (0 ... 1): it grows and fades in and out as the folder's state changes.
    double statusBadgePresence() const;
    // The number badge: the entry count of a listed, readable folder whose badge is on.
    std::optional<qint64> itemCount() const;

    // The click, long press and panels; main thread.
    void handleTap(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void toggleFolderPanel();
    void showFolderPanel();
    std::optional<FolderPanelRequest> folderPanelRequest() const;
    // The right-click panel: the bulk actions of a multi-selection that holds the item, else the item's own.
    QWidget* actionsPanelContent(std::function<void()> dismiss);
    // Takes the item off the dock (the cell's remove action).
    void remove() const;

    // Registers the anchor frame of the folder panel; the bar calls it after layout.
    void captureFrame();

private:
    class PointerTracker;
    class SharedPointer;
    DockIcon::Inputs iconInputs();
    PinnedFolderInlineRow::Inputs inlineRowInputs();
    void showInlineRow();
    void hoverChanged();
    const DockSettings& settings() const;
    PanelCoordinator* panels() const;
    bool isFolder() const { return m_inputs.item.kind == DockItem::Kind::folder; }
    void startWatch();
    void refreshIcon();
    void paintIcon(QPainter& painter, const QRectF& rect) const;
    // Starts the badge's entrance or exit when the folder's state crosses accessible.
    void syncStatusBadge();
    double now() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::unique_ptr<AppearanceAdaptiveIconView> m_picture;
    DockIcon* m_icon = nullptr;
    std::unique_ptr<PinnedFolderWatch> m_folder;
    RightClickPanelModifier* m_rightClick = nullptr; // owned by the generic icon
    PointerTracker* m_tracker = nullptr;             // owned by the generic icon
    PinnedFolderInlineRow* m_inlineRow = nullptr;
    bool m_isHovered = false;
    Qt::KeyboardModifiers m_pressModifiers = Qt::NoModifier;
    struct DimmedPicture {
        qint64 sourceKey = 0;
        QPixmap pixmap;
    };
    mutable DimmedPicture m_dimmed;
    FolderStatusBadge::Transition m_badgeTransition;
    FolderAccessState m_badgeState = FolderAccessState::accessible; // what the badge shows, kept while it leaves
    DockFrameTicker m_badgeTicker;
    QObject m_connections;
};

} // namespace quayline
