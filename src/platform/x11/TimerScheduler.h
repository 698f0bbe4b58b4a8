#pragma once

#include "platform/Scheduler.h"

#include <QObject>

#include <atomic>
#include <mutex>
#include <unordered_map>

class QTimer;

namespace platform::x11 {

// Delayed work as single-shot QTimers on the main thread (timers on CLOCK_BOOTTIME for continuous delays); the
// scheduler lives there too.
class TimerScheduler : public QObject, public Scheduler {
    Q_OBJECT
public:
    TimerScheduler();
    ~TimerScheduler() override;

    Token scheduleAfter(std::chrono::nanoseconds delay, std::function<void()> work) override;
    Token scheduleAfterContinuous(std::chrono::nanoseconds delay, std::function<void()> work) override;
    Token scheduleRepeating(std::chrono::nanoseconds period, std::function<void()> work) override;
    void cancel(Token token) override;

private:
    struct Pending {
        std::function<void()> work; // single-shot work; repeating work is held by its timer's connection
        QObject* timer = nullptr;   // made on the main thread; whoever removes the entry disposes of it
        bool repeating = false;
    };

    Token schedule(std::chrono::nanoseconds delay, std::function<void()> work, bool continuous);
    void armTimer(Token token, std::chrono::nanoseconds delay, bool continuous);
    void fire(Token token);

    std::atomic<Token> m_nextToken{1};
    std::mutex m_mutex;
    std::unordered_map<Token, Pending> m_pending;
};

} // namespace platform::x11
