#include "widgets/system/MemorySampler.h"

#include "platform/Clock.h"
#include "platform/SystemMonitors.h"

#include <QPointer>

#include <algorithm>

namespace quayline {

MemorySampler::MemorySampler(SystemSamplerServices services)
    : m_services(std::move(services)) {}

MemorySampler::~MemorySampler() = default;

double MemorySampler::usedFraction(const SystemMemoryUsage& usage) {
    if (usage.total <= 0) return 0;
    return std::clamp(systemMemoryUsed(usage) / usage.total, 0.0, 1.0);
}

void MemorySampler::refresh(double interval, std::function<void()> done) {
    if (!m_gate.begin(false, interval, m_services.clock->monotonicNow())) {
        done();
        return;
    }
    SystemSamplerRegistry::holdDuringPass(shared_from_this());
    QPointer<MemorySampler> self(this);
    SystemSamplerRegistry::read([monitors = m_services.monitors, self, done = std::move(done)]() mutable {
        const std::optional<SystemMemoryUsage> reading = monitors->readMemoryUsage();
        QMetaObject::invokeMethod(
            self.data(), [self, reading, done = std::move(done)]() mutable { self->apply(reading, std::move(done)); },
            Qt::QueuedConnection);
    });
}

void MemorySampler::apply(const std::optional<SystemMemoryUsage>& reading, std::function<void()> done) {
    if (reading) {
        if (reading != m_usage) {
            m_usage = reading;
            Q_EMIT usageChanged();
        }
        m_history.record(usedFraction(*reading), m_services.clock->monotonicNow());
        Q_EMIT historyChanged();
    }
    m_gate.finish();
    SystemSamplerRegistry::endPass(this);
    done();
}

} // namespace quayline
