/*
 * Stores each raw value it is given and passes a change on to listeners once it has grown past a
 * small step, so raw and drawn numbers live side by side. Updates, bounces and resets all write
 * the drawn numbers through one setter, which stores before it signals. A call that altered
 * something drawn ends with one combined signal after the per-value ones, so a listener to that
 * signal reads a finished set.
 */
#include "dock/magnification/MagnificationTransforms.h"

#include <cmath>

namespace quayline {

MagnificationTransforms::MagnificationTransforms(QObject* parent)
    : QObject(parent) {}

bool MagnificationTransforms::setRender(double& field, double value, void (MagnificationTransforms::*signal)(double)) {
    if (field == value) return false;
    field = value;
    Q_EMIT(this->*signal)(value);
    return true;
}

void MagnificationTransforms::setNearest(bool nearest) {
    if (m_isNearest == nearest) return;
    m_isNearest = nearest;
    Q_EMIT isNearestChanged(nearest);
    Q_EMIT renderChanged();
}

void MagnificationTransforms::update(double scale, double nudge, double tilt, bool force) {
    m_scale = scale;
    m_nudge = nudge;
    m_tilt = tilt;
    // Distances are measured from the drawn values, not the last raw ones, so slow drift adds up:
    // from 1, scales of 1.002 and 1.004 stay unpublished and 1.006 goes out.
    const bool publish = force || std::abs(scale - m_renderScale) > scaleStep ||
                         std::abs(nudge - m_renderNudge) > nudgeStep || std::abs(tilt - m_renderTilt) > tiltStep;
    if (!publish) return;
    bool changed = setRender(m_renderScale, scale, &MagnificationTransforms::renderScaleChanged);
    // The right side of |= runs even when changed is already true, so no value is skipped; ||
    // would stop at the first one that moved.
    changed |= setRender(m_renderNudge, nudge, &MagnificationTransforms::renderNudgeChanged);
    changed |= setRender(m_renderTilt, tilt, &MagnificationTransforms::renderTiltChanged);
    if (changed) Q_EMIT renderChanged();
}

void MagnificationTransforms::updateBounce(double offset, double rotation) {
    const auto follow = [this](double& field, double value, void (MagnificationTransforms::*signal)(double)) {
        if (std::abs(value - field) > bounceStep || (value == 0 && field != 0)) return setRender(field, value, signal);
        return false;
    };
    bool changed = follow(m_renderBounceOffset, offset, &MagnificationTransforms::renderBounceOffsetChanged);
    changed |= follow(m_renderBounceRotation, rotation, &MagnificationTransforms::renderBounceRotationChanged);
    if (changed) Q_EMIT renderChanged();
}

void MagnificationTransforms::reset() {
    m_scale = 1;
    m_nudge = 0;
    m_tilt = 0;
    setRender(m_renderScale, 1, &MagnificationTransforms::renderScaleChanged);
    setRender(m_renderNudge, 0, &MagnificationTransforms::renderNudgeChanged);
    setRender(m_renderTilt, 0, &MagnificationTransforms::renderTiltChanged);
    setRender(m_renderBounceOffset, 0, &MagnificationTransforms::renderBounceOffsetChanged);
    setRender(m_renderBounceRotation, 0, &MagnificationTransforms::renderBounceRotationChanged);
    ++m_easeSession;
    Q_EMIT easeSessionChanged(m_easeSession);
    // The ease session drives the animation back to rest, so the icon redraws even when nothing moved.
    Q_EMIT renderChanged();
}

} // namespace quayline
