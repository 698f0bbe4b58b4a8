#pragma once

#include "widgets/system/SystemSampling.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <functional>
#include <memory>

namespace quayline {

using SystemTemperatureReading = platform::SystemTemperatureReading;
using SystemTemperatureSensor = platform::SystemTemperatureSensor;

// The processor's temperature, the machine's thermal state and a history of processor temperatures (°C), shared by
// every temperature view. `isUnavailable` tells whether the last pass found no sensor; the last good reading stays.
class TemperatureSampler : public SystemSampler, public std::enable_shared_from_this<TemperatureSampler> {
    Q_OBJECT
    // Observed through the change signals, each only on a change; historyChanged on every point.

public:
    explicit TemperatureSampler(SystemSamplerServices services);
    ~TemperatureSampler() override;

    const std::optional<SystemTemperatureReading>& reading() const { return m_reading; }
    const std::vector<double>& history() const { return m_history.values; }
    // 0 nominal, 1 fair, 2 serious, 3 critical.
    int thermalState() const { return m_thermalState; }
    bool isUnavailable() const { return m_isUnavailable; }

    void refresh(double interval, std::function<void()> done);

Q_SIGNALS:
    void readingChanged();
    void historyChanged();
    void thermalStateChanged();
    void isUnavailableChanged();

private:
    void apply();

    SystemSamplerServices m_services;
    std::optional<SystemTemperatureReading> m_fresh; // filled on the reading thread
    std::function<void()> m_done;
    SystemSamplerRead m_read;
    std::optional<SystemTemperatureReading> m_reading;
    SystemHistory m_history;
    int m_thermalState = 0;
    bool m_isUnavailable = false;
    SystemSampleGate m_gate;
};

} // namespace quayline
