// The coordinator's targets: from the pointer position along the dock to every slot's target scale, nudge
// and tilt, and the slot nearest the pointer.
#include "dock/magnification/MagnificationCoordinator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quayline {
namespace {

constexpr double contentPositionStep = 2; // points
constexpr double recalculationStep = 1.5; // points
constexpr double growerMergeDistance = 1; // points
constexpr double speedSmoothing = 18;     // 1/s
constexpr double wideTilt = 7;            // degrees
constexpr double breathePeriod = 1.6;     // seconds
constexpr double breatheThreshold = 0.0005;

} // namespace

void MagnificationCoordinator::sampleCursorSpeed(double x) {
    const double time = now();
    if (m_lastSweepSample) {
        const double dt = time - m_lastSweepSample->second;
        if (dt > 0.001) {
            const double speed = std::abs(x - m_lastSweepSample->first) / dt;
            m_smoothedCursorSpeed += (speed - m_smoothedCursorSpeed) * (1 - std::exp(-speedSmoothing * dt));
        }
    }
    m_lastSweepSample = std::make_pair(x, time);
}

void MagnificationCoordinator::updatePointerPosition(double x) {
    if (m_state.isPaused() || !std::isfinite(x)) return;
    sampleCursorSpeed(x);
    const std::optional<double>& position = m_state.contentPosition();
    if (!position) {
        m_currentSpeed = MagnificationSpring::speedOnEntry;
        m_entryWarmupFrames = 2;
        m_state.setContentPosition(x);
        const auto byCentre = [](const IconSlot& a, const IconSlot& b) { return a.centerAxis < b.centerAxis; };
        if (m_slots.size() >= 2 && !std::is_sorted(m_slots.begin(), m_slots.end(), byCentre)) resortSlots();
    } else if (std::abs(x - *position) >= contentPositionStep) {
        m_state.setContentPosition(x);
    }
    if (std::abs(x - m_lastRecalcPosition) >= recalculationStep) {
        m_lastRecalcPosition = x;
        recalculateTargets();
    }
}

void MagnificationCoordinator::recalculateTargets() {
    settleRemovals();
    if (!m_enabled || !m_state.contentPosition() || m_state.isPaused()) {
        easeToRest();
        return;
    }
    const double x = *m_state.contentPosition();
    const size_t count = m_slots.size();
    // Pointing at a still element relaxes the whole dock.
    for (const IconSlot& slot : m_slots) {
        const double half = m_iconSize / 2 + slot.halfWidth;
        if (!slot.magnifies && x >= slot.centerAxis - half && x <= slot.centerAxis + half) {
            easeToRest();
            return;
        }
    }

    // Every entry is written in the walk below.
    m_scratchScales.resize(count);
    m_scratchTilts.resize(count);
    m_scratchGrowers.clear();
    const double time = now();
    const double growth = m_maxScale - 1;
    double best = std::numeric_limits<double>::infinity();
    int nearest = -1;
    double total = 0;
    const std::vector<double>& gaps = m_hoverSpans.wideSlotGaps(x);
    const GrowthRule rule = m_hoverSpans.growthRule();
    for (size_t i = 0; i < count; ++i) {
        IconSlot& slot = m_slots[i];
        m_scratchScales[i] = 1;
        m_scratchTilts[i] = 0;
        if (rule.cover.hides(slot)) continue;
        const double delta = x - slot.centerAxis;
        const double distance = std::abs(delta) - slot.halfWidth - gaps[i];
        // A slot that holds the pointer beats every one that does not; the first of those wins. A NaN distance
        // is neither.
        if (distance >= 0) {
            if (distance < best) {
                best = distance;
                nearest = int(i);
            }
        } else if (distance < 0 && best > 0) {
            best = 0;
            nearest = int(i);
        }
        if (!slot.magnifies) continue;
        // The total growth at x takes the same slots, distances and fall-off.
        const std::optional<double> reachedAt = rule.distance(slot, distance);
        const bool reached = reachedAt.has_value();
        const double d = reachedAt.value_or(0);
        const double f = reached ? m_hoverSpans.falloff(d) : 0;
        if (reached) total += m_hoverSpans.growthOf(slot, f);
        if (m_style == MagnificationStyle::bounce) {
            if (m_bounceMotion == BounceMotion::breathe && slot.hopStartTime > 0 && slot.hopEnvelope > 0) {
                const double pulse = (1 - std::cos(2 * std::numbers::pi * (time - slot.hopStartTime) / breathePeriod)) *
                                     slot.hopEnvelope * 0.5;
                if (pulse > breatheThreshold) m_scratchScales[i] = 1 + pulse * growth;
            }
            continue;
        }
        if (!reached) continue;
        m_scratchScales[i] = 1 + f * growth;
        if (slot.halfWidth > 1) {
            const double v = std::clamp(delta / (0.7 * slot.halfWidth), -1.0, 1.0);
            m_scratchTilts[i] = v * wideTilt * std::max(0.0, 1 - d / std::max(1.0, m_iconSize / 2));
        }
        if (m_style == MagnificationStyle::wave) slot.bouncePhase = std::numbers::pi * delta / m_effectDistance;
    }

    // The nudges follow a steady growth deep inside the row, so icons do not jitter sideways.
    double k = 1;
    if (total > 0.001) {
        const double blended = m_hoverSpans.blendedGrowth(total, x, &gaps);
        k = blended > 0.001 ? blended / total : 1;
    }
    for (size_t i = 0; i < count; ++i) {
        const double scale = m_scratchScales[i];
        if (!(scale > 1)) continue;
        const double halfGrowth = (scale - 1) * std::max(0.0, m_iconSize + 2 * m_slots[i].halfWidth) * k / 2;
        const double centre = m_slots[i].centerAxis;
        // Growers less than a point apart count once, with the larger growth.
        if (!m_scratchGrowers.empty() && std::abs(centre - m_scratchGrowers.back().center) < growerMergeDistance) {
            if (halfGrowth > m_scratchGrowers.back().halfGrowth) m_scratchGrowers.back() = Grower{centre, halfGrowth};
        } else {
            m_scratchGrowers.push_back(Grower{centre, halfGrowth});
        }
    }

    // Slots after a grower move towards the trailing end by its half growth, slots before it towards the
    // leading end; both lists are in axis order, so one sweep sums what lies on either side.
    double totalHalfGrowth = 0;
    for (const Grower& grower : m_scratchGrowers)
        totalHalfGrowth += grower.halfGrowth;
    size_t before = 0;   // growers with centre < c - 1
    size_t notAfter = 0; // growers with centre <= c + 1
    double sumBefore = 0;
    double sumNotAfter = 0;
    for (size_t i = 0; i < count; ++i) {
        const double centre = m_slots[i].centerAxis;
        while (before < m_scratchGrowers.size() && m_scratchGrowers[before].center < centre - growerMergeDistance)
            sumBefore += m_scratchGrowers[before++].halfGrowth;
        while (notAfter < m_scratchGrowers.size() && m_scratchGrowers[notAfter].center <= centre + growerMergeDistance)
            sumNotAfter += m_scratchGrowers[notAfter++].halfGrowth;
        const double nudge = sumBefore - (totalHalfGrowth - sumNotAfter);
        const double scale = m_scratchScales[i];
        const double tilt = m_scratchTilts[i];
        IconSlot& slot = m_slots[i];
        if (slot.hasSpring) {
            MagnificationSpring& spring = slot.spring;
            if (std::abs(spring.targetScale - scale) > 0.001 || std::abs(spring.targetNudge - nudge) > 0.01 ||
                std::abs(spring.targetTilt - tilt) > 0.01) {
                spring.targetScale = scale;
                spring.targetNudge = nudge;
                spring.targetTilt = tilt;
            }
        } else if (std::abs(slot.lastScale - scale) > 0.001 || std::abs(slot.lastNudge - nudge) > 0.01 ||
                   std::abs(slot.lastTilt - tilt) > 0.01) {
            setSpringTarget(int(i), scale, nudge, tilt);
        }
    }

    if (m_style == MagnificationStyle::wave) {
        if (!m_hasBounceActivity) {
            m_bounceStartTime = time;
            m_lastBounceFrameTime = 0;
        }
        m_hasBounceActivity = true;
    }
    startDisplayLink();

    if (nearest == m_nearestSlotIndex) return;
    // The nearest flag goes out with the slots' current values, not their targets.
    const quint64 version = m_slotsVersion;
    if (m_nearestSlotIndex >= 0 && m_nearestSlotIndex < int(m_slots.size())) {
        IconSlot& old = m_slots[size_t(m_nearestSlotIndex)];
        old.isNearest = false;
        old.hopSustained = false;
        m_nearestSlotIndex = -1;
        deliver(int(&old - m_slots.data()), old.lastScale, old.lastNudge, old.lastTilt);
    }
    if (version != m_slotsVersion || nearest < 0 || nearest >= int(m_slots.size())) return;
    m_nearestSlotIndex = nearest;
    IconSlot& slot = m_slots[size_t(nearest)];
    slot.isNearest = true;
    const bool hops = m_style == MagnificationStyle::bounce && slot.magnifies;
    if (deliver(nearest, slot.lastScale, slot.lastNudge, slot.lastTilt) && hops) startHop(nearest);
}

void MagnificationCoordinator::setSpringTarget(int index, double scale, double nudge, double tilt) {
    if (index < 0 || index >= int(m_slots.size())) return;
    IconSlot& slot = m_slots[size_t(index)];
    if (!slot.hasSpring) {
        slot.spring.currentScale = slot.lastScale;
        slot.spring.currentNudge = slot.lastNudge;
        slot.spring.currentTilt = slot.lastTilt;
        slot.hasSpring = true;
        m_activeSpringIndices.push_back(index);
    }
    slot.spring.targetScale = scale;
    slot.spring.targetNudge = nudge;
    slot.spring.targetTilt = tilt;
    startDisplayLink();
}

void MagnificationCoordinator::clearNearestSlot() {
    if (m_nearestSlotIndex < 0 || m_nearestSlotIndex >= int(m_slots.size())) return;
    const int index = m_nearestSlotIndex;
    IconSlot& slot = m_slots[size_t(index)];
    slot.isNearest = false;
    slot.hopSustained = false;
    m_nearestSlotIndex = -1;
    deliver(index, slot.lastScale, slot.lastNudge, slot.lastTilt);
}

std::optional<QPointF> MagnificationCoordinator::unmagnifiedPoint(QPointF point, const QRectF& rect) const {
    if (m_nearestSlotIndex < 0 || m_nearestSlotIndex >= int(m_slots.size())) return std::nullopt;
    const IconSlot& slot = m_slots[size_t(m_nearestSlotIndex)];
    if (slot.lastScale <= 1.01) return std::nullopt;
    // The bar hits a view drawn through its own transform through that very transform: mapped back here as well, the
    // point would be unmagnified twice. The bar takes it where it is drawn, over the bar or beyond it.
    if (slot.callbacks && slot.callbacks->hitWhereDrawn && slot.callbacks->hitWhereDrawn()) return point;
    const double s = slot.lastScale;
    const double n = slot.lastNudge;
    const double origin = isHorizontal(m_dockPosition) ? m_viewportFrame.x() : m_viewportFrame.y();
    const double c = origin + slot.centerAxis - m_scrollOffset + m_contentCenteringInset;
    const QPointF p = point;
    switch (m_dockPosition) {
    case DockPosition::bottom:
        return QPointF(c + (p.x() - c - n) / s, rect.bottom() - (rect.bottom() - p.y()) / s);
    case DockPosition::top:
        return QPointF(c + (p.x() - c - n) / s, rect.top() + (p.y() - rect.top()) / s);
    case DockPosition::left:
        return QPointF(rect.left() + (p.x() - rect.left()) / s, c + (p.y() - c - n) / s);
    case DockPosition::right:
        return QPointF(rect.right() - (rect.right() - p.x()) / s, c + (p.y() - c - n) / s);
    }
    return std::nullopt;
}

} // namespace quayline
