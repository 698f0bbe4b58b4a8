/*
 * Holds pending work in a map ordered by due time and then token, with m_dueTimes leading from a
 * token back to its key; the two change together under m_mutex. Work is run by runUntil(), which
 * takes out one item at a time and calls it unlocked, so that it may schedule or cancel. What
 * starts a run is either the single-shot timer, armed for the earliest item while time follows the
 * real clock, or a direct call such as advance().
 */
#include "platform/sim/VirtualScheduler.h"

#include <QThread>

namespace platform::sim {

VirtualScheduler::VirtualScheduler(std::shared_ptr<VirtualTime> time)
    : m_time(std::move(time)) {
    m_realTimeTimer.setSingleShot(true);
    m_realTimeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_realTimeTimer, &QTimer::timeout, this, [this] {
        if (!m_time->followsRealTime()) return;
        runDue();
        rearmRealTimeTimer();
    });
}

VirtualScheduler::~VirtualScheduler() = default;

Scheduler::Token VirtualScheduler::scheduleAfter(std::chrono::nanoseconds delay, std::function<void()> work) {
    return schedule(delay, std::move(work), false);
}

Scheduler::Token VirtualScheduler::scheduleAfterContinuous(std::chrono::nanoseconds delay,
                                                           std::function<void()> work) {
    return schedule(delay, std::move(work), true);
}

Scheduler::Token VirtualScheduler::schedule(std::chrono::nanoseconds delay, std::function<void()> work,
                                            bool continuous) {
    Token token;
    {
        std::lock_guard lock(m_mutex);
        token = m_nextToken++;
        const auto due = m_time->now() + std::max(delay, std::chrono::nanoseconds::zero());
        m_work.emplace(Key{due, token}, std::move(work));
        m_dueTimes.emplace(token, due);
        if (continuous) m_continuous.insert(token);
    }
    if (m_time->followsRealTime()) {
        // A QTimer can be started only from its own thread, so other threads queue the re-arming
        // there.
        if (QThread::currentThread() == thread())
            rearmRealTimeTimer();
        else
            QMetaObject::invokeMethod(
                this, [this] { rearmRealTimeTimer(); }, Qt::QueuedConnection);
    }
    return token;
}

Scheduler::Token VirtualScheduler::scheduleRepeating(std::chrono::nanoseconds period, std::function<void()> work) {
    // With a period of zero the next run would be due at the same moment, and runUntil() would
    // never get past it while time stands still.
    period = std::max(period, std::chrono::nanoseconds(1));
    Token token;
    {
        std::lock_guard lock(m_mutex);
        token = m_nextToken++;
        const auto due = m_time->now() + period;
        m_work.emplace(Key{due, token}, std::function<void()>());
        m_dueTimes.emplace(token, due);
        m_repeating.emplace(token, std::make_pair(period, std::make_shared<std::function<void()>>(std::move(work))));
    }
    if (m_time->followsRealTime()) rearmRealTimeTimer();
    return token;
}

void VirtualScheduler::cancel(Token token) {
    std::lock_guard lock(m_mutex);
    m_repeating.erase(token);
    m_continuous.erase(token);
    // A repeating item already has its next entry here while it runs, so cancelling from inside
    // finds that one. One-shot work that has started has nothing left to remove.
    const auto found = m_dueTimes.find(token);
    if (found == m_dueTimes.end()) return;
    m_work.erase(Key{found->second, token});
    m_dueTimes.erase(found);
}

void VirtualScheduler::takeControl() {
    m_time->takeControl();
    m_realTimeTimer.stop();
}

int VirtualScheduler::advance(std::chrono::nanoseconds duration) {
    takeControl();
    return advanceTo(m_time->now() + std::max(duration, std::chrono::nanoseconds::zero()));
}

int VirtualScheduler::advanceTo(std::chrono::nanoseconds time) {
    takeControl();
    // Time steps from item to item in runUntil(), and the call after it covers the rest. Going
    // from 3600 s to 3610 s with items due at 3605 s and 3608 s, each runs at its own time, then
    // time moves to 3610 s.
    const int ran = runUntil(time, true);
    m_time->advanceTo(time);
    return ran;
}

int VirtualScheduler::runDue() {
    return runUntil(m_time->now(), false);
}

int VirtualScheduler::sleep(std::chrono::nanoseconds duration) {
    if (duration > std::chrono::nanoseconds::zero()) {
        std::lock_guard lock(m_mutex);
        m_time->sleep(duration);
        // Monotonic time stood still: continuous work comes `duration` closer; work that fell due in the sleep is
        // overdue and keeps its order.
        for (const Token token : m_continuous) {
            // Being a reference, this updates m_dueTimes along with the key, and the node must be
            // extracted under the old due time first. At 3600 s, an item due at 3610 s becomes due
            // at 3550 s after a 60 s sleep, so runDue() below runs it.
            auto& due = m_dueTimes.at(token);
            auto node = m_work.extract(Key{due, token});
            due -= duration;
            node.key() = Key{due, token};
            m_work.insert(std::move(node));
        }
    }
    const int ran = runDue();
    if (m_time->followsRealTime()) rearmRealTimeTimer();
    return ran;
}

std::optional<std::chrono::nanoseconds> VirtualScheduler::nextDueTime() const {
    std::lock_guard lock(m_mutex);
    if (m_work.empty()) return std::nullopt;
    return m_work.begin()->first.first;
}

int VirtualScheduler::runUntil(std::chrono::nanoseconds limit, bool moveTime) {
    int ran = 0;
    for (;;) {
        std::function<void()> work;
        std::shared_ptr<std::function<void()>> keepRepeating;
        {
            std::lock_guard lock(m_mutex);
            if (m_work.empty() || m_work.begin()->first.first > limit) break;
            const auto item = m_work.begin();
            const auto due = item->first.first;
            const Token token = item->first.second;
            work = std::move(item->second);
            m_dueTimes.erase(token);
            m_continuous.erase(token);
            m_work.erase(item);
            // Overdue work runs at the current time; time never goes back.
            if (moveTime) m_time->advanceTo(due);
            if (const auto repeating = m_repeating.find(token); repeating != m_repeating.end()) {
                // The next run is due one period after this one; runs that fell behind are not made up, and
                // cancelling from inside the work removes the next one again.
                const auto next = std::max(due, m_time->now()) + repeating->second.first;
                // Work with a 10 ms period that was due at 100 ms but runs at 135 ms is next due
                // at 145 ms, not 110 ms.
                m_work.emplace(Key{next, token}, std::function<void()>());
                m_dueTimes.emplace(token, next);
                // Sharing ownership keeps the function alive through the call, even if it cancels
                // itself and its m_repeating entry goes.
                keepRepeating = repeating->second.second;
            }
        }
        if (keepRepeating)
            (*keepRepeating)();
        else
            work();
        ++ran;
    }
    return ran;
}

void VirtualScheduler::rearmRealTimeTimer() {
    if (!m_time->followsRealTime()) {
        m_realTimeTimer.stop();
        return;
    }
    const auto next = nextDueTime();
    if (!next) {
        m_realTimeTimer.stop();
        return;
    }
    // Rounded up because the timer counts whole milliseconds: a wait of 1.2 ms becomes 2 ms, as
    // firing after 1 ms would find nothing due. Overdue work gives a negative wait, which becomes
    // zero.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - m_time->now());
    m_realTimeTimer.start(std::max(wait, std::chrono::milliseconds::zero()));
}

} // namespace platform::sim
