#pragma once

#include "platform/SystemPower.h"

#include <vector>

namespace platform::sim {

class SimSessionMonitor;

// Scripted power: a lock locks the simulated session unless the test made locking fail, and restart or power
// off are recorded when allowed. Answers come on the next turn of the event loop, as the real ones do.
class SimSystemPower : public SystemPower {
    Q_OBJECT
public:
    explicit SimSystemPower(SimSessionMonitor* session = nullptr)
        : m_session(session) {}

    void lockScreen() override;
    void request(Action action) override;

    void setLockingWorks(bool works) { m_lockingWorks = works; }
    void setAllowed(Action action, bool allowed);

    int lockRequests() const { return m_lockRequests; }
    // The requests sent to the system, in order.
    const std::vector<Action>& sentRequests() const { return m_sent; }

private:
    SimSessionMonitor* m_session;
    bool m_lockingWorks = true;
    bool m_restartAllowed = true;
    bool m_powerOffAllowed = true;
    int m_lockRequests = 0;
    std::vector<Action> m_sent;
};

} // namespace platform::sim
