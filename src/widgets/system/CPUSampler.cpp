/*
 * Turns pairs of tick counters into processor usage, with load averages and a history alongside.
 * refresh() passes the gate and posts a read, delivered() takes its result, and apply() publishes
 * it and closes the pass. A pass without earlier counters reads twice, since usage needs a
 * difference.
 */
#include "widgets/system/CPUSampler.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/SystemMonitors.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace quayline {

CPUSampler::CPUSampler(SystemSamplerServices services)
    : m_services(std::move(services))
    , m_read([this] {
        m_services.monitors->readCPUTicks(m_reading.ticks);
        if (!m_reading.baseline) m_reading.loads = m_services.monitors->readLoadAverages();
    }, [this] { delivered(); }) {}

CPUSampler::~CPUSampler() {
    SystemSamplerRegistry::abandonPass(std::move(m_done));
}

void CPUSampler::refresh(double interval, std::function<void()> done) {
    if (!m_gate.begin(false, interval, m_services.clock->monotonicNow())) {
        done();
        return;
    }
    SystemSamplerRegistry::holdDuringPass(shared_from_this());
    m_done = std::move(done);
    // No baseline yet (a new sampler, or the last reading failed): read one, and the counters a moment later.
    post(m_previous.empty());
}

void CPUSampler::post(bool baseline) {
    // Set before posting, because the read looks at it on the other thread.
    m_reading.baseline = baseline;
    if (!m_read.post()) apply();
}

void CPUSampler::delivered() {
    if (!m_reading.baseline) {
        apply();
        return;
    }
    // The baseline becomes the earlier side of the comparison in apply().
    m_previous.swap(m_reading.ticks);
    QPointer<CPUSampler> self(this);
    m_services.scheduler->scheduleAfter(primingDelay, [self] {
        // The sampler may be gone when the delay ends.
        if (self) self->post(false);
    });
}

void CPUSampler::apply() {
    const std::optional<std::array<double, 3>>& loads = m_reading.loads;
    // Missing averages match an empty list, so repeated failures signal nothing.
    if (loads ? !std::equal(loads->begin(), loads->end(), m_loadAverages.begin(), m_loadAverages.end())
              : !m_loadAverages.empty()) {
        if (loads) m_loadAverages.assign(loads->begin(), loads->end());
        else m_loadAverages.clear();
        Q_EMIT loadAveragesChanged();
    }
    // Without a usable pair of readings, the old usage stays and the history gets no point.
    if (const std::optional<SystemCPUUsage> usage = cpuUsage(m_previous, m_reading.ticks)) {
        if (usage != m_usage) {
            m_usage = usage;
            Q_EMIT usageChanged();
        }
        m_history.record(std::clamp(usage->user + usage->system, 0.0, 1.0), m_services.clock->monotonicNow());
        Q_EMIT historyChanged();
    }
    // The kept vectors swap, so neither is allocated again.
    m_previous.swap(m_reading.ticks);
    m_gate.finish();
    SystemSamplerRegistry::endPass(this);
    // Emptied before the call, with the gate already finished, so the callback may start another
    // pass.
    std::exchange(m_done, nullptr)();
}

} // namespace quayline
