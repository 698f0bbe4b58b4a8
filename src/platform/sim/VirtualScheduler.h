#pragma once

#include "platform/Scheduler.h"
#include "platform/sim/VirtualTime.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

namespace platform::sim {

// Delayed work on virtual time. While the timeline follows real time (a running `sim` process),
// a timer on the main thread runs work as it falls due; once a test has taken control, work runs
// only inside advance(), advanceTo() and runDue(), which belong on the main thread.
class VirtualScheduler : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit VirtualScheduler(std::shared_ptr<VirtualTime> time);
    ~VirtualScheduler() override;

    Token scheduleAfter(std::chrono::nanoseconds delay, std::function<void()> work) override;
    Token scheduleAfterContinuous(std::chrono::nanoseconds delay, std::function<void()> work) override;
    Token scheduleRepeating(std::chrono::nanoseconds period, std::function<void()> work) override;
    void cancel(Token token) override;

    VirtualTime& time() const { return *m_time; }
    // Stops following real time: from now on only the test moves time. Main thread.
    void takeControl();

    // Moves time forward, running the work that falls due in time order (ties in the order it was
    // scheduled), including work scheduled by that work. Returns how many items ran.
    int advance(std::chrono::nanoseconds duration);
    int advanceTo(std::chrono::nanoseconds time);
    // Runs the work due now without moving time.
    int runDue();
    // The machine sleeps for `duration` and wakes: wall and continuous time move on, monotonic time stands still, so
    // work on monotonic delays waits as long as it had left, and continuous work that fell due in the sleep runs
    // now (in due order). Returns how many items ran. Main thread.
    int sleep(std::chrono::nanoseconds duration);
    std::optional<std::chrono::nanoseconds> nextDueTime() const;

private:
    using Key = std::pair<std::chrono::nanoseconds, Token>; // due time, then scheduling order

    Token schedule(std::chrono::nanoseconds delay, std::function<void()> work, bool continuous);
    int runUntil(std::chrono::nanoseconds limit, bool moveTime);
    void rearmRealTimeTimer();

    std::shared_ptr<VirtualTime> m_time;
    mutable std::mutex m_mutex;
    Token m_nextToken = 1;
    std::map<Key, std::function<void()>> m_work;
    std::unordered_map<Token, std::chrono::nanoseconds> m_dueTimes;
    std::set<Token> m_continuous; // pending work on continuous delays; their due times are on monotonic time
    // Repeating work: its period and the work itself, which its entries in m_work only stand for.
    std::unordered_map<Token, std::pair<std::chrono::nanoseconds, std::shared_ptr<std::function<void()>>>> m_repeating;
    QTimer m_realTimeTimer;
};

} // namespace platform::sim
