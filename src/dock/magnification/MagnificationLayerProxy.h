#pragma once

#include "settings/store/DockPosition.h"

namespace quayline {

class MagnificationLayerHostView;

// The icon side of the layer path: the values the coordinator last delivered to one slot, handed to the
// element's layer host as one icon transform, so magnifying a row moves layers and lays out nothing. Holds
// its host weakly: without one the values wait for the next host. Main thread only.
class MagnificationLayerProxy {
public:
    // The nearest slot's layer stands above its neighbours.
    static constexpr double nearestZ = 10;

    double scale = 1;
    double nudge = 0;
    double tilt = 0;
    double bounceOffset = 0;
    double bounceRotation = 0;
    bool isNearest = false;
    DockPosition dockPosition = DockPosition::bottom;

    MagnificationLayerHostView* hostView() const { return m_hostView; }
    // Set by the host when it attaches and cleared when it goes.
    void setHostView(MagnificationLayerHostView* host, DockPosition position);

    // The values to the host as its icon transform.
    void apply(bool animated);
    // Back to rest, animated; the nearest layer goes back among the others.
    void easeToRest();
    // The host's layer above its neighbours or among them.
    void setNearest(bool nearest);

private:
    MagnificationLayerHostView* m_hostView = nullptr;
};

} // namespace quayline
