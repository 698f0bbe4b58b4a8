#pragma once

#include "settings/store/DockPosition.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace quayline {

// The content view of every dock window: it knows where the pointer counts as over the dock. Its
// coordinates are the window's (origin top left, y down). The dock container sets the regions; the dock
// window reads the hit rectangle, feeds it the pointer and shapes its input from it. The magnification
// engine links itself through the hooks below. Main thread.
class WindowMouseTracker : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QRectF hitRect READ hitRect NOTIFY hitRectChanged)
    Q_PROPERTY(bool restrictsHitTestToRect READ restrictsHitTestToRect WRITE setRestrictsHitTestToRect NOTIFY
                   restrictsHitTestToRectChanged)
public:
    explicit WindowMouseTracker(QWidget* parent = nullptr);
    ~WindowMouseTracker() override;

    QRectF edgeGuardRect() const { return m_edgeGuardRect; }
    void setEdgeGuardRect(const QRectF& rect);
    QRectF baseHitRect() const { return m_baseHitRect; }
    // An empty rectangle also ends a latched hover.
    void setBaseHitRect(const QRectF& rect);
    double magnificationOverflow() const { return m_magnificationOverflow; }
    void setMagnificationOverflow(double overflow);
    QRectF dockContentRect() const { return m_dockContentRect; }
    void setDockContentRect(const QRectF& rect) { m_dockContentRect = rect; }
    DockPosition dockPosition() const { return m_dockPosition; }
    void setDockPosition(DockPosition position);
    bool remapEdgeClicks() const { return m_remapEdgeClicks; }
    void setRemapEdgeClicks(bool on) { m_remapEdgeClicks = on; }
    bool restrictsHitTestToRect() const { return m_restrictsHitTestToRect; }
    void setRestrictsHitTestToRect(bool on);
    std::function<void(bool hovered)> onHoverChange;
    // The magnification coordinator linked to this tracker (weak).
    QPointer<QObject> coordinator;

    // The dock's hit area: the base rectangle widened away from the dock edge by the magnification overflow,
    // within the tracker's bounds.
    QRectF hitRect() const { return m_hitRect; }
    bool hoverLatched() const { return m_hoverLatched; }

    // Magnification hooks: whether icons are magnified now, the pointer's resting point on the unmagnified
    // layout, and where the pointer is. Unset hooks mean no magnification.
    std::function<bool()> isMagnificationActive;
    std::function<std::optional<QPointF>(QPointF)> restingPointProvider;
    std::function<void(QPointF)> onPointerMoved;
    std::function<void()> onPointerExited;

    bool magnificationActive() const { return isMagnificationActive && isMagnificationActive(); }
    // None unless magnification is active and the dock has content.
    std::optional<QPointF> restingPoint(QPointF point) const;

    // From the dock window.
    void pointerMoved(QPointF point);
    void pointerExited();

Q_SIGNALS:
    void hitRectChanged();
    void restrictsHitTestToRectChanged();
    void edgeGuardRectChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void recomputeHitRect();
    void setHovered(bool hovered);
    void resetWindowHitCache();

    QRectF m_edgeGuardRect;
    QRectF m_baseHitRect;
    double m_magnificationOverflow = 0;
    QRectF m_dockContentRect;
    DockPosition m_dockPosition = DockPosition::bottom;
    bool m_remapEdgeClicks = false;
    bool m_restrictsHitTestToRect = true;
    QRectF m_hitRect;
    bool m_hoverLatched = false;
};

} // namespace quayline
