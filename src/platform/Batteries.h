#pragma once

#include <QObject>

#include <optional>

namespace platform {

// What the system reports of the first power source: each field only when the system gave it, so a reader can
// keep what it had. Times are whole minutes; a negative one means the system is still working it out.
struct PowerSourceDescription {
    std::optional<int> currentCapacity; // percent, 0 to 100
    std::optional<bool> isCharging;
    std::optional<int> timeToEmpty;
    std::optional<int> timeToFullCharge;
    bool operator==(const PowerSourceDescription&) const = default;
};

// The computer's batteries as one power source. Reading never blocks: the backend keeps the last description it
// was told and reports each change. Main thread.
class Batteries : public QObject {
    Q_OBJECT
public:
    ~Batteries() override = default;

    // Starts following the system's power sources; later calls do nothing. Nothing is asked before the first.
    virtual void startWatching() = 0;
    // None without a battery, before the first answer, or when the system has no power-source service.
    virtual std::optional<PowerSourceDescription> firstPowerSource() const = 0;

Q_SIGNALS:
    // The first power source changed (or came or went).
    void powerSourcesChanged();

protected:
    Batteries() = default;
};

} // namespace platform
