/*
 * Turns a scroll bar's position and range into two flags, one for each end. The distance to each
 * end is first sorted into a bucket, then the bucket and the flag's previous value decide the new
 * flag. Scroll bar signals go through a comparison with the last buckets, while the end of a
 * gesture or drag applies the current ones directly. The callback runs only when a flag really
 * changes.
 */
#include "kit/ScrollEdgeTrackingModifier.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace quayline {

namespace {

using EdgeBucket = ScrollEdgeTrackingModifier::EdgeBucket;

EdgeBucket bucketOf(double distance, const ScrollEdgeThresholds& thresholds) {
    if (distance <= thresholds.atEdge) return EdgeBucket::atEdge;
    if (distance < thresholds.scrolled) return EdgeBucket::holdZone;
    return EdgeBucket::scrolled;
}

// Only the hold zone looks at `kept`: a distance of 0.75 reached from 0 leaves the flag false,
// reached from 3 it leaves it true.
bool flagFor(EdgeBucket bucket, bool kept) {
    switch (bucket) {
    case EdgeBucket::atEdge:
        return false;
    case EdgeBucket::scrolled:
        return true;
    case EdgeBucket::holdZone:
        break;
    }
    return kept;
}

} // namespace

ScrollEdgeTrackingModifier::ScrollEdgeTrackingModifier(QAbstractScrollArea* area, Qt::Orientation axis,
                                                       ScrollEdgeThresholds thresholds,
                                                       std::function<void(ScrollEdges)> onChange)
    : QObject(area)
    , m_area(area)
    , m_axis(axis)
    , m_thresholds(thresholds)
    , m_onChange(std::move(onChange)) {
    QScrollBar* bar = scrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ScrollEdgeTrackingModifier::geometryChanged);
    // Content that grows or shrinks can change the range alone, which moves the trailing distance
    // without any change of value.
    connect(bar, &QScrollBar::rangeChanged, this, &ScrollEdgeTrackingModifier::geometryChanged);
    // The end of a drag or a wheel gesture settles the final state, also after a change nobody reported.
    connect(bar, &QScrollBar::sliderReleased, this, [this] { apply(buckets(geometry(), m_thresholds)); });
    area->viewport()->installEventFilter(this);
    // Sets the starting point for geometryChanged(). Both flags start false, so the apply() that
    // follows calls back, still inside this constructor, only if an end is already scrolled.
    m_lastBuckets = buckets(geometry(), m_thresholds);
    apply(m_lastBuckets);
}

QScrollBar* ScrollEdgeTrackingModifier::scrollBar() const {
    return m_axis == Qt::Vertical ? m_area->verticalScrollBar() : m_area->horizontalScrollBar();
}

ScrollGeometry ScrollEdgeTrackingModifier::geometry() const {
    // An area that is gone reads as all zeros, which puts both ends at the edge.
    if (!m_area) return {};
    const QScrollBar* bar = scrollBar();
    const QSize viewport = m_area->viewport()->size();
    const double container = m_axis == Qt::Vertical ? viewport.height() : viewport.width();
    // The range is what the content exceeds the viewport by; insets are part of the content here.
    return {double(bar->value() - bar->minimum()), 0, container, container + (bar->maximum() - bar->minimum())};
}

// The leading distance is what lies before the visible part, the trailing one what is left after
// it. With a viewport of 200, a range of 0 to 300 and a value of 120, the content is 500, so
// leading is 120 and trailing 500 - (200 + 120) = 180. At the value 300 trailing is 0.
ScrollEdgeTrackingModifier::EdgeBuckets ScrollEdgeTrackingModifier::buckets(const ScrollGeometry& geometry,
                                                                            const ScrollEdgeThresholds& thresholds) {
    const double leading = geometry.contentOffset + geometry.contentInsetStart;
    const double trailing = geometry.contentSize - (geometry.containerSize + leading);
    return {bucketOf(leading, thresholds), bucketOf(trailing, thresholds)};
}

void ScrollEdgeTrackingModifier::geometryChanged() {
    const EdgeBuckets now = buckets(geometry(), m_thresholds);
    // Scrolling within the same buckets cannot change a flag, so it ends here.
    if (now == m_lastBuckets) return;
    m_lastBuckets = now;
    apply(now);
}

void ScrollEdgeTrackingModifier::apply(const EdgeBuckets& buckets) {
    const ScrollEdges next{flagFor(buckets.leading, m_edges.canScrollLeading),
                           flagFor(buckets.trailing, m_edges.canScrollTrailing)};
    if (next == m_edges) return;
    // Stored before the callback, so that edges() already gives the new state if the callback asks
    // for it.
    m_edges = next;
    if (m_onChange) m_onChange(m_edges);
}

bool ScrollEdgeTrackingModifier::eventFilter(QObject* watched, QEvent* event) {
    // Only wheel events that carry phases can end a gesture; those without a phase are covered by
    // the scroll bar's signals. The event is still passed on.
    if (event->type() == QEvent::Wheel && static_cast<QWheelEvent*>(event)->phase() == Qt::ScrollEnd)
        apply(buckets(geometry(), m_thresholds));
    return QObject::eventFilter(watched, event);
}

ScrollEdgeTrackingModifier* scrollEdgeTracking(QAbstractScrollArea* area, Qt::Orientation axis,
                                               ScrollEdgeThresholds thresholds,
                                               std::function<void(ScrollEdges)> onChange) {
    return new ScrollEdgeTrackingModifier(area, axis, thresholds, std::move(onChange));
}

} // namespace quayline
