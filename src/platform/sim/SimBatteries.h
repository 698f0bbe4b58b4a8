#pragma once

#include "platform/Batteries.h"

namespace platform::sim {

// A scripted power source: none until the test sets one; each change is reported on the next turn of the event
// loop, as the system's notices come.
class SimBatteries : public Batteries {
    Q_OBJECT
public:
    void startWatching() override { m_isWatching = true; }
    std::optional<PowerSourceDescription> firstPowerSource() const override { return m_source; }

    void setPowerSource(std::optional<PowerSourceDescription> source);
    bool isWatching() const { return m_isWatching; }

private:
    std::optional<PowerSourceDescription> m_source;
    bool m_isWatching = false;
};

} // namespace platform::sim
