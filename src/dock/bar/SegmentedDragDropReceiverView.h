#pragma once

#include "dock/bar/DragOnlyDropReceiverView.h"
#include "dock/bar/DropReceiverExclusionStore.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDropEvent;
class QMimeData;

namespace quayline {

// A drop receiver laid over part of a host widget (a dock bar): it sees drags of its types and nothing else, so
// clicks, hover and scrolling reach the host unchanged. It filters the host's drag events (drag and drop through
// the window system), and cuts its frame into spans around the tiles its exclusion names, which keep their drags
// (the host sees those as if no receiver were there). Locations are in the receiver's coordinates, origin at the
// top left of its frame. Main thread.
class SegmentedDragDropReceiverView : public QObject {
    Q_OBJECT
public:
    // `frame` gives the receiver's frame in the host's coordinates, or none while it has none.
    SegmentedDragDropReceiverView(QWidget* host, QStringList pasteboardTypes,
                                  std::function<std::optional<QRectF>()> frame, QObject* parent = nullptr);
    ~SegmentedDragDropReceiverView() override;

    DropReceiverCallbacks callbacks;
    const QStringList& pasteboardTypes() const { return m_pasteboardTypes; }
    const std::optional<DropReceiverExclusion>& exclusion() const { return m_exclusion; }
    const std::vector<std::unique_ptr<DragOnlyDropReceiverView>>& segments() const { return m_segments; }

    void setExclusion(std::optional<DropReceiverExclusion> exclusion);
    // Matches the spans to the current frame and exclusion; run again at every drag message whose frame size
    // changed, and whenever the store changes.
    void rebuildSegments();
    void tearDown();

    // The free spans of bounds (the receiver's own rectangle) along the exclusion's axis, in order.
    static std::vector<QRectF> segmentRects(const QRectF& bounds,
                                            const std::optional<DropReceiverExclusion>& exclusion);

    // The drag being handled, while a callback runs; none otherwise.
    const QMimeData* dragMimeData() const;
    // Whether it started in this application.
    bool dragStartedHere() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DragOnlyDropReceiverView* segmentAt(const QPointF& location) const;
    DragOnlyDropReceiverView* segmentWithDrag() const;
    DropReceiverCallbacks forwarders();
    void releaseSegment(DragOnlyDropReceiverView& segment);
    bool handleDrag(QDropEvent& event, bool isDrop);

    QPointer<QWidget> m_host;
    QStringList m_pasteboardTypes;
    std::function<std::optional<QRectF>()> m_frame;
    std::optional<DropReceiverExclusion> m_exclusion;
    std::vector<std::unique_ptr<DragOnlyDropReceiverView>> m_segments;
    QSizeF m_segmentedSize;
    const QDropEvent* m_event = nullptr;
};

} // namespace quayline
