#pragma once

#include "platform/WindowServer.h"

#include <QList>
#include <QObject>

namespace platform {

// Layers of the product's own windows above every space: a layer at level 0 has no effect, a layer above 0
// keeps its windows above ordinary and full-screen windows on every space (higher levels above lower).
// Main thread.
class OverlayLayer : public QObject {
    Q_OBJECT
public:
    ~OverlayLayer() override = default;

    virtual bool isAvailable() const = 0;
    // A new, shown layer at level 0; 0 when none can be made.
    virtual SpaceId createLayer() = 0;
    // False for an unknown layer.
    virtual bool setLevel(SpaceId layer, int level) = 0;
    // Moves windows of this process into the layer (out of any other layer); false for an unknown layer.
    virtual bool addWindows(SpaceId layer, const QList<WindowId>& windowIDs) = 0;

protected:
    OverlayLayer() = default;
};

} // namespace platform
