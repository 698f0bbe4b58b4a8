#pragma once

#include "dock/bar/DockNode.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockItemIconPresentation.h"
#include "settings/store/DockPosition.h"

#include <QColor>

namespace platform {
class Platform;
}

namespace quayline {

// The insertion preview between two pinned cells: an accent capsule across the bar with the first dragged
// item's icon on a small plate over it, and "+N" when more items come along. Its frame is the capsule
// (5 points along the bar); the plate and the pill overhang it. Takes no pointer.
class ProfileEditInsertionIndicator : public DockNode {
public:
    static constexpr double capsuleThickness = 5;

    struct Inputs {
        DockItem item;
        int extraCount = 0;
        DockItemIconMetrics iconMetrics;
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
        bool operator==(const Inputs&) const = default;
    };

    ProfileEditInsertionIndicator(const platform::Platform& platform, Inputs inputs);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    // The capsule's size: 5 along the bar, 0.92 of the icon size across.
    QSizeF capsuleSize() const;
    // The side of the plate behind the item's icon: 0.42 of the icon size, limited to 18...26.
    double plateSize() const;
    // "+N" for the extra items; empty with none.
    QString extraCountText() const;

    void paint(QPainter& painter) const override;

private:
    const platform::Platform& m_platform;
    Inputs m_inputs;
    SharedIconImage m_image;
};

} // namespace quayline
