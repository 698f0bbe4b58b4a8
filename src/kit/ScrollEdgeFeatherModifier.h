#pragma once

#include "kit/FeatheredEdgeMask.h"
#include "kit/ScrollEdgeTrackingModifier.h"

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;

namespace quayline {

class BrushMaskEffect;
class SpringValueAnimation;

// Fades a vertically scrolling area's content out at the top while it is scrolled away from its start and at the
// bottom while more content lies below, with a hard edge where the content ends. Lives as a child of the area.
//
// `bleed` lets the fades reach beyond the content's own slot: the area's document (of a QScrollArea) gets that
// much room above and below, so its content rests where it would without it, and the caller lays the area out
// `bleed` beyond the slot at top and bottom. The document draws no background of its own (as the kit's scroll views
// do): a faded end shows what lies behind the area.
class ScrollEdgeFeatherModifier : public QObject {
    Q_OBJECT

public:
    static constexpr double fadeDistance = 10;
    static constexpr ScrollEdgeThresholds thresholds{0.5, 1.0};
    static constexpr double springResponse = 0.15;

    ScrollEdgeFeatherModifier(QAbstractScrollArea* area, double bleed);

    double bleed() const { return m_bleed; }
    const ScrollEdges& edges() const { return m_edges; }
    // The mask as it stands now, also while it moves towards the edges.
    FeatheredEdgeMask mask() const;
    ScrollEdgeTrackingModifier* tracking() const { return m_tracking; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edgesChanged(const ScrollEdges& edges);
    void updateMask();

    QPointer<QAbstractScrollArea> m_area;
    double m_bleed;
    ScrollEdges m_edges;
    QPointer<BrushMaskEffect> m_effect; // owned by the viewport
    SpringValueAnimation* m_leading = nullptr;
    SpringValueAnimation* m_trailing = nullptr;
    ScrollEdgeTrackingModifier* m_tracking = nullptr;
};

} // namespace quayline
