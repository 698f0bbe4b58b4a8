#pragma once

#include "dock/bar/DropReceiverExclusionStore.h"
#include "model/DockAppState.h"
#include "settings/store/DockExternalDropBehavior.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
struct RunningApp;
} // namespace platform

namespace quayline {

class DragToAppExposeSpring;
class MagnificationCoordinator;
class SegmentedDragDropReceiverView;

// Files dragged onto an app icon of a dock bar open with that app. A drag-only receiver over the bar's icon
// row (clicks pass; tiles that take drops keep theirs): it reports the app under the pointer as the drag
// target, holds magnification still while a file drag is over the row, and with the Exposé behaviour opens
// App Exposé for a running app whose icon the drag rests on. Main thread.
class DragToAppDropReceiver : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        // The app tile under a screen point (origin at the bottom left of the primary display).
        std::function<std::optional<DockAppState>(const QPointF& screenPoint)> targetAtScreenPoint;
        // Called with the target under the drag, or none; it may be called once this receiver is gone.
        std::function<void(const std::optional<DockAppState>&)> onTargetChanged;
        QPointer<MagnificationCoordinator> magnificationCoordinator;
        std::optional<DropReceiverExclusion> exclusion;
        std::function<DockExternalDropBehavior()> externalDropBehavior;
        std::function<void(const platform::RunningApp&)> showAppExpose;
    };

    // `frame` gives the receiver's frame in the host's coordinates (the icon row).
    DragToAppDropReceiver(platform::Platform& platform, QWidget* host, std::function<std::optional<QRectF>()> frame,
                          Inputs inputs, QObject* parent = nullptr);
    ~DragToAppDropReceiver() override;

    void setExclusion(std::optional<DropReceiverExclusion> exclusion);
    // Opens the dragged files with the target's app, later on the main thread; false when there is no app or no
    // file to open.
    bool openDroppedFiles(const DockAppState& target);

    DragToAppExposeSpring& exposeSpring() const { return *m_exposeSpring; }
    SegmentedDragDropReceiverView& view() const { return *m_view; }

private:
    std::optional<DockAppState> targetUnderPointer(const QPointF& location) const;
    Qt::DropAction track(const std::optional<DockAppState>& target);

    platform::Platform& m_platform;
    QPointer<QWidget> m_host;
    std::function<std::optional<QRectF>()> m_frame;
    Inputs m_inputs;
    std::shared_ptr<DragToAppExposeSpring> m_exposeSpring;
    std::unique_ptr<SegmentedDragDropReceiverView> m_view;
};

} // namespace quayline
