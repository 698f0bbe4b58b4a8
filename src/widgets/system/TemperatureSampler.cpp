#include "widgets/system/TemperatureSampler.h"

#include "platform/Clock.h"
#include "platform/SystemMonitors.h"

#include <utility>

namespace quayline {

TemperatureSampler::TemperatureSampler(SystemSamplerServices services)
    : m_services(std::move(services))
    , m_read([this] { m_fresh = m_services.monitors->readTemperature(); }, [this] { apply(); }) {}

TemperatureSampler::~TemperatureSampler() {
    SystemSamplerRegistry::abandonPass(std::move(m_done));
}

void TemperatureSampler::refresh(double interval, std::function<void()> done) {
    if (!m_gate.begin(false, interval, m_services.clock->monotonicNow())) {
        done();
        return;
    }
    SystemSamplerRegistry::holdDuringPass(shared_from_this());
    m_done = std::move(done);
    if (!m_read.post()) {
        m_fresh.reset();
        apply();
    }
}

void TemperatureSampler::apply() {
    const std::optional<SystemTemperatureReading>& reading = m_fresh;
    // The thermal state is the sensors' against their limits: without a reading, nothing says it is raised.
    const int thermal = reading ? reading->thermalState : 0;
    if (thermal != m_thermalState) {
        m_thermalState = thermal;
        Q_EMIT thermalStateChanged();
    }
    if (m_isUnavailable != !reading) {
        m_isUnavailable = !reading;
        Q_EMIT isUnavailableChanged();
    }
    if (reading) {
        const double cpu = reading->cpu;
        if (reading != m_reading) {
            // Swapped: the sensor lists' storage goes back and forth instead of being allocated again.
            m_reading.swap(m_fresh);
            Q_EMIT readingChanged();
        }
        m_history.record(cpu, m_services.clock->monotonicNow());
        Q_EMIT historyChanged();
    }
    m_gate.finish();
    SystemSamplerRegistry::endPass(this);
    std::exchange(m_done, nullptr)();
}

} // namespace quayline
