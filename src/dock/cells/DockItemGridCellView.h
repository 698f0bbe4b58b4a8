#pragma once

#include "dock/bar/DockNode.h"
#include "dock/icon/ClickOrDragGesture.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "platform/Appearance.h"
#include "platform/Scheduler.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <QMimeData>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DraggableURL;
class MemoizedDockItemIcon;

// One item of a dock item grid (a folder's or a group's): its memoized icon above its name, highlighted while
// hovered. A click runs `onAction`, a right click `onRightClick`, else the one context action. With `dragURL` the
// cell drags that URL out. A cell with `onHoverChanged` reports its hover and does nothing else; one without
// previews a previewable file (with `enableFolderHoverPreview` on) 0.3 s after the pointer entered: the preview
// shows, and its thumbnail follows, made off the main thread; leaving cancels and hides it.
class DockItemGridCellView : public DockNode {
public:
    static constexpr double previewDelay = 0.3;
    static constexpr double previewSide = 260;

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
        // Hands the dragged URL to the system drag (DraggableURL::qtDrag of the host widget).
        std::function<void(std::unique_ptr<QMimeData>)> dragStarter;
        std::function<void()> onAction;
        std::function<void()> onRightClick;
        std::function<void()> onContextMenuAction;
        std::function<void(bool)> onHoverChanged;
        platform::ColorScheme colorScheme = platform::ColorScheme::light;
        // Shows or hides the cell's preview (its host draws the popover beside the cell) and hands it the
        // thumbnail when it arrives.
        std::function<void(DockItemGridCellView& cell)> onPreviewChanged;
        // The screen's pixels per point for the thumbnail.
        double backingScale = 2;
    };

    DockItemGridCellView(platform::Platform& platform, Inputs inputs);
    ~DockItemGridCellView() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    MemoizedDockItemIcon& icon() const { return *m_icon; }
    bool isHovered() const { return m_hovered; }
    bool showsPreview() const { return m_showPreview; }
    const std::optional<QImage>& thumbnail() const { return m_thumbnail; }
    bool hasPendingPreview() const { return m_hoverTask.has_value() || m_previewJob != nullptr; }
    // Whether the one-entry context menu is offered.
    bool hasContextMenu() const { return !m_inputs.contextMenuTitle.isEmpty() && bool(m_inputs.onContextMenuAction); }

    bool acceptsPointer() const override { return true; }
    bool contains(const QPointF& point) const override { return bounds().contains(point); }
    bool pointerEvent(const DockPointerEvent& event) override;
    void paint(QPainter& painter) const override;

private:
    struct PreviewJob;
    void layout();
    void hoverChanged(bool hovered);
    void startPreview();
    void cancelPreview();

    platform::Platform& m_platform;
    Inputs m_inputs;
    MemoizedDockItemIcon* m_icon = nullptr;
    std::unique_ptr<DraggableURL> m_drag;
    bool m_hovered = false;
    ClickOrDragGesture m_gesture;
    bool m_showPreview = false;
    std::optional<QImage> m_thumbnail;
    std::optional<platform::Scheduler::Token> m_hoverTask;
    std::shared_ptr<PreviewJob> m_previewJob;
};

} // namespace quayline
