#pragma once

#include "dock/DockSlideSpring.h"
#include "settings/store/DockPosition.h"

#include <QPointF>
#include <QRectF>

#include <optional>

namespace quayline {

// Moves the dock layer off its edge while the dock steps aside for a full-screen window. Offset only: the
// motion is the one of the change that set the flag.
class FullscreenRevealSlideModifier {
public:
    struct Inputs {
        DockPosition dockPosition = DockPosition::bottom;
        double edgePadding = 0;
        double iconSize = 0;
    };

    bool slideHidden() const { return m_slideHidden; }
    // With a response the flag's change moves as a critically damped spring; without one it jumps.
    void setSlideHidden(bool hidden, std::optional<double> response, double now);
    void setInputs(const Inputs& inputs) { m_inputs = inputs; }

    QPointF offset(const QRectF& frame, double now) const;
    bool isMoving(double now) const { return m_spring.isMoving(now); }
    double logicalCompletionTime() const { return m_spring.logicalCompletionTime(); }

private:
    Inputs m_inputs;
    bool m_slideHidden = false;
    DockSlideSpring m_spring;
};

} // namespace quayline
