#pragma once

#include "settings/store/DockPosition.h"

#include <QRectF>

#include <functional>

class QWidget;

namespace quayline {

class DockEdgeStrip;

// The invisible reveal zone of an auto-hiding dock at its screen edge: a hover strip one device pixel thick
// that reports the pointer arriving at the edge, and, while a drag is in progress, a 30-point drop strip that
// reports a drag arriving there. It decides nothing: the container applies the delays and rules.
class AutoHideOverlay {
public:
    static constexpr double dragZoneThickness = 30;

    struct Config {
        bool isVisible = true; // of the dock's AutoHideState
        bool shouldAutoHide = false;
        bool blocksReveal = false; // manual hide: nothing is reported
        DockPosition dockPosition = DockPosition::bottom;
        QRectF dockFrame; // the bar's frame
        double proximityZoneSize = 1;
        bool revealOnlyInDockArea = true;
        bool isDragActive = false;
        std::function<void(bool)> setDropTargeted;
        std::function<void(bool)> onProximityChange;
        std::function<void(bool)> onProximityHover;
    };

    // In the container's rectangle (y down), at its dock edge, centred along it.
    static QRectF hoverStripRect(const QRectF& container, DockPosition position, const QRectF& dockFrame,
                                 double proximityZoneSize, bool revealOnlyInDockArea);
    static QRectF dragZoneRect(const QRectF& container, DockPosition position);
    static bool dragZoneTakesHits(const Config& config) {
        return config.shouldAutoHide && !config.isVisible && !config.blocksReveal;
    }

    // The strips are children of `container`.
    explicit AutoHideOverlay(QWidget* container);
    ~AutoHideOverlay();
    AutoHideOverlay(const AutoHideOverlay&) = delete;
    AutoHideOverlay& operator=(const AutoHideOverlay&) = delete;

    // Lays the strips out over the container's current rectangle.
    void apply(Config config);
    QRectF hoverStripGeometry() const;
    DockEdgeStrip& hoverStrip() const { return *m_hoverStrip; }
    DockEdgeStrip& dragZone() const { return *m_dragZone; }

private:
    QWidget* m_container;
    DockEdgeStrip* m_hoverStrip;
    DockEdgeStrip* m_dragZone;
    Config m_config;
};

} // namespace quayline
