#include "platform/x11/TimerScheduler.h"

#include "platform/x11/BootTimeTimer.h"

#include <QThread>
#include <QTimer>

namespace platform::x11 {

TimerScheduler::TimerScheduler() = default;

TimerScheduler::~TimerScheduler() = default; // the timers are children: pending work is dropped

Scheduler::Token TimerScheduler::scheduleAfter(std::chrono::nanoseconds delay, std::function<void()> work) {
    return schedule(delay, std::move(work), false);
}

Scheduler::Token TimerScheduler::scheduleAfterContinuous(std::chrono::nanoseconds delay, std::function<void()> work) {
    return schedule(delay, std::move(work), true);
}

Scheduler::Token TimerScheduler::schedule(std::chrono::nanoseconds delay, std::function<void()> work, bool continuous) {
    const Token token = m_nextToken++;
    {
        std::lock_guard lock(m_mutex);
        m_pending.emplace(token, Pending{std::move(work), nullptr});
    }
    if (QThread::currentThread() == thread())
        armTimer(token, delay, continuous);
    else
        QMetaObject::invokeMethod(
            this, [this, token, delay, continuous] { armTimer(token, delay, continuous); }, Qt::QueuedConnection);
    return token;
}

Scheduler::Token TimerScheduler::scheduleRepeating(std::chrono::nanoseconds period, std::function<void()> work) {
    const Token token = m_nextToken++;
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    // QTimer counts whole milliseconds: a 60 Hz period runs at 16 ms.
    timer->setInterval(std::max(std::chrono::floor<std::chrono::milliseconds>(period), std::chrono::milliseconds(1)));
    // The work lives in the timer's connection: a frame looks nothing up and takes no lock. Only the main thread
    // cancels repeating work, also from inside it; the stopped timer fires no more and goes after the run.
    connect(timer, &QTimer::timeout, this, std::move(work));
    {
        std::lock_guard lock(m_mutex);
        m_pending.emplace(token, Pending{{}, timer, true});
    }
    timer->start();
    return token;
}

void TimerScheduler::cancel(Token token) {
    QObject* timer = nullptr;
    bool repeating = false;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_pending.find(token);
        if (found == m_pending.end()) return;
        timer = found->second.timer;
        repeating = found->second.repeating;
        m_pending.erase(found);
    }
    // A timer not made yet never will be: armTimer finds no entry.
    if (!timer) return;
    if (repeating) {
        // Possibly from inside its own run, on the main thread.
        static_cast<QTimer*>(timer)->stop();
        timer->deleteLater();
        return;
    }
    if (QThread::currentThread() == thread())
        delete timer;
    else
        timer->deleteLater();
}

void TimerScheduler::armTimer(Token token, std::chrono::nanoseconds delay, bool continuous) {
    std::lock_guard lock(m_mutex);
    const auto found = m_pending.find(token);
    if (found == m_pending.end()) return; // cancelled before it was posted here
    if (continuous) {
        auto* bootTimer = new BootTimeTimer(this);
        if (bootTimer->isValid()) {
            connect(bootTimer, &BootTimeTimer::timeout, this, [this, token] { fire(token); });
            found->second.timer = bootTimer;
            bootTimer->start(delay);
            return;
        }
        // No timerfd: a plain timer still runs the work, only late after a sleep.
        delete bootTimer;
    }
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    const auto interval = std::max(std::chrono::ceil<std::chrono::milliseconds>(delay), std::chrono::milliseconds(0));
    // As QTimer::singleShot does: precise for short delays, coarse (fewer wake-ups) for long ones.
    timer->setTimerType(interval < std::chrono::seconds(2) ? Qt::PreciseTimer : Qt::CoarseTimer);
    connect(timer, &QTimer::timeout, this, [this, token] { fire(token); });
    found->second.timer = timer;
    timer->start(interval);
}

void TimerScheduler::fire(Token token) {
    Pending pending;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_pending.find(token);
        if (found == m_pending.end()) return; // cancelled from another thread; its deleteLater is on the way
        pending = std::move(found->second);
        m_pending.erase(found);
    }
    pending.timer->deleteLater();
    pending.work();
}

} // namespace platform::x11
