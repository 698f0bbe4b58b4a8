// The coordinator's animated styles: the wave that bobs the magnified icons, and the hop and breath of the
// hovered icon.
#include "dock/magnification/MagnificationCoordinator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace quayline {
namespace {

constexpr double waveAngularSpeed = 2 * std::numbers::pi * 1.2;
constexpr double waveAmplitudeShare = 0.35;
constexpr double waveRotation = 4;   // degrees at the crest
constexpr double waveSmoothing = 18; // 1/s
// Equals 1 - exp(-0.15), the wave's smoothing for a step of 1/120 s; used while no earlier frame
// time is known.
constexpr double firstWaveSmoothing = 0.1392920235749422;
constexpr double hopPeriod = 0.42; // seconds
constexpr double hopRise = 14;     // 1/s
constexpr double hopDecay = 3.2;   // 1/s
constexpr double hopDeliveryStep = 0.05;
constexpr double breatheRise = 10; // 1/s
constexpr double breatheDecay = 4; // 1/s
constexpr double motionEnds = 0.5; // points of height
constexpr double bounceZero = 0.01;

// The wave's weight by the distance in slots from the nearest one.
double waveWeight(int distance) {
    // The nearest icon moves least, so the wave shows mainly in its neighbours.
    switch (distance) {
    case 0:
        return 0.25;
    case 1:
        return 0.7;
    case 2:
        return 1.0;
    default:
        return 0.85;
    }
}

} // namespace

// Shared by hop and breath. The exponentials make two short steps equal one long one, so the
// motion doesn't depend on the frame rate, and the cap on the step keeps a stalled frame from
// causing a jump. With a maximum scale of 1.5 and icons of 48 points the height is 24.
MagnificationCoordinator::HopStep MagnificationCoordinator::hopStep(double riseRate, double decayRate) {
    const double time = now();
    const double dt =
        m_lastBounceFrameTime > 0 ? std::min(largestFrameStep, time - m_lastBounceFrameTime) : firstFrameStep;
    m_lastBounceFrameTime = time;
    return {time, (m_maxScale - 1) * m_iconSize, 1 - std::exp(-riseRate * dt), std::exp(-decayRate * dt)};
}

void MagnificationCoordinator::startHop(int index) {
    if (index < 0 || index >= int(m_slots.size())) return;
    // When nothing was moving, the last frame time is stale; zero makes hopStep() use its first
    // step instead of counting the idle time.
    if (!m_hasBounceActivity) m_lastBounceFrameTime = 0;
    IconSlot& slot = m_slots[size_t(index)];
    slot.hopSustained = true;
    // Zero means not hopping. A hop still fading out keeps its start time, so it rises again
    // without a jump in phase.
    if (slot.hopStartTime == 0) slot.hopStartTime = now();
    m_hasBounceActivity = true;
    startDisplayLink();
}

void MagnificationCoordinator::resetSlotBounce(int index) {
    if (index < 0 || index >= int(m_slots.size())) return;
    IconSlot& slot = m_slots[size_t(index)];
    // A slot at rest gets no callback, so this can run for idle slots on each frame.
    if (std::abs(slot.lastBounceOffset) <= bounceZero && std::abs(slot.lastBounceRotation) <= bounceZero) return;
    slot.lastBounceOffset = 0;
    slot.lastBounceRotation = 0;
    if (!slot.callbacks || !slot.callbacks->onBounceUpdate) return;
    // The copy keeps the callbacks alive if the call replaces the slots; the slot itself isn't
    // touched afterwards.
    const std::shared_ptr<const SlotCallbacks> callbacks = slot.callbacks;
    callbacks->onBounceUpdate(0, 0);
}

void MagnificationCoordinator::advanceWave() {
    if (!m_hasBounceActivity) return;
    const double time = now();
    const double previous = m_lastBounceFrameTime;
    m_lastBounceFrameTime = time;
    const double smoothing =
        previous > 0 ? 1 - std::exp(-waveSmoothing * std::min(largestFrameStep, time - previous)) : firstWaveSmoothing;
    const double theta0 = (time - m_bounceStartTime) * waveAngularSpeed;
    const double k = m_maxScale - 1;
    bool moving = false;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        IconSlot& slot = m_slots[i];
        // The share of full magnification reached: a scale of 1.25 with a maximum of 1.5 gives
        // 0.5. A maximum near 1 gives 0 rather than a division by almost nothing.
        const double fraction = k > 0.001 ? std::max(0.0, (slot.spring.currentScale - 1) / k) : 0;
        // Without a nearest slot the weight stays, and the wave fades with the icon's scale.
        if (m_nearestSlotIndex >= 0) {
            const double weight = waveWeight(std::abs(int(i) - m_nearestSlotIndex));
            slot.bounceScaleCurrent += (weight - slot.bounceScaleCurrent) * smoothing;
        }
        const double amplitude = waveAmplitudeShare * m_iconSize * fraction * slot.bounceScaleCurrent;
        if (amplitude > 0.05 || fraction * slot.bounceScaleCurrent > 0.001) {
            const double theta = slot.bouncePhase + theta0;
            // The offset runs from 0 to the amplitude, never below the resting place; the tilt is
            // 0 at both ends and greatest halfway. At full scale and weight, icons of 48 points
            // move by up to 16.8.
            slot.lastBounceOffset = amplitude * (0.5 + 0.5 * std::sin(theta));
            slot.lastBounceRotation = waveRotation * fraction * slot.bounceScaleCurrent * std::cos(theta);
            moving = true;
            if (slot.callbacks && slot.callbacks->onBounceUpdate) {
                const std::shared_ptr<const SlotCallbacks> callbacks = slot.callbacks;
                // A callback may replace the slots, after which neither the slot reference nor the
                // index can be relied on.
                const quint64 version = m_slotsVersion;
                callbacks->onBounceUpdate(slot.lastBounceOffset, slot.lastBounceRotation);
                if (version != m_slotsVersion) return; // the slots changed: the next frame goes on
            }
        } else {
            resetSlotBounce(int(i));
        }
    }
    if (moving) return;
    for (size_t i = 0; i < m_slots.size(); ++i)
        resetSlotBounce(int(i));
    m_hasBounceActivity = false;
}

void MagnificationCoordinator::advanceBounce() {
    if (m_bounceMotion == BounceMotion::breathe) {
        advanceBreathe();
        return;
    }
    if (!m_hasBounceActivity) return;
    const auto [time, height, rise, decay] = hopStep(hopRise, hopDecay);
    bool moving = false;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        IconSlot& slot = m_slots[i];
        if (!(slot.hopStartTime > 0)) continue;
        if (slot.hopSustained) {
            slot.hopEnvelope += (1 - slot.hopEnvelope) * rise;
        } else {
            slot.hopEnvelope *= decay;
            // With a height of 24 the hop ends once the envelope falls under about 0.021, some 1.2
            // s after a full one was released.
            if (slot.hopEnvelope * height < motionEnds) {
                slot.hopStartTime = 0;
                slot.hopEnvelope = 0;
                resetSlotBounce(int(i));
                continue;
            }
        }
        moving = true;
        // The absolute sine lands the icon every 0.42 s, with the top at 0.21 s.
        const double offset =
            std::abs(std::sin(std::numbers::pi * (time - slot.hopStartTime) / hopPeriod)) * slot.hopEnvelope * height;
        // Compared with the last delivered offset, so small changes add up until they are sent.
        if (std::abs(offset - slot.lastBounceOffset) > hopDeliveryStep) {
            slot.lastBounceOffset = offset;
            slot.lastBounceRotation = 0;
            if (slot.callbacks && slot.callbacks->onBounceUpdate) {
                const std::shared_ptr<const SlotCallbacks> callbacks = slot.callbacks;
                const quint64 version = m_slotsVersion;
                callbacks->onBounceUpdate(offset, 0);
                if (version != m_slotsVersion) {
                    m_hasBounceActivity = true; // the slots changed: the next frame goes on
                    return;
                }
            }
        }
    }
    m_hasBounceActivity = moving;
}

void MagnificationCoordinator::advanceBreathe() {
    const auto [time, height, rise, decay] = hopStep(breatheRise, breatheDecay);
    bool moving = false;
    for (IconSlot& slot : m_slots) {
        if (!(slot.hopStartTime > 0)) continue;
        if (slot.hopSustained) {
            slot.hopEnvelope += (1 - slot.hopEnvelope) * rise;
            moving = true;
        } else {
            slot.hopEnvelope *= decay;
            if (slot.hopEnvelope * height < motionEnds) {
                // No bounce reset as in the hop: the breath delivers no offset, only the envelope.
                slot.hopStartTime = 0;
                slot.hopEnvelope = 0;
            } else {
                moving = true;
            }
        }
    }
    // The targets are recalculated on the ending frame too, so the envelope's final 0 reaches the
    // scale.
    m_hasBounceActivity = moving;
    // The envelope becomes the breathing slot's scale.
    recalculateTargets();
}

} // namespace quayline
