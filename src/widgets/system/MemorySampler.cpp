/*
 * Takes one memory reading in each pass the gate admits. refresh posts the read, whose result
 * lands in m_reading; apply then publishes it, records the used fraction and ends the pass. A read
 * that can't be posted goes through apply as well, so the gate and the caller are released then
 * too.
 */
#include "widgets/system/MemorySampler.h"

#include "platform/Clock.h"
#include "platform/SystemMonitors.h"


#include <algorithm>
#include <utility>

namespace quayline {

MemorySampler::MemorySampler(SystemSamplerServices services)
    : m_services(std::move(services))
    , m_read([this] { m_reading = m_services.monitors->readMemoryUsage(); }, [this] { apply(); }) {}

MemorySampler::~MemorySampler() {
    SystemSamplerRegistry::abandonPass(std::move(m_done));
}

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
    m_done = std::move(done);
    if (!m_read.post()) {
        // Without this, apply would record the previous pass's reading a second time.
        m_reading.reset();
        apply();
    }
}

void MemorySampler::apply() {
    if (m_reading) {
        if (m_reading != m_usage) {
            m_usage = m_reading;
            Q_EMIT usageChanged();
        }
        m_history.record(usedFraction(*m_reading), m_services.clock->monotonicNow());
        Q_EMIT historyChanged();
    }
    m_gate.finish();
    SystemSamplerRegistry::endPass(this);
    // The member is emptied before the call, so a callback that starts another pass can store its
    // own.
    std::exchange(m_done, nullptr)();
}

} // namespace quayline
