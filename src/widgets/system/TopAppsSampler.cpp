/*
 * Carries a sampling pass from refresh to its callback: refresh asks the gate, read posts the
 * process reading to m_read, apply takes the result back, and finish closes the gate, ends the
 * registry's pass and calls the stored callback. When a first reading yields no list, apply
 * schedules one more and leaves the pass open, so finish runs after that.
 */
#include "widgets/system/TopAppsSampler.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace quayline {

TopAppsSampler::TopAppsSampler(SystemSamplerServices services, SystemProcessSources sources)
    : m_services(std::move(services))
    , m_reader(std::make_shared<SystemProcessReader>(sources))
    , m_read([this] { m_listed = m_reader->topApps(limit, m_readDate, m_fresh); }, [this] { apply(); }) {
    m_fresh.reserve(limit);
}

TopAppsSampler::~TopAppsSampler() {
    SystemSamplerRegistry::abandonPass(std::move(m_done));
}

void TopAppsSampler::refresh(double interval, std::function<void()> done) {
    if (!m_gate.begin(false, interval, m_services.clock->monotonicNow())) {
        done();
        return;
    }
    SystemSamplerRegistry::holdDuringPass(shared_from_this());
    m_done = std::move(done);
    read(false);
}

void TopAppsSampler::read(bool retried) {
    m_retried = retried;
    m_readDate = m_services.clock->monotonicSeconds();
    if (!m_read.post()) finish();
}

void TopAppsSampler::apply() {
    if (!m_listed && !m_retried) {
        // The first reading only set the baseline: the shares come from a second one.
        QPointer<TopAppsSampler> self(this);
        m_services.scheduler->scheduleAfter(retryDelay, [self] {
            if (self) self->read(true);
        });
        return;
    }
    if (m_listed) {
        const bool first = !m_apps;
        if (first) m_apps.emplace().reserve(limit);
        // An empty first list equals the list just emplaced, so `first` is tested too and the
        // change from none to empty is still announced.
        if (first || *m_apps != m_fresh) {
            // Swapped, so the two lists' storage is reused.
            m_apps->swap(m_fresh);
            Q_EMIT appsChanged();
        }
        std::erase_if(m_icons, [&](const auto& icon) {
            return std::none_of(m_apps->begin(), m_apps->end(),
                                [&](const SystemAppUsage& app) { return app.bundlePath == icon.first; });
        });
    }
    finish();
}

void TopAppsSampler::finish() {
    m_gate.finish();
    SystemSamplerRegistry::endPass(this);
    // Emptied before the call, so a callback that starts another pass can store its own without
    // losing it afterwards.
    std::exchange(m_done, nullptr)();
}

} // namespace quayline
