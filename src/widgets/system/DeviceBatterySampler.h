#pragma once

#include "widgets/system/DeviceBatteryReader.h"
#include "widgets/system/SystemSampling.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <functional>
#include <memory>
#include <set>

namespace quayline {

// The batteries of the connected accessories, shared by every device batteries view. The power service is asked on
// every pass; the Bluetooth service only on the first, a forced one, once 300 s have passed since it was last asked,
// or when the power service's accessories changed. Its last answer is merged in between.
class DeviceBatterySampler : public SystemSampler, public std::enable_shared_from_this<DeviceBatterySampler> {
    Q_OBJECT
    // Each change signal only on a change.

public:
    explicit DeviceBatterySampler(SystemSamplerServices services);
    ~DeviceBatterySampler() override;

    const std::vector<DeviceBattery>& devices() const { return m_devices; }
    bool hasLoaded() const { return m_hasLoaded; }

    // `force` skips the gate's spacing (not a pass in flight) and asks the Bluetooth service again.
    void refresh(bool force, double interval, std::function<void()> done);

    static constexpr std::chrono::seconds bluetoothReuse{300};

Q_SIGNALS:
    void devicesChanged();
    void hasLoadedChanged();

private:
    void publish(const std::vector<DeviceBattery>& power, std::set<QString> ids, std::function<void()> done);

    SystemSamplerServices m_services;
    std::vector<DeviceBattery> m_devices;
    bool m_hasLoaded = false;
    std::vector<DeviceBattery> m_bluetooth;
    std::optional<std::chrono::nanoseconds> m_lastBluetoothRead;
    std::set<QString> m_lastPowerIDs;
    SystemSampleGate m_gate;
};

} // namespace quayline
