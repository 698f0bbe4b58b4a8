/*
 * Fades the ends of a scroll area by putting a mask effect on its viewport. Edge tracking reports
 * which ends hide content, each report gives two springs a target of 0 or 1, and each spring step
 * rebuilds the mask from their current values. A viewport resize rebuilds it too, because the
 * brush is made for the viewport's rectangle.
 */
#include "kit/ScrollEdgeFeatherModifier.h"

#include "core/SpringValueAnimation.h"
#include "kit/BrushMaskEffect.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

namespace quayline {

ScrollEdgeFeatherModifier::ScrollEdgeFeatherModifier(QAbstractScrollArea* area, double bleed)
    : QObject(area)
    , m_area(area)
    , m_bleed(std::max(0.0, bleed))
    , m_effect(new BrushMaskEffect)
    , m_leading(new SpringValueAnimation(0, this))
    , m_trailing(new SpringValueAnimation(0, this)) {
    // The document has to be in the scroll area before this object is created; one set later gets
    // neither the background change nor the extra margins.
    if (auto* scrollArea = qobject_cast<QScrollArea*>(area); scrollArea && scrollArea->widget()) {
        QWidget* document = scrollArea->widget();
        // A filled document is drawn twice through an effect (its background, then itself), fading too little.
        document->setAutoFillBackground(false);
        if (m_bleed > 0) {
            QMargins margins = document->contentsMargins();
            // Added to the margins the document already has: a bleed of 10.4 with a top margin of
            // 4 gives 14.
            const int room = int(std::lround(m_bleed));
            margins.setTop(margins.top() + room);
            margins.setBottom(margins.bottom() + room);
            document->setContentsMargins(margins);
        }
    }
    // The effect stays off while neither end fades: the content then draws straight, as without a mask.
    m_effect->setEnabled(false);
    // The viewport takes ownership of the effect and deletes one it had before.
    area->viewport()->setGraphicsEffect(m_effect);
    area->viewport()->installEventFilter(this);
    connect(m_leading, &SpringValueAnimation::valueChanged, this, &ScrollEdgeFeatherModifier::updateMask);
    connect(m_trailing, &SpringValueAnimation::valueChanged, this, &ScrollEdgeFeatherModifier::updateMask);
    // This comes last because the tracking may call back from within its own constructor, when
    // content already overflows. The springs, their connections and the effect must exist by then;
    // m_tracking is still null during that call.
    m_tracking = scrollEdgeTracking(area, Qt::Vertical, thresholds, [this](ScrollEdges edges) {
        if (edges != m_edges) edgesChanged(edges);
    });
}

FeatheredEdgeMask ScrollEdgeFeatherModifier::mask() const {
    FeatheredEdgeMask mask;
    mask.position = DockPosition::left; // a vertical arrangement: leading at the top, trailing at the bottom
    mask.fadeDistance = fadeDistance;
    // The mask gets an opacity within 0 to 1 even if a spring runs past its target.
    mask.leadingFadeOpacity = std::clamp(m_leading->value(), 0.0, 1.0);
    mask.trailingFadeOpacity = std::clamp(m_trailing->value(), 0.0, 1.0);
    mask.edgeResponse = 1;
    return mask;
}

void ScrollEdgeFeatherModifier::edgesChanged(const ScrollEdges& edges) {
    m_edges = edges;
    const std::optional<double> response = SpringValueAnimation::scaledResponse(springResponse);
    m_leading->animateTo(edges.canScrollLeading ? 1 : 0, response, 1);
    m_trailing->animateTo(edges.canScrollTrailing ? 1 : 0, response, 1);
}

void ScrollEdgeFeatherModifier::updateMask() {
    // Both pointers clear themselves when their object is destroyed, so a spring step that arrives
    // during teardown does nothing.
    if (!m_area || !m_effect) return;
    const FeatheredEdgeMask current = mask();
    const bool fades = current.leadingFadeOpacity > 0 || current.trailingFadeOpacity > 0;
    // The new brush is set before the effect is switched on, so that an old mask is not shown.
    // With both ends at 0 the old brush stays, but unused.
    if (fades) m_effect->setMask(current.brush(QRectF(m_area->viewport()->rect())));
    m_effect->setEnabled(fades);
}

bool ScrollEdgeFeatherModifier::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) updateMask();
    return QObject::eventFilter(watched, event);
}

} // namespace quayline
