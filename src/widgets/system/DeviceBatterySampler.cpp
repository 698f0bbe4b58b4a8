/*
 * Reads accessory batteries from two services in turn and publishes the merged list through change
 * signals. A gate decides whether a refresh starts a pass; the power devices are read first, then
 * the Bluetooth devices unless the last result can be reused. The completed paths end in one
 * publish step, which stores the list, closes the gate, ends the registry's hold and calls the
 * caller back.
 */
#include "widgets/system/DeviceBatterySampler.h"

#include "platform/AccessoryBatteries.h"
#include "platform/Clock.h"

#include <QPointer>

namespace quayline {

DeviceBatterySampler::DeviceBatterySampler(SystemSamplerServices services)
    : m_services(std::move(services)) {}

DeviceBatterySampler::~DeviceBatterySampler() = default;

void DeviceBatterySampler::refresh(bool force, double interval, std::function<void()> done) {
    // A refused refresh reads nothing and reports done at once.
    if (!m_gate.begin(force, interval, m_services.clock->monotonicNow())) {
        done();
        return;
    }
    // Paired with endPass in publish. shared_from_this requires that a shared pointer already owns
    // the sampler.
    SystemSamplerRegistry::holdDuringPass(shared_from_this());
    const std::shared_ptr<platform::AccessoryBatteries> accessories = m_services.accessories;
    if (!accessories) {
        // Without a service the pass still completes: the gate is closed and the sampler counts as
        // loaded.
        publish({}, {}, std::move(done));
        return;
    }
    QPointer<DeviceBatterySampler> self(this);
    accessories->readPowerDevices([self, accessories, force, done = std::move(done)](
                                      std::vector<platform::AccessoryBatteryReport> reports) mutable {
        if (!self) return;
        std::vector<DeviceBattery> power = DeviceBatteryReader::powerDevices(reports);
        std::set<QString> ids;
        for (const DeviceBattery& device : power) ids.insert(device.id);
        const std::chrono::nanoseconds now = self->m_services.clock->monotonicNow();
        // The earlier Bluetooth list is kept only if the read is not forced, the last one is
        // recent enough and the set of power ids is unchanged, so a power accessory coming or
        // going triggers a new read.
        const bool reuse = self->m_lastBluetoothRead && !force && now - *self->m_lastBluetoothRead <= bluetoothReuse &&
                           ids == self->m_lastPowerIDs;
        if (reuse) {
            self->publish(power, std::move(ids), std::move(done));
            return;
        }
        // Stamped before the question: a service that fails is not asked again before the reuse window ends.
        self->m_lastBluetoothRead = now;
        accessories->readBluetoothDevices([self, power = std::move(power), ids = std::move(ids),
                                           done = std::move(done)](
                                              std::vector<platform::AccessoryBatteryReport> bluetooth) mutable {
            if (!self) return;
            self->m_bluetooth = DeviceBatteryReader::bluetoothDevices(bluetooth);
            self->publish(power, std::move(ids), std::move(done));
        });
    });
}

void DeviceBatterySampler::publish(const std::vector<DeviceBattery>& power, std::set<QString> ids,
                                   std::function<void()> done) {
    m_lastPowerIDs = std::move(ids);
    std::vector<DeviceBattery> merged = DeviceBatteryReader::merge(power, m_bluetooth);
    // Listeners are told only about a real difference, in order as well as in content.
    if (merged != m_devices) {
        m_devices = std::move(merged);
        Q_EMIT devicesChanged();
    }
    m_gate.finish();
    // Comes after the list is stored, so a listener that learns of the first load already finds
    // the devices in place. The flag is set before the signal for the same reason.
    if (!m_hasLoaded) {
        m_hasLoaded = true;
        Q_EMIT hasLoadedChanged();
    }
    SystemSamplerRegistry::endPass(this);
    // Runs last, when the gate is closed and the hold has ended; done is a by-value parameter and
    // does not depend on the sampler's members.
    done();
}

} // namespace quayline
