/*
 * Derives monotonic, continuous and wall time from one timeline. While real time is followed, that
 * is m_base plus what the steady clock has counted since construction; once control is taken, it
 * is m_base alone. Sleeps are kept as a separate sum that only continuous and wall time add. A
 * thread that runs ahead keeps its lead in a thread-local, tied to one timeline by its serial.
 */
#include "platform/sim/VirtualTime.h"

#include <atomic>

namespace platform::sim {

using namespace std::chrono_literals;

namespace {

// Serials start at 1, so the zero in a fresh ThreadLead matches no timeline.
std::atomic<std::uint64_t> nextSerial{1};

// A thread's lead lives and dies with the thread, so that a new thread never inherits one.
struct ThreadLead {
    std::uint64_t timeline = 0; // the serial of the timeline it is ahead of
    std::chrono::nanoseconds until{0};
};
thread_local ThreadLead threadLead;

} // namespace

// As if the machine had been up for an hour, so that a zero "never" differs from "now".
VirtualTime::VirtualTime()
    : m_base(1h)
    , m_realStart(std::chrono::steady_clock::now())
    , m_wallAnchor(QDateTime::currentDateTimeUtc())
    , m_wallAnchorTime(m_base)
    , m_serial(nextSerial++)
    , m_owner(std::this_thread::get_id()) {}

std::chrono::nanoseconds VirtualTime::nowLocked() const {
    if (!m_followsRealTime) return m_base;
    return m_base + (std::chrono::steady_clock::now() - m_realStart);
}

std::chrono::nanoseconds VirtualTime::callerNowLocked() const {
    const auto timeline = nowLocked();
    if (threadLead.timeline == m_serial && threadLead.until > timeline) return threadLead.until;
    return timeline;
}

std::chrono::nanoseconds VirtualTime::now() const {
    std::lock_guard lock(m_mutex);
    return callerNowLocked();
}

std::chrono::nanoseconds VirtualTime::continuousNow() const {
    std::lock_guard lock(m_mutex);
    return callerNowLocked() + m_slept;
}

QDateTime VirtualTime::wallNow() const {
    std::lock_guard lock(m_mutex);
    // With the anchor 12:00 set at 3600 s, a reading at 3630 s after 60 s of sleep gives 90 s, so
    // the wall time is 12:01:30.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        callerNowLocked() - m_wallAnchorTime + (m_slept - m_wallAnchorSlept));
    return m_wallAnchor.addMSecs(elapsed.count());
}

void VirtualTime::setWallNow(const QDateTime& wallTime) {
    std::function<void()> handler;
    {
        std::lock_guard lock(m_mutex);
        m_wallAnchor = wallTime;
        m_wallAnchorTime = nowLocked();
        m_wallAnchorSlept = m_slept;
        handler = m_wallSetHandler;
    }
    // Outside the lock: the handler reads the clock.
    if (handler) handler();
}

void VirtualTime::setWallSetHandler(std::function<void()> handler) {
    std::lock_guard lock(m_mutex);
    m_wallSetHandler = std::move(handler);
}

void VirtualTime::sleep(std::chrono::nanoseconds duration) {
    if (duration <= 0ns) return;
    std::lock_guard lock(m_mutex);
    m_slept += duration;
}

bool VirtualTime::followsRealTime() const {
    std::lock_guard lock(m_mutex);
    return m_followsRealTime;
}

void VirtualTime::takeControl() {
    std::lock_guard lock(m_mutex);
    // Must be read before the flag is cleared, or the real time counted so far would be lost.
    m_base = nowLocked();
    m_followsRealTime = false;
}

void VirtualTime::advanceTo(std::chrono::nanoseconds time) {
    std::lock_guard lock(m_mutex);
    m_base = std::max(nowLocked(), time);
    m_followsRealTime = false;
}

void VirtualTime::holdUp(std::chrono::nanoseconds duration) {
    if (duration <= 0ns) return;
    std::unique_lock lock(m_mutex);
    if (m_followsRealTime) {
        // Unlocked first so that other threads can read the clock during the real sleep.
        lock.unlock();
        std::this_thread::sleep_for(duration);
        return;
    }
    if (std::this_thread::get_id() == m_owner) {
        m_base = nowLocked() + duration;
        return;
    }
    // Delays add up: with the timeline at 3600 s, holds of 2 s and 3 s make this thread read 3605
    // s until the timeline passes that.
    threadLead = {m_serial, callerNowLocked() + duration};
}

} // namespace platform::sim
