/*
 * Drives all clients of one display from a single repeating timer. tick calls the clients, then
 * applies the removals and additions made meanwhile, then runs the after-frame work. The timer
 * starts with the first client or piece of work and stops once both lists are empty.
 */
#include "platform/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {

FrameClock::FrameClock(Scheduler& scheduler, double framesPerSecond)
    : m_scheduler(scheduler)
    , m_rate(usableRate(framesPerSecond)) {}

FrameClock::~FrameClock() {
    stopTimer();
}

double FrameClock::usableRate(double framesPerSecond) {
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0) return defaultRate;
    return std::max(minimumRate, framesPerSecond);
}

std::chrono::nanoseconds FrameClock::period() const {
    // Rounded to whole nanoseconds: 60 frames a second give 16666667.
    return std::chrono::nanoseconds(std::llround(1e9 / m_rate));
}

void FrameClock::setFramesPerSecond(double framesPerSecond) {
    const double rate = usableRate(framesPerSecond);
    // Compared after usableRate, so going from 10 to 20 changes nothing: both become 30.
    if (rate == m_rate) return;
    m_rate = rate;
    if (isRunning()) {
        stopTimer();
        startTimer();
    }
}

FrameClock::Client FrameClock::addClient(std::function<void()> frame) {
    // Ids count up from 1 and are not reused, so removing a client twice does nothing.
    const Client id = m_nextClient++;
    (m_inFrame ? m_added : m_clients).push_back(Entry{id, std::move(frame), false});
    if (!isRunning()) startTimer();
    return id;
}

void FrameClock::removeClient(Client client) {
    const auto mark = [&](std::vector<Entry>& entries) {
        for (Entry& entry : entries)
            if (entry.id == client && !entry.removed) {
                entry.removed = true;
                return true;
            }
        return false;
    };
    if (!mark(m_clients) && !mark(m_added)) return;
    // Erasing now would shift the entries tick is walking and could destroy the function that is
    // running, so the entry is only flagged.
    if (m_inFrame) {
        m_removedInFrame = true;
        return;
    }
    std::erase_if(m_clients, [](const Entry& entry) { return entry.removed; });
    if (m_clients.empty() && m_afterFrame.empty()) stopTimer();
}

void FrameClock::afterFrame(std::function<void()> work) {
    m_afterFrame.push_back(std::move(work));
    if (!isRunning()) startTimer();
}

int FrameClock::clientCount() const {
    int count = 0;
    for (const auto* entries : {&m_clients, &m_added})
        for (const Entry& entry : *entries)
            count += entry.removed ? 0 : 1;
    return count;
}

void FrameClock::tick() {
    m_inFrame = true;
    // By index: a client may add or remove clients, which only touches m_added and the flags.
    for (size_t i = 0; i < m_clients.size(); ++i)
        if (!m_clients[i].removed) m_clients[i].frame();
    m_inFrame = false;
    if (m_removedInFrame) {
        m_removedInFrame = false;
        std::erase_if(m_clients, [](const Entry& entry) { return entry.removed; });
        std::erase_if(m_added, [](const Entry& entry) { return entry.removed; });
    }
    // Moved over after the erasing above, so a client added and removed within one frame is never
    // called.
    if (!m_added.empty()) {
        std::move(m_added.begin(), m_added.end(), std::back_inserter(m_clients));
        m_added.clear();
    }
    // Outside m_inFrame: what this work asks for waits for the next frame. The two lists trade places, so
    // neither gives its memory back between frames.
    m_runningAfterFrame.swap(m_afterFrame);
    for (const std::function<void()>& step : m_runningAfterFrame)
        step();
    m_runningAfterFrame.clear();
    // Checked last because the work just run may have added clients or asked for more work, which
    // needs the timer to go on.
    if (m_clients.empty() && m_afterFrame.empty()) stopTimer();
}

void FrameClock::startTimer() {
    m_token = m_scheduler.scheduleRepeating(period(), [this] { tick(); });
}

void FrameClock::stopTimer() {
    // Token 0 means no timer, which makes a second stop harmless.
    if (m_token == 0) return;
    m_scheduler.cancel(m_token);
    m_token = 0;
}

} // namespace platform
