#pragma once

#include "dock/bar/DragOnlyDropReceiverView.h"
#include "dock/bar/DropReceiverExclusionStore.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quayline {

class SegmentedDragDropReceiverView;

// A transparent receiver of drags over part of a host widget, described as a value: the drag types it takes,
// the tiles it leaves free and what it tells its owner. Its view is made once, updated with every new value
// and dismantled when the owner goes. Main thread.
struct DragOnlyDropReceiver {
    QStringList pasteboardTypes; // read when the view is made only
    std::optional<DropReceiverExclusion> exclusion;
    DropReceiverCallbacks callbacks;

    // `frame` gives the receiver's frame in the host's coordinates.
    std::unique_ptr<SegmentedDragDropReceiverView> makeView(QWidget* host,
                                                            std::function<std::optional<QRectF>()> frame) const;
    void updateView(SegmentedDragDropReceiverView& view) const;
    static void dismantleView(SegmentedDragDropReceiverView& view);
};

} // namespace quayline
