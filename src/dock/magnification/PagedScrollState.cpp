/*
 * Turns scroll events into a fractional position and snaps it to whole items. handleScroll() sends
 * wheel steps through stepWrapping() or stepClamped() and continuous input through the dead zone
 * to applyDelta(); these end in commitSnap(), which compares the rounded position with the last
 * snapped index. addDelta() moves the position without that last step, so its caller has to
 * commit.
 */
#include "dock/magnification/PagedScrollState.h"

#include "core/HapticFeedback.h"
#include "platform/Platform.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace quayline {

PagedScrollState::PagedScrollState(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform) {}

void PagedScrollState::setActive(bool active) {
    if (active == m_isActive) return;
    m_isActive = active;
    Q_EMIT isActiveChanged(active);
}

// Also resets the undamped position, even when the shown one stays the same, so a later addDelta()
// starts from here.
void PagedScrollState::setPosition(double position) {
    m_raw = position;
    if (position == m_position) return;
    m_position = position;
    Q_EMIT positionChanged(position);
}

void PagedScrollState::setLastSnappedIndex(int index) {
    if (index == m_lastSnappedIndex) return;
    m_lastSnappedIndex = index;
    Q_EMIT lastSnappedIndexChanged(index);
}

void PagedScrollState::setItemCount(int count) {
    if (count == m_itemCount) return;
    m_itemCount = count;
    Q_EMIT itemCountChanged(count);
}

void PagedScrollState::setWrapsAround(bool wraps) {
    if (wraps == m_wrapsAround) return;
    m_wrapsAround = wraps;
    Q_EMIT wrapsAroundChanged(wraps);
}

int PagedScrollState::currentIndex() const {
    if (m_itemCount < 1) return 0;
    // std::round takes halves away from zero. A non-finite position names the first item.
    const double rounded = std::isfinite(m_position) ? std::round(m_position) : 0.0;
    if (m_wrapsAround) {
        // fmod keeps the sign, so a negative result needs the count added: with 5 items, -1
        // becomes 4, and 5 becomes 0.
        const double wrapped = std::fmod(rounded, double(m_itemCount));
        return int(wrapped < 0 ? wrapped + m_itemCount : wrapped);
    }
    return int(std::clamp(rounded, 0.0, double(m_itemCount - 1)));
}

void PagedScrollState::activate(int index, int itemCount) {
    setItemCount(itemCount);
    setPosition(index);
    setLastSnappedIndex(index);
    // Count, position and index are set first, so listeners to the active signal find them ready.
    setActive(true);
    m_deadZoneAccumulator = 0;
    m_deadZoneCleared = false;
    m_snapTime.reset();
}

void PagedScrollState::deactivate() {
    setActive(false);
    setPosition(0);
    setLastSnappedIndex(0);
    setItemCount(0);
    m_deadZoneAccumulator = 0;
    m_deadZoneCleared = false;
    m_snapTime.reset();
}

bool PagedScrollState::handleScroll(bool isDiscreteStep, double delta, double itemExtent) {
    // Input during the cooldown is dropped, not saved up, so the tail of one swipe turns no
    // further page.
    if (m_snapTime && m_platform.clock().monotonicNow() - *m_snapTime < snapCooldown) return false;
    if (isDiscreteStep) {
        const int target = delta > 0 ? currentIndex() + 1 : currentIndex() - 1;
        return m_wrapsAround ? stepWrapping(target) : stepClamped(target);
    }
    // A zero or non-finite extent or delta would carry no distance, or NaN, into the position.
    if (!std::isfinite(delta) || !std::isfinite(itemExtent) || itemExtent == 0) return false;
    const double sensitivity = SettingsStore::read(SettingsKeys::volumeScrollSensitivity());
    double n = delta * (std::isfinite(sensitivity) ? sensitivity : 1.0) / itemExtent;
    if (!m_deadZoneCleared) {
        // At 100 points an item and a sensitivity of 1, a first 30 points gives 0.3 and is
        // absorbed; the next 30 makes 0.6, and only the 0.15 beyond the dead zone moves the
        // position.
        m_deadZoneAccumulator += n;
        if (std::abs(m_deadZoneAccumulator) < deadZone) return false;
        m_deadZoneCleared = true;
        n = m_deadZoneAccumulator > 0 ? m_deadZoneAccumulator - deadZone : m_deadZoneAccumulator + deadZone;
    }
    return applyDelta(std::clamp(n, -maxVelocity, maxVelocity));
}

bool PagedScrollState::applyDelta(double delta) {
    const double m = std::max(0, m_itemCount - 1);
    const double p = m_position + delta;
    if (m_wrapsAround) {
        // Positions stay within half an item of the ends: with 3 items, -0.6 becomes 2.4 and 2.6
        // becomes -0.4.
        if (p < -0.5)
            setPosition(p + m + 1);
        else if (p > m + 0.5)
            setPosition(p - m - 1);
        else
            setPosition(p);
    } else {
        // The overshoot grows ever more slowly and stays below m items.
        const double c = rubberBandConstant;
        // Each event damps the sum of the shown overshoot and the new delta: with 3 items, 0.35
        // past an end shows as about 0.18.
        if (p < 0) {
            const double x = -p;
            setPosition(m == 0 ? 0 : -(x * m * c) / (x * c + m));
        } else if (p > m) {
            const double x = p - m;
            setPosition(m == 0 ? m : m + (x * m * c) / (x * c + m));
        } else {
            setPosition(p);
        }
    }
    return commitSnap();
}

void PagedScrollState::addDelta(double delta) {
    if (!std::isfinite(delta)) return;
    if (m_wrapsAround && m_itemCount > 0) {
        // The half added before and taken off after puts the range at -0.5 up to the count minus
        // 0.5.
        double wrapped = std::fmod(m_position + delta + 0.5, double(m_itemCount));
        if (wrapped < 0) wrapped += m_itemCount;
        setPosition(wrapped - 0.5);
        return;
    }
    const double m = std::max(0, m_itemCount - 1);
    const double c = rubberBandConstant;
    // With 3 items, an undamped 3 shows as about 2.43, and going back by 1 gives exactly 2.
    const double raw = m_raw + delta;
    const auto damp = [&](double x) { return m > 0 ? x * m * c / (x * c + m) : 0; };
    const double shown = raw < 0 ? -damp(-raw) : (raw > m ? m + damp(raw - m) : raw);
    setPosition(shown);
    // setPosition() has just overwritten it with the damped value.
    m_raw = raw;
}

bool PagedScrollState::stepWrapping(int index) {
    const int i = index < 0 ? m_itemCount - 1 : (index < m_itemCount ? index : 0);
    setPosition(i);
    return commitSnap();
}

bool PagedScrollState::stepClamped(int index) {
    setPosition(m_itemCount > 0 ? std::clamp(index, 0, m_itemCount - 1) : 0);
    return commitSnap();
}

bool PagedScrollState::commitSnap() {
    const int i = currentIndex();
    if (i == m_lastSnappedIndex) return false;
    // Worked out before the old index is replaced below. With two wrapping items, each change
    // between them counts as a wrap.
    const bool wrapped = m_wrapsAround && ((m_lastSnappedIndex == 0 && i == m_itemCount - 1) ||
                                           (i == 0 && m_lastSnappedIndex == m_itemCount - 1));
    setLastSnappedIndex(i);
    setPosition(i);
    m_deadZoneAccumulator = 0;
    m_deadZoneCleared = false;
    m_snapTime = m_platform.clock().monotonicNow();
    if (wrapped)
        HapticFeedback::performLevelChange();
    else
        HapticFeedback::performAlignmentMedium();
    return true;
}

} // namespace quayline
