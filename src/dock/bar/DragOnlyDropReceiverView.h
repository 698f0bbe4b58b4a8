#pragma once

#include <QPointF>
#include <QRectF>
#include <Qt>

#include <functional>
#include <optional>

namespace quayline {

// What a drop receiver tells its owner of a drag: locations in the receiver's own coordinates. The answer to
// an enter or a move is the drag operation offered (Qt::IgnoreAction: none); to a drop, whether it was taken.
struct DropReceiverCallbacks {
    std::function<Qt::DropAction(const QPointF&)> onEntered; // optional: onUpdated stands in
    std::function<Qt::DropAction(const QPointF&)> onUpdated;
    std::function<void(const QPointF&)> onExited;
    std::function<bool(const QPointF&)> onPerform;
};

// One free span of a segmented drop receiver: the drag state of the part of the receiver between two tiles
// that take drops themselves. Not a window: the receiver's event filter hands it the drag messages that fall
// into its frame. Main thread.
class DragOnlyDropReceiverView {
public:
    DragOnlyDropReceiverView() = default;
    DragOnlyDropReceiverView(const DragOnlyDropReceiverView&) = delete;
    DragOnlyDropReceiverView& operator=(const DragOnlyDropReceiverView&) = delete;

    // Forwarders to the container; locations are in the container's coordinates.
    DropReceiverCallbacks callbacks;
    QRectF frame;           // in the container
    QPointF locationOffset; // the frame's origin
    QPointF lastLocation;
    bool isDragInside = false;

    // The messages of a drag, with its location in this span's coordinates.
    Qt::DropAction draggingEntered(const QPointF& local);
    Qt::DropAction draggingUpdated(const QPointF& local);
    // Without a location (the message carries no drag information) the last one is reported.
    void draggingExited(const std::optional<QPointF>& local);
    bool performDragOperation(const QPointF& local);
    // The drag finished somewhere (dropped elsewhere or cancelled): reports an exit when it was still inside.
    void draggingEnded(const QPointF& local);
    // A span going away with a drag inside reports its exit later on the main thread, even once it is gone.
    void tearDown();
};

} // namespace quayline
