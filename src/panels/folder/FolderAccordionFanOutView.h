#pragma once

#include "dock/cells/FolderPanelSource.h"
#include "model/DockItem.h"
#include "panels/folder/FileManagerHooks.h"
#include "panels/folder/FolderListing.h"
#include "settings/store/DockPosition.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockNodeCanvas;
class FanOutArcStack;
class FanOutIconButton;
class PanelAnchorProjection;
class PanelCoordinator;

// A pinned folder in the accordion style: its first nine entries, in the folder's own sort, fanned out from the
// dock on an arc, and a last slot that opens the folder in the file manager and counts the entries that did not
// fit. A slot opens its entry and closes the fan; hovering one shows its name. Draws no background of its own.
class FolderAccordionFanOutView : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxItemSlots = 9;
    // Longer lists are shown in listing order: sorting them is not worth the wait.
    static constexpr int maxSortedItems = 400;
    static constexpr const char* openFolderSlotID = "open-folder";

    struct Inputs {
        std::vector<DockItem> items; // as the folder cell last listed them
        std::optional<QString> folderPath;
        DockPosition dockPosition = DockPosition::bottom;
        double longPressDelay = 0.5;
        std::function<void()> onDismiss;
        std::function<void(const DockItem&)> openItem;
        FileManagerHooks fileManager;
        double backingScale = 1;
        // The panel's shift along the dock while it follows the magnified icon; none: no shift.
        PanelAnchorProjection* anchorProjection = nullptr;
    };

    struct Entries {
        std::vector<DockItem> displayItems; // at most nine
        int overflowCount = 0;
    };
    // The first nine of a (sorted or unsorted) list and how many are left.
    static Entries chooseEntries(std::vector<DockItem> items);
    static QString slotID(const DockItem& item) { return QStringLiteral("item-") + item.id(); }
    // What dragging an entry out carries: a link's URL, else the file URL of what it opens; none when not found.
    static std::optional<QUrl> launchURL(const platform::Platform& platform, const DockItem& item);

    FolderAccordionFanOutView(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~FolderAccordionFanOutView() override;

    // Builds the view from what the folder cell hands over, with the application's file manager.
    static FolderAccordionFanOutView* fromSource(platform::Platform& platform, const FolderPanelSource& source,
                                                 const FileManagerHooks& fileManager, PanelCoordinator* host = nullptr);
    // Registers the view with the host under FolderPanelSource::accordionPanelKind.
    static void registerWith(PanelCoordinator& host, platform::Platform& platform, FileManagerHooks fileManager);

    const Inputs& inputs() const { return m_inputs; }
    // Whether the slots are there: a sort that reads the files runs on a worker first.
    bool isReady() const { return m_stack != nullptr; }
    const Entries& entries() const { return m_entries; }
    FanOutArcStack* stack() const { return m_stack; }
    DockNodeCanvas* canvas() const { return m_canvas; }
    FanOutIconButton* button(const QString& slotID) const;
    // "Open in Files".
    QString openFolderLabel() const;

    struct MenuEntry {
        QString title;
        QString symbol;
        std::function<void()> perform;
    };
    // An entry's context menu: Open, and Show in the file manager where it has a URL.
    std::vector<MenuEntry> contextMenuEntries(const DockItem& item) const;
    // The open-folder slot's action: the folder in the file manager and the fan closed; nothing without a path.
    void openFolder();
    void openEntry(const DockItem& item);

Q_SIGNALS:
    void ready();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build(std::vector<DockItem> sorted);
    void showContextMenu(const DockItem& item, const QPointF& rootPoint);
    void dismiss();

    platform::Platform& m_platform;
    Inputs m_inputs;
    Entries m_entries;
    DockNodeCanvas* m_canvas = nullptr;
    FanOutArcStack* m_stack = nullptr;
    FolderListingTask<std::vector<DockItem>> m_sort;
};

} // namespace quayline
