/*
 * Turns a host widget's drag events into callbacks for the free spans of a frame laid over it. The
 * event filter passes enter, move and drop to handleDrag, which drops foreign types, shifts the
 * position into frame coordinates, ends the stay in a span the drag has left, and then asks the
 * span under the pointer. That span's answer travels through the forwarders to the owner's
 * callbacks and comes back as the event's drop action. Spans are cut again on a drag's entry, on a
 * change of frame size or exclusion, and when the exclusion store notifies. The event is reachable
 * through m_event only while handleDrag runs.
 */
#include "dock/bar/SegmentedDragDropReceiverView.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

namespace quayline {

namespace {

// Tiles, gaps and bounds must be longer than this to count, so rounding leftovers between
// neighbouring tiles make no sliver spans.
constexpr double minimumSpan = 0.5;

bool carriesType(const QMimeData& mime, const QStringList& types) {
    for (const QString& type : types) {
        if (type.endsWith(QLatin1String("/*"))) {
            const QString family = type.chopped(1);
            for (const QString& format : mime.formats())
                if (format.startsWith(family)) return true;
        } else if (mime.hasFormat(type)) {
            return true;
        }
    }
    return false;
}

// An operation the drag's source does not offer is refused just like no operation at all.
void answer(QDropEvent& event, Qt::DropAction operation) {
    if (operation == Qt::IgnoreAction || !(event.possibleActions() & operation)) {
        event.ignore();
        return;
    }
    event.setDropAction(operation);
    event.accept();
}

// Qt hands the later messages of a drag only to a widget that took its enter: a refused enter keeps them coming,
// with the refusal (no operation) answered by the moves.
void keepDrag(QDropEvent& event) {
    if (event.type() != QEvent::DragEnter || event.isAccepted()) return;
    event.setDropAction(Qt::IgnoreAction);
    event.accept();
}

} // namespace

SegmentedDragDropReceiverView::SegmentedDragDropReceiverView(QWidget* host, QStringList pasteboardTypes,
                                                             std::function<std::optional<QRectF>()> frame,
                                                             QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_pasteboardTypes(std::move(pasteboardTypes))
    , m_frame(std::move(frame)) {
    // Qt delivers drag events only to widgets that accept drops, so the filter would see none
    // without this.
    if (m_host) {
        m_host->setAcceptDrops(true);
        m_host->installEventFilter(this);
    }
}

SegmentedDragDropReceiverView::~SegmentedDragDropReceiverView() {
    tearDown();
    if (m_host) m_host->removeEventFilter(this);
}

std::vector<QRectF> SegmentedDragDropReceiverView::segmentRects(const QRectF& bounds,
                                                                const std::optional<DropReceiverExclusion>& exclusion) {
    // A missing frame arrives here as an invalid size of -1 by -1, so it yields no spans and the
    // receiver takes no drags.
    if (bounds.width() <= minimumSpan || bounds.height() <= minimumSpan) return {};
    if (!exclusion) return {bounds};
    const bool horizontal = exclusion->isHorizontal;
    const double length = horizontal ? bounds.width() : bounds.height();
    struct Interval {
        double low, high;
    };
    // Tiles 20 to 40 and 35 to 60 in a row 100 long merge into 20 to 60, which leaves the spans 0
    // to 20 and 60 to 100. Across the axis a span takes the full bounds, so a tile blocks its
    // whole column or row.
    std::vector<Interval> kept;
    if (exclusion->store && exclusion->localFrame)
        for (const QRectF& global : exclusion->store->globalRects()) {
            const std::optional<QRectF> local = exclusion->localFrame(global);
            if (!local) continue;
            // Clipped to the bounds; a tile wholly outside gets a negative length and falls out at
            // the check below.
            const double low = std::max(horizontal ? local->left() : local->top(), 0.0);
            const double high = std::min(horizontal ? local->right() : local->bottom(), length);
            if (high - low > minimumSpan) kept.push_back({low, high});
        }
    // Merging compares each interval with the last merged one only, which works only in ascending
    // order of the low end.
    std::stable_sort(kept.begin(), kept.end(), [](const Interval& a, const Interval& b) { return a.low < b.low; });
    std::vector<Interval> merged;
    for (const Interval& interval : kept) {
        if (!merged.empty() && merged.back().high >= interval.low)
            merged.back().high = std::max(merged.back().high, interval.high);
        else
            merged.push_back(interval);
    }
    std::vector<QRectF> spans;
    const auto addSpan = [&](double start, double size) {
        spans.push_back(horizontal ? QRectF(start, 0, size, bounds.height()) : QRectF(0, start, bounds.width(), size));
    };
    double cursor = 0;
    for (const Interval& interval : merged) {
        if (interval.low - cursor > minimumSpan) addSpan(cursor, interval.low - cursor);
        cursor = std::max(cursor, interval.high);
    }
    if (length - cursor > minimumSpan) addSpan(cursor, length - cursor);
    return spans;
}

// Looks the owner's callbacks up at the time of each call, so they can be set or replaced after
// the segments exist. The guarded pointer turns calls after the receiver's destruction into
// refusals.
DropReceiverCallbacks SegmentedDragDropReceiverView::forwarders() {
    const QPointer<SegmentedDragDropReceiverView> container(this);
    DropReceiverCallbacks forward;
    forward.onEntered = [container](const QPointF& location) {
        if (!container) return Qt::IgnoreAction;
        if (container->callbacks.onEntered) return container->callbacks.onEntered(location);
        // An owner that sets only onUpdated still gets to answer the entry.
        if (container->callbacks.onUpdated) return container->callbacks.onUpdated(location);
        return Qt::IgnoreAction;
    };
    forward.onUpdated = [container](const QPointF& location) {
        return container && container->callbacks.onUpdated ? container->callbacks.onUpdated(location)
                                                           : Qt::IgnoreAction;
    };
    forward.onExited = [container](const QPointF& location) {
        if (container && container->callbacks.onExited) container->callbacks.onExited(location);
    };
    forward.onPerform = [container](const QPointF& location) {
        return container && container->callbacks.onPerform && container->callbacks.onPerform(location);
    };
    return forward;
}

void SegmentedDragDropReceiverView::rebuildSegments() {
    const std::optional<QRectF> frame = m_frame ? m_frame() : std::nullopt;
    const QRectF bounds(QPointF(0, 0), frame ? frame->size() : QSizeF());
    m_segmentedSize = bounds.size();
    const std::vector<QRectF> spans = segmentRects(bounds, m_exclusion);
    // Existing segments are kept and only moved, so one that holds the drag keeps that state
    // through a new cut; the count is adjusted at the end of the list.
    while (m_segments.size() < spans.size()) {
        auto segment = std::make_unique<DragOnlyDropReceiverView>();
        segment->callbacks = forwarders();
        m_segments.push_back(std::move(segment));
    }
    while (m_segments.size() > spans.size()) {
        // Taken off the list before its teardown, so a callback that reaches back into the
        // receiver no longer finds it.
        std::unique_ptr<DragOnlyDropReceiverView> last = std::move(m_segments.back());
        m_segments.pop_back();
        last->tearDown();
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
        DragOnlyDropReceiverView& segment = *m_segments[i];
        if (segment.frame == spans[i]) continue;
        segment.frame = spans[i];
        // Must change together with the frame: handleDrag subtracts this offset to get the
        // position inside the segment.
        segment.locationOffset = spans[i].topLeft();
    }
}

void SegmentedDragDropReceiverView::setExclusion(std::optional<DropReceiverExclusion> exclusion) {
    DropReceiverExclusionStore* oldStore = m_exclusion ? m_exclusion->store : nullptr;
    DropReceiverExclusionStore* newStore = exclusion ? exclusion->store : nullptr;
    // Must come before m_exclusion is replaced, or the old store would keep an observer for this
    // receiver.
    if (oldStore && oldStore != newStore) oldStore->removeObserver(this);
    m_exclusion = std::move(exclusion);
    if (newStore) {
        const QPointer<SegmentedDragDropReceiverView> view(this);
        newStore->addObserver(this, [view] {
            if (view) view->rebuildSegments();
        });
    }
    rebuildSegments();
}

void SegmentedDragDropReceiverView::tearDown() {
    if (m_exclusion && m_exclusion->store) m_exclusion->store->removeObserver(this);
    m_exclusion.reset();
    for (const auto& segment : m_segments) {
        // Its exit goes to the owner's callback as it is now: this receiver drops its own right after, and an
        // enter left without an exit would hold the owner's drag state (a paused magnification) for good.
        if (segment->isDragInside) segment->callbacks.onExited = callbacks.onExited;
        segment->tearDown();
    }
    m_segments.clear();
    callbacks = {};
}

const QMimeData* SegmentedDragDropReceiverView::dragMimeData() const {
    return m_event ? m_event->mimeData() : nullptr;
}

// Qt gives a drag a source widget only when it began in the same application.
bool SegmentedDragDropReceiverView::dragStartedHere() const {
    return m_event && m_event->source();
}

// Edges count as inside, so a point exactly on the border between a span and a tile goes to the
// span.
DragOnlyDropReceiverView* SegmentedDragDropReceiverView::segmentAt(const QPointF& location) const {
    for (const auto& segment : m_segments)
        if (segment->frame.contains(location)) return segment.get();
    return nullptr;
}

DragOnlyDropReceiverView* SegmentedDragDropReceiverView::segmentWithDrag() const {
    for (const auto& segment : m_segments)
        if (segment->isDragInside) return segment.get();
    return nullptr;
}

// Returns true when the event is used up and must not reach the host, false when the host should
// see it too.
bool SegmentedDragDropReceiverView::handleDrag(QDropEvent& event, bool isDrop) {
    const QMimeData* mime = event.mimeData();
    if (!mime || !carriesType(*mime, m_pasteboardTypes)) return false;
    // Clears any earlier acceptance, so that keepDrag can tell from isAccepted() whether the
    // segment took the enter.
    if (event.type() == QEvent::DragEnter) event.ignore();
    const std::optional<QRectF> frame = m_frame ? m_frame() : std::nullopt;
    // A drag's entry cuts the spans anew: a tile's rectangle may have been stored before the frame it is made
    // local to was known, and a frame that moved at the same size does not tell the store.
    if (event.type() == QEvent::DragEnter || (frame ? frame->size() : QSizeF()) != m_segmentedSize) rebuildSegments();
    const QPointF location = event.position() - (frame ? frame->topLeft() : QPointF());
    struct Current {
        const QDropEvent*& slot;
        // Clears the pointer on every way out, since the event does not outlive its delivery.
        ~Current() { slot = nullptr; }
    } current{m_event};
    m_event = &event;

    // The old segment hears of the end before the new one hears of an entry, so the owner's calls
    // stay in order when the pointer crosses a tile.
    if (DragOnlyDropReceiverView* inside = segmentWithDrag(); inside && inside != segmentAt(location)) {
        if (isDrop)
            inside->draggingEnded(location - inside->locationOffset);
        else
            inside->draggingExited(location - inside->locationOffset);
    }
    // A callback may have cut the receiver anew.
    DragOnlyDropReceiverView* target = segmentAt(location);
    if (!target) {
        keepDrag(event);
        return false;
    }
    const QPointF local = location - target->locationOffset;
    // A refused drop is still used up, so the host does not handle it a second time.
    if (isDrop) {
        if (target->performDragOperation(local))
            event.acceptProposedAction();
        else
            event.ignore();
        return true;
    }
    // The first message over a segment counts as its entry, even when Qt sends a move because the
    // drag came from another span.
    answer(event, target->isDragInside ? target->draggingUpdated(local) : target->draggingEntered(local));
    keepDrag(event);
    return true;
}

bool SegmentedDragDropReceiverView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_host) return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        return handleDrag(*static_cast<QDropEvent*>(event), false);
    case QEvent::Drop:
        return handleDrag(*static_cast<QDropEvent*>(event), true);
    case QEvent::DragLeave:
        // A leave event carries no position, hence none is passed on.
        if (DragOnlyDropReceiverView* inside = segmentWithDrag()) inside->draggingExited(std::nullopt);
        return false;
    default:
        return false;
    }
}

} // namespace quayline
