/*
 * Turns raw enter and leave events into a debounced hover: the gate judges each event, two work
 * holders carry its entry and exit steps, and activate and deactivate switch the shared hover flag
 * and run the callbacks. During suppression the gate's delays are bypassed. The rest supplies the
 * look of such controls, with card inputs and a recoloured glyph that is cached.
 */
#include "dock/cells/DockHoverActivation.h"

#include "dock/bar/DockIconHoverSuppression.h"
#include "kit/DockIconHoverState.h"

#include <QImage>
#include <QPainter>

namespace quayline {

DockHoverActivation::DockHoverActivation(platform::Scheduler& scheduler, Inputs inputs)
    : m_inputs(std::move(inputs))
    , m_hoverEntryWork(scheduler)
    , m_hoverDeactivateWork(scheduler) {}

DockHoverActivation::~DockHoverActivation() {
    disappear();
}

void DockHoverActivation::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
}

void DockHoverActivation::hoverChanged(bool hovering) {
    const QString& scope = m_inputs.suppressionScope;
    const QString& key = m_inputs.suppressionKey;
    if (DockIconHoverSuppression::isSuppressed()) {
        if (hovering) {
            // The deferred call can come after this object is destroyed. The weak pointer expires
            // with m_alive, and the call then does nothing.
            std::weak_ptr<int> alive = m_alive;
            DockIconHoverSuppression::deferResume(scope, key, [this, alive] {
                if (!alive.expired()) activateDirectly();
            });
        } else {
            // Without this, the resume would activate a control that the pointer has already left.
            DockIconHoverSuppression::cancelDeferredResume(scope, key);
            dropAtOnce();
        }
        return;
    }
    if (!hovering) DockIconHoverSuppression::cancelDeferredResume(scope, key);
    m_gate.apply(
        m_gate.hoverChanged(hovering, m_inputs.enterDelay, m_inputs.exitDelay), m_hoverEntryWork, m_hoverDeactivateWork,
        [this] { activate(); }, [this] { deactivate(); });
}

void DockHoverActivation::disappear() {
    DockIconHoverSuppression::cancelDeferredResume(m_inputs.suppressionScope, m_inputs.suppressionKey);
    dropAtOnce();
}

void DockHoverActivation::activate() {
    // A flag that is already set ends the call, so onActivate runs once per activation. Without a
    // hover state no callback runs.
    if (!m_inputs.hoverState || m_inputs.hoverState->isHovered()) return;
    m_inputs.hoverState->setHovered(true);
    if (m_inputs.onActivate) m_inputs.onActivate();
}

void DockHoverActivation::deactivate() {
    if (!m_inputs.hoverState || !m_inputs.hoverState->isHovered()) return;
    m_inputs.hoverState->setHovered(false);
    if (m_inputs.onDeactivate) m_inputs.onDeactivate();
}

void DockHoverActivation::activateDirectly() {
    activate();
    // The gate counts the control as entered, so the next leave deactivates it through the exit step.
    m_gate.beginEntry(0);
}

void DockHoverActivation::dropAtOnce() {
    m_gate.dropAtOnce(m_hoverEntryWork, m_hoverDeactivateWork);
    deactivate();
}

DockCardBackground::Inputs DockHoverCardBackground::card(bool isHovered) const {
    DockCardBackground::Inputs in;
    in.state = state;
    in.isHovered = isHovered;
    in.cornerRadius = cornerRadius;
    in.strokeGapWidth = 0;
    in.strokeGapPosition = DockPosition::bottom;
    in.opacityScale = opacityScale;
    return in;
}

const QPixmap& DockTintedGlyph::draw(const QPixmap& shape, const QColor& color) {
    // A pixmap's cache key changes with its contents, so key and colour together identify the
    // result.
    if (!m_pixmap.isNull() && m_shapeKey == shape.cacheKey() && m_color == color.rgba()) return m_pixmap;
    QImage glyph(shape.size(), QImage::Format_ARGB32_Premultiplied);
    // Glyph and shape share one density, so drawing at the origin covers the glyph exactly: 40
    // pixels at ratio 2 span 20 units in both.
    glyph.setDevicePixelRatio(shape.devicePixelRatio());
    glyph.fill(color);
    QPainter painter(&glyph);
    // Keeps the fill in proportion to the shape's alpha: where the shape is half opaque, half of
    // the colour's opacity remains.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawPixmap(0, 0, shape);
    // Painting must end before the image is moved into the pixmap.
    painter.end();
    m_pixmap = QPixmap::fromImage(std::move(glyph));
    m_shapeKey = shape.cacheKey();
    m_color = color.rgba();
    return m_pixmap;
}

} // namespace quayline
