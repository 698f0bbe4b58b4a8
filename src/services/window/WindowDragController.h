#pragma once

#include "services/window/WindowDragPreviewPanel.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {
class OverlayLayer;
class Platform;
} // namespace platform

namespace quayline {

class QuaylineService;

// One drag of a window out of its preview card: a floating copy of the card follows the pointer, and on
// release the window moves so that its top-left corner lies at the release point, on the current space of
// the display under the pointer, and is focused. Points are global with a bottom-left origin. Main thread.
class WindowDragController final {
public:
    // Tells the panel host whether a window drag is on (its `isWindowDragActive`).
    using DragActiveHook = std::function<void(bool)>;

    static constexpr double fadeInDuration = 0.12;
    static constexpr double fadeOutDuration = 0.14;

    WindowDragController(platform::Platform& platform, QuaylineService& quaylineService,
                         DragActiveHook dragActive = {});
    ~WindowDragController();
    WindowDragController(const WindowDragController&) = delete;
    WindowDragController& operator=(const WindowDragController&) = delete;

    bool isDragging() const { return m_isDragging; }
    QuaylineService& quaylineService() const { return m_quaylineService; }
    WindowDragPreviewPanel* dragPanel() const { return m_dragPanel; }
    std::int64_t draggedWindowId() const { return m_draggedWindowId; }

    void beginDrag(std::int64_t windowId, std::optional<QImage> image, QSizeF size, double cornerRadius,
                   QPointF pointer);
    void updateDrag(QPointF pointer);
    // Fades the copy out; the release point is the drop's.
    void endDrag();
    void dropWindow(std::int64_t windowId, QPointF point);

    // A fade's length at the current `globalAnimationSpeed`: none from 3.99 on; a stored 0 or less, or not a number,
    // counts as 1.
    static std::chrono::milliseconds fadeDuration(double base);

private:
    void place(QPointF pointer);
    // Takes the copy's window out of our stacking order and off the screen.
    static void closePanel(platform::OverlayLayer& layer, WindowDragPreviewPanel* panel);

    platform::Platform& m_platform;
    QuaylineService& m_quaylineService;
    DragActiveHook m_dragActive;
    bool m_isDragging = false;
    QPointer<WindowDragPreviewPanel> m_dragPanel;
    std::int64_t m_draggedWindowId = 0;
};

} // namespace quayline
