#pragma once

#include "dock/bar/DockNode.h"
#include "dock/icon/ClickOrDragGesture.h"
#include "kit/PanelTextStyle.h"
#include "kit/WidgetIconButton.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "panels/folder/FolderSortDirection.h"
#include "platform/Appearance.h"
#include "settings/store/FolderSortOrder.h"

#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class BooleanBinding;
class DrawerActionRow;
class MemoizedDockItemIcon;

// "Date Modified", "Name", "Size", "Kind" (localized) and the symbol of each.
QString folderSortOrderDisplayName(FolderSortOrder order);
QString folderSortOrderSymbolName(FolderSortOrder order);
// "arrow.up", "arrow.down", "minus".
QString folderSortDirectionSymbolName(FolderSortDirection direction);

// One entry of the folder panel's list: its memoized icon, its name and, for a folder, a chevron, drawn as the
// panel's action rows are, highlighted while hovered. Painted, not a widget: the list builds rows only for the
// entries in view. A click runs `onAction`, a right press `onRightClick`; with `launchURL` the row drags it out.
class FilePreviewRow final : public DockNode {
public:
    static constexpr double iconSide = 22;

    struct Inputs {
        DockItem item;
        bool isFolder = false;
        std::optional<QUrl> launchURL;
        DockItemIconMetrics iconMetrics;
        std::function<void()> onAction;
        std::function<void()> onRightClick;
        std::function<void()> onDragStarted;
        std::function<void(bool hovered)> onHoverChanged;
        std::function<void(std::unique_ptr<QMimeData>)> dragStarter;
        double width = 224;
        double height = 38;
        double spacing = 8;
        PanelTextStyle textStyle;
        platform::ColorScheme colorScheme = platform::ColorScheme::light;
    };

    FilePreviewRow(platform::Platform& platform, Inputs inputs);
    ~FilePreviewRow() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    bool isHovered() const { return m_hovered; }
    bool showsChevron() const { return m_inputs.isFolder; }
    MemoizedDockItemIcon& icon() const { return *m_icon; }

    bool acceptsPointer() const override { return true; }
    bool contains(const QPointF& point) const override { return bounds().contains(point); }
    bool pointerEvent(const DockPointerEvent& event) override;
    void paint(QPainter& painter) const override;

private:
    void layout();

    Inputs m_inputs;
    MemoizedDockItemIcon* m_icon = nullptr;
    std::unique_ptr<DraggableURL> m_drag;
    bool m_hovered = false;
    ClickOrDragGesture m_gesture;
};

// The sort picker under the folder panel's header: a "SORT BY" line with the direction button, then one row per
// sort order, the current one checked while sorting is on.
class FolderSortOptionsRow : public QWidget {
    Q_OBJECT
public:
    FolderSortOptionsRow(FolderSortOrder sortOrder, FolderSortDirection sortDirection,
                         std::function<void(FolderSortOrder)> onSelectOrder, std::function<void()> onCycleDirection,
                         QWidget* parent = nullptr);

    WidgetIconButton* directionButton() const { return m_directionButton; }
    // In picker order.
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }
    // The order whose row shows the checkmark; none while sorting is off.
    std::optional<FolderSortOrder> checkedOrder() const { return m_checked; }

private:
    WidgetIconButton* m_directionButton = nullptr;
    std::vector<DrawerActionRow*> m_rows;
    std::optional<FolderSortOrder> m_checked;
};

// The header button that shows and hides the sort picker: active while `isExpanded` holds.
class FolderSortHamburger : public WidgetIconButton {
    Q_OBJECT
public:
    FolderSortHamburger(BooleanBinding& isExpanded, QString iconName, QString tooltip, QWidget* parent = nullptr);
};

} // namespace quayline
