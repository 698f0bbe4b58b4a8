#include "dock/bar/DragOnlyDropReceiverView.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace quayline {

Qt::DropAction DragOnlyDropReceiverView::draggingEntered(const QPointF& local) {
    isDragInside = true;
    lastLocation = local + locationOffset;
    if (callbacks.onEntered) return callbacks.onEntered(lastLocation);
    if (callbacks.onUpdated) return callbacks.onUpdated(lastLocation);
    return Qt::IgnoreAction;
}

Qt::DropAction DragOnlyDropReceiverView::draggingUpdated(const QPointF& local) {
    if (!callbacks.onUpdated) return Qt::IgnoreAction;
    lastLocation = local + locationOffset;
    return callbacks.onUpdated(lastLocation);
}

void DragOnlyDropReceiverView::draggingExited(const std::optional<QPointF>& local) {
    isDragInside = false;
    if (!callbacks.onExited) return;
    if (local) lastLocation = *local + locationOffset;
    callbacks.onExited(lastLocation);
}

bool DragOnlyDropReceiverView::performDragOperation(const QPointF& local) {
    isDragInside = false;
    if (!callbacks.onPerform) return false;
    lastLocation = local + locationOffset;
    return callbacks.onPerform(lastLocation);
}

void DragOnlyDropReceiverView::draggingEnded(const QPointF& local) {
    if (!isDragInside) return;
    isDragInside = false;
    if (!callbacks.onExited) return;
    lastLocation = local + locationOffset;
    callbacks.onExited(lastLocation);
}

void DragOnlyDropReceiverView::tearDown() {
    if (isDragInside && callbacks.onExited && QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [exited = callbacks.onExited, location = lastLocation] { exited(location); },
            Qt::QueuedConnection);
    isDragInside = false;
    callbacks = {};
}

} // namespace quayline
