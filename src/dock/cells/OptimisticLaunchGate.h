#pragma once

#include "platform/Scheduler.h"

#include <QObject>

#include <chrono>
#include <optional>

namespace quayline {

// Shows an app cell as launching from the click that launches it until the system reports the launch,
// the cell ends it, or 10 seconds pass. The time-out runs on the platform's scheduler, so it follows the
// simulated clock in tests. Main thread.
class OptimisticLaunchGate : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLaunching READ isLaunching WRITE setIsLaunching NOTIFY isLaunchingChanged)
public:
    static constexpr std::chrono::seconds timeout{10};

    explicit OptimisticLaunchGate(platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~OptimisticLaunchGate() override;

    bool isLaunching() const { return m_isLaunching; }
    void setIsLaunching(bool launching);
    bool hasPendingTimeout() const { return m_timeout.has_value(); }

    // Shows launching and (re)arms the time-out.
    void begin();
    // Cancels the time-out and clears launching.
    void end();

Q_SIGNALS:
    void isLaunchingChanged();

private:
    void cancelTimeout();

    platform::Scheduler& m_scheduler;
    bool m_isLaunching = false;
    std::optional<platform::Scheduler::Token> m_timeout;
};

} // namespace quayline
