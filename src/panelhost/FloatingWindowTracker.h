#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace quayline {

// The content view of a floating window that knows where the pointer counts as over it (a dock bar's tracker).
// Coordinates are the view's own. The window shapes its input from the hit rectangle, feeds the view the pointer
// and asks it where presses near its content belong. Main thread.
class FloatingWindowTracker : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual QRectF hitRect() const = 0;
    // Beside the hit rectangle, what else the view takes the pointer and clicks over (what is drawn past its ends);
    // changes are told by hitRectChanged as well.
    virtual QList<QRectF> hitExtensions() const { return {}; }
    // Whether a point lies in the hit rectangle or one of its extensions.
    bool hitAreaContains(QPointF point) const {
        const QList<QRectF> extensions = hitExtensions();
        return hitRect().contains(point) ||
               std::any_of(extensions.begin(), extensions.end(), [&](const QRectF& r) { return r.contains(point); });
    }
    // Input outside the hit rectangle passes through to what lies beneath.
    virtual bool restrictsHitTestToRect() const = 0;
    // Where the views take a point over magnified content (they lie at rest); none while nothing is magnified.
    virtual std::optional<QPointF> unmagnifiedPoint(QPointF point) const = 0;
    // Where a press, right release or left drag at `point` lands instead; none to deliver it as it is. Asked only
    // while the window remaps edge presses.
    virtual std::optional<QPointF> edgeClickTarget(QPointF point) const = 0;
    virtual bool remapEdgeClicks() const = 0;

    // From the window: a move (entering, moving in, or leaving the hit rectangle), and the pointer leaving it.
    virtual void pointerMoved(QPointF point) = 0;
    virtual void pointerExited(std::optional<QPointF> point = std::nullopt) = 0;

Q_SIGNALS:
    void hitRectChanged();
    void restrictsHitTestToRectChanged();
    // What is drawn magnified has moved: a pointer at rest may now be over another part of it.
    void magnifiedContentChanged();
};

} // namespace quayline
