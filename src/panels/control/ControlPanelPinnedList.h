#pragma once

#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"

#include <QMenu>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DrawerActionRow;

// The drawer's pinned items as a list of action rows with their icons and names, up to eight rows high before it
// scrolls (at least that high, and growing, when it fills the offered height). A click launches the item; while
// removal is offered a row's context menu removes it.
class ControlPanelPinnedList : public QScrollArea {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<DockItem> items;
        bool fillsAvailableHeight = false;
        bool canRemove = false;
        std::function<void(const DockItem&)> onLaunch;
        std::function<void(const DockItem&)> onRemove;
        DockItemIconMetrics iconMetrics;
    };

    static constexpr int maxVisibleRows = 8;

    ControlPanelPinnedList(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~ControlPanelPinnedList() override;

    // The height of min(items, 8) standard rows.
    static double visibleHeight(int itemCount);

    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }
    // Opens the context menu of a row as a right click does; none when removal is not offered.
    QMenu* openContextMenu(int row);
    QMenu* contextMenu() const { return m_menu; }

private:
    Inputs m_inputs;
    std::vector<DrawerActionRow*> m_rows;
    QPointer<QMenu> m_menu;
};

} // namespace quayline
