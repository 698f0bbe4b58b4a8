#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;
class QScrollBar;

namespace quayline {

// Whether content lies beyond either end of a scroll area along one axis.
struct ScrollEdges {
    bool canScrollLeading = false;  // scrolled away from the start
    bool canScrollTrailing = false; // more content after the visible part

    bool operator==(const ScrollEdges&) const = default;
};

// A distance at or below `atEdge` counts as at the edge, one of `scrolled` or more as scrolled; in between a flag
// keeps its value, so that it does not flicker at the edge.
struct ScrollEdgeThresholds {
    double atEdge = 0.5;
    double scrolled = 1.0;
};

// What the tracking reads of a scroll area along its axis (points).
struct ScrollGeometry {
    double contentOffset = 0; // from the content's resting position
    double contentInsetStart = 0;
    double containerSize = 0;
    double contentSize = 0;
};

// Reports, with hysteresis, whether a scroll area's content lies beyond its leading and trailing edge along one
// axis: on every change of the scroll position or range that moves a distance into another bucket, and again
// when a scroll gesture ends or the scroll bar is let go. Lives as a child of the area it watches.
class ScrollEdgeTrackingModifier : public QObject {
    Q_OBJECT

public:
    enum class EdgeBucket { atEdge, holdZone, scrolled };
    struct EdgeBuckets {
        EdgeBucket leading = EdgeBucket::atEdge;
        EdgeBucket trailing = EdgeBucket::atEdge;
        bool operator==(const EdgeBuckets&) const = default;
    };

    ScrollEdgeTrackingModifier(QAbstractScrollArea* area, Qt::Orientation axis, ScrollEdgeThresholds thresholds,
                               std::function<void(ScrollEdges)> onChange);

    static EdgeBuckets buckets(const ScrollGeometry& geometry, const ScrollEdgeThresholds& thresholds);
    // Where the area stands now along the axis.
    ScrollGeometry geometry() const;

    Qt::Orientation axis() const { return m_axis; }
    const ScrollEdgeThresholds& thresholds() const { return m_thresholds; }
    const ScrollEdges& edges() const { return m_edges; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* scrollBar() const;
    void geometryChanged();
    void apply(const EdgeBuckets& buckets);

    QPointer<QAbstractScrollArea> m_area;
    Qt::Orientation m_axis;
    ScrollEdgeThresholds m_thresholds;
    std::function<void(ScrollEdges)> m_onChange;
    ScrollEdges m_edges;
    EdgeBuckets m_lastBuckets;
};

// Attaches edge tracking to `area` (its child from then on) and returns it.
ScrollEdgeTrackingModifier* scrollEdgeTracking(QAbstractScrollArea* area, Qt::Orientation axis,
                                               ScrollEdgeThresholds thresholds,
                                               std::function<void(ScrollEdges)> onChange);

} // namespace quayline
