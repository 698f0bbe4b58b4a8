#pragma once

#include "dock/bar/DockNode.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "platform/Appearance.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class MemoizedDockItemIcon;

// One item of a dock item grid (a folder's or a group's): its memoized icon above its name. A click runs
// `onAction`, a right click `onRightClick`, else the one context action.
class DockItemGridCellView : public DockNode {
public:
    struct Inputs {
        DockItem item;
        bool isFolder = false;
        double iconSize = 40;
        double cellWidth = 64;
        double cellHeight = 80;
        DockItemIconMetrics iconMetrics;
        bool showsRunningIndicator = false;
        QString contextMenuTitle;
        std::optional<QUrl> dragURL;
        std::function<void()> onDragStarted;
        std::function<void()> onAction;
        std::function<void()> onRightClick;
        std::function<void()> onContextMenuAction;
        std::function<void(bool)> onHoverChanged;
        platform::ColorScheme colorScheme = platform::ColorScheme::light;
    };

    DockItemGridCellView(const platform::Platform& platform, Inputs inputs);

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    MemoizedDockItemIcon& icon() const { return *m_icon; }
    bool isHovered() const { return m_hovered; }

    bool acceptsPointer() const override { return true; }
    bool pointerEvent(const DockPointerEvent& event) override;
    void paint(QPainter& painter) const override;

private:
    void layout();

    Inputs m_inputs;
    MemoizedDockItemIcon* m_icon = nullptr;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace quayline
