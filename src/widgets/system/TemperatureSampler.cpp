#include "widgets/system/TemperatureSampler.h"

#include "platform/Clock.h"
#include "platform/SystemMonitors.h"

#include <QPointer>

namespace quayline {

TemperatureSampler::TemperatureSampler(SystemSamplerServices services)
    : m_services(std::move(services)) {}

TemperatureSampler::~TemperatureSampler() = default;

void TemperatureSampler::refresh(double interval, std::function<void()> done) {
    if (!m_gate.begin(false, interval, m_services.clock->monotonicNow())) {
        done();
        return;
    }
    SystemSamplerRegistry::holdDuringPass(shared_from_this());
    QPointer<TemperatureSampler> self(this);
    SystemSamplerRegistry::read([monitors = m_services.monitors, self, done = std::move(done)]() mutable {
        std::optional<SystemTemperatureReading> reading = monitors->readTemperature();
        QMetaObject::invokeMethod(
            self.data(),
            [self, reading = std::move(reading), done = std::move(done)]() mutable { self->apply(reading, std::move(done)); },
            Qt::QueuedConnection);
    });
}

void TemperatureSampler::apply(const std::optional<SystemTemperatureReading>& reading, std::function<void()> done) {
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
        if (reading != m_reading) {
            m_reading = reading;
            Q_EMIT readingChanged();
        }
        m_history.record(reading->cpu, m_services.clock->monotonicNow());
        Q_EMIT historyChanged();
    }
    m_gate.finish();
    SystemSamplerRegistry::endPass(this);
    done();
}

} // namespace quayline
