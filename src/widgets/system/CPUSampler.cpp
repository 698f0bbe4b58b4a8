#include "widgets/system/CPUSampler.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/SystemMonitors.h"

#include <QPointer>

#include <algorithm>

namespace quayline {

struct CPUSampler::Reading {
    std::vector<SystemCPUTicks> ticks;
    std::optional<std::array<double, 3>> loads;
};

CPUSampler::CPUSampler(SystemSamplerServices services)
    : m_services(std::move(services)) {}

CPUSampler::~CPUSampler() = default;

void CPUSampler::refresh(double interval, std::function<void()> done) {
    if (!m_gate.begin(false, interval, m_services.clock->monotonicNow())) {
        done();
        return;
    }
    SystemSamplerRegistry::holdDuringPass(shared_from_this());
    if (!m_previous.empty()) {
        readCurrent(std::move(done));
        return;
    }
    // No baseline yet (a new sampler, or the last reading failed): read one, and the counters a moment later.
    auto baseline = std::make_shared<std::vector<SystemCPUTicks>>();
    QPointer<CPUSampler> self(this);
    SystemSamplerRegistry::read([monitors = m_services.monitors, baseline, self, done = std::move(done)]() mutable {
        monitors->readCPUTicks(*baseline);
        QMetaObject::invokeMethod(
            self.data(),
            [self, baseline, done = std::move(done)]() mutable {
                self->m_previous = std::move(*baseline);
                self->m_services.scheduler->scheduleAfter(primingDelay, [self, done = std::move(done)]() mutable {
                    if (self) self->readCurrent(std::move(done));
                });
            },
            Qt::QueuedConnection);
    });
}

void CPUSampler::readCurrent(std::function<void()> done) {
    auto reading = std::make_shared<Reading>();
    QPointer<CPUSampler> self(this);
    SystemSamplerRegistry::read([monitors = m_services.monitors, reading, self, done = std::move(done)]() mutable {
        monitors->readCPUTicks(reading->ticks);
        reading->loads = monitors->readLoadAverages();
        QMetaObject::invokeMethod(
            self.data(), [self, reading, done = std::move(done)]() mutable { self->apply(*reading, std::move(done)); },
            Qt::QueuedConnection);
    });
}

void CPUSampler::apply(const Reading& reading, std::function<void()> done) {
    std::vector<double> loads;
    if (reading.loads) loads.assign(reading.loads->begin(), reading.loads->end());
    if (loads != m_loadAverages) {
        m_loadAverages = std::move(loads);
        Q_EMIT loadAveragesChanged();
    }
    if (const std::optional<SystemCPUUsage> usage = cpuUsage(m_previous, reading.ticks)) {
        if (usage != m_usage) {
            m_usage = usage;
            Q_EMIT usageChanged();
        }
        m_history.record(std::clamp(usage->user + usage->system, 0.0, 1.0), m_services.clock->monotonicNow());
        Q_EMIT historyChanged();
    }
    m_previous = reading.ticks;
    m_gate.finish();
    SystemSamplerRegistry::endPass(this);
    done();
}

} // namespace quayline
