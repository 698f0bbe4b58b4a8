#include "platform/sim/VirtualTime.h"

namespace platform::sim {

using namespace std::chrono_literals;

// As if the machine had been up for an hour, so that a zero "never" differs from "now".
VirtualTime::VirtualTime()
    : m_base(1h)
    , m_realStart(std::chrono::steady_clock::now())
    , m_wallAnchor(QDateTime::currentDateTimeUtc())
    , m_wallAnchorTime(m_base) {}

std::chrono::nanoseconds VirtualTime::nowLocked() const {
    if (!m_followsRealTime) return m_base;
    return m_base + (std::chrono::steady_clock::now() - m_realStart);
}

std::chrono::nanoseconds VirtualTime::now() const {
    std::lock_guard lock(m_mutex);
    return nowLocked();
}

QDateTime VirtualTime::wallNow() const {
    std::lock_guard lock(m_mutex);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(nowLocked() - m_wallAnchorTime);
    return m_wallAnchor.addMSecs(elapsed.count());
}

void VirtualTime::setWallNow(const QDateTime& wallTime) {
    std::lock_guard lock(m_mutex);
    m_wallAnchor = wallTime;
    m_wallAnchorTime = nowLocked();
}

bool VirtualTime::followsRealTime() const {
    std::lock_guard lock(m_mutex);
    return m_followsRealTime;
}

void VirtualTime::takeControl() {
    std::lock_guard lock(m_mutex);
    m_base = nowLocked();
    m_followsRealTime = false;
}

void VirtualTime::advanceTo(std::chrono::nanoseconds time) {
    std::lock_guard lock(m_mutex);
    m_base = std::max(nowLocked(), time);
    m_followsRealTime = false;
}

} // namespace platform::sim
