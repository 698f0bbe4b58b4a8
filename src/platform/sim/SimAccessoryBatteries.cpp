/*
 * Answers each read through the event loop, so done never runs inside the call that asked.
 */
#include "platform/sim/SimAccessoryBatteries.h"

namespace platform::sim {

void SimAccessoryBatteries::readPowerDevices(Done done) {
    ++m_powerReads;
    // The reports are copied now; a later setPowerDevices does not change this answer.
    QMetaObject::invokeMethod(this, [reports = m_power, done = std::move(done)] { done(reports); }, Qt::QueuedConnection);
}

void SimAccessoryBatteries::readBluetoothDevices(Done done) {
    ++m_bluetoothReads;
    QMetaObject::invokeMethod(this, [reports = m_bluetooth, done = std::move(done)] { done(reports); },
                              Qt::QueuedConnection);
}

} // namespace platform::sim
