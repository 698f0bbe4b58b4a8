#include "dock/magnification/PagedScrollState.h"

#include <algorithm>
#include <cmath>

namespace quayline {

void PagedScrollState::setActive(bool active) {
    if (m_isActive == active) return;
    m_isActive = active;
    Q_EMIT isActiveChanged();
}

void PagedScrollState::setPosition(double position) {
    m_raw = position;
    if (m_position == position) return;
    m_position = position;
    Q_EMIT positionChanged();
}

int PagedScrollState::currentIndex() const {
    if (itemCount <= 0) return 0;
    const int rounded = int(std::lround(m_position));
    if (wrapsAround) return ((rounded % itemCount) + itemCount) % itemCount;
    return std::clamp(rounded, 0, itemCount - 1);
}

double PagedScrollState::displayedPosition(double raw) const {
    const double m = std::max(0, itemCount - 1);
    const auto damp = [&](double x) { return m > 0 ? x * m * rubberBandConstant / (x * rubberBandConstant + m) : 0; };
    if (raw < 0) return -damp(-raw);
    if (raw > m) return m + damp(raw - m);
    return raw;
}

void PagedScrollState::addDelta(double delta) {
    if (wrapsAround && itemCount > 0) {
        double wrapped = std::fmod(m_position + delta + 0.5, double(itemCount));
        if (wrapped < 0) wrapped += itemCount;
        setPosition(wrapped - 0.5);
        return;
    }
    const double raw = m_raw + delta;
    const double shown = displayedPosition(raw);
    if (m_position != shown) {
        m_position = shown;
        Q_EMIT positionChanged();
    }
    m_raw = raw;
}

} // namespace quayline
