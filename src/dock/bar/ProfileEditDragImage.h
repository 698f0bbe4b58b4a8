#pragma once

#include "dock/bar/DockNode.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockItemIconPresentation.h"

namespace platform {
class Platform;
}

namespace quayline {

// The icon of a pinned item being dragged on the bar, following the pointer over the pinned drop area while
// the cell itself stays dimmed in its place. Its frame is the cell's frame moved by the drag. Takes no pointer.
class ProfileEditDragImage : public DockNode {
public:
    ProfileEditDragImage(const platform::Platform& platform, DockItem item, DockItemIconMetrics metrics);

    const DockItem& item() const { return m_item; }
    void setItem(DockItem item, DockItemIconMetrics metrics);

    void paint(QPainter& painter) const override;

private:
    const platform::Platform& m_platform;
    DockItem m_item;
    DockItemIconMetrics m_metrics;
    SharedIconImage m_image;
};

} // namespace quayline
