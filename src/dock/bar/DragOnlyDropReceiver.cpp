#include "dock/bar/DragOnlyDropReceiver.h"

#include "dock/bar/SegmentedDragDropReceiverView.h"

namespace quayline {

std::unique_ptr<SegmentedDragDropReceiverView>
DragOnlyDropReceiver::makeView(QWidget* host, std::function<std::optional<QRectF>()> frame) const {
    return std::make_unique<SegmentedDragDropReceiverView>(host, pasteboardTypes, std::move(frame));
}

void DragOnlyDropReceiver::updateView(SegmentedDragDropReceiverView& view) const {
    view.callbacks = callbacks;
    view.setExclusion(exclusion);
}

void DragOnlyDropReceiver::dismantleView(SegmentedDragDropReceiverView& view) {
    view.tearDown();
}

} // namespace quayline
