#include "widgets/system/TopAppsSampler.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QPointer>

#include <set>

namespace quayline {

TopAppsSampler::TopAppsSampler(SystemSamplerServices services, SystemProcessSources sources)
    : m_services(std::move(services))
    , m_reader(std::make_shared<SystemProcessReader>(sources)) {}

TopAppsSampler::~TopAppsSampler() = default;

void TopAppsSampler::refresh(double interval, std::function<void()> done) {
    if (!m_gate.begin(false, interval, m_services.clock->monotonicNow())) {
        done();
        return;
    }
    SystemSamplerRegistry::holdDuringPass(shared_from_this());
    read(false, std::move(done));
}

void TopAppsSampler::read(bool retried, std::function<void()> done) {
    QPointer<TopAppsSampler> self(this);
    const double now = m_services.clock->monotonicSeconds();
    SystemSamplerRegistry::read([reader = m_reader, monitors = m_services.monitors, now, self, retried,
                                 done = std::move(done)]() mutable {
        std::vector<SystemAppUsage> apps;
        const bool listed = reader->topApps(limit, now, apps);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, listed, apps = std::move(apps), retried, done = std::move(done)]() mutable {
                if (self) self->apply(listed, std::move(apps), retried, std::move(done));
                else done();
            },
            Qt::QueuedConnection);
    });
}

void TopAppsSampler::apply(bool listed, std::vector<SystemAppUsage> apps, bool retried, std::function<void()> done) {
    if (!listed && !retried) {
        // The first reading only set the baseline: the shares come from a second one.
        QPointer<TopAppsSampler> self(this);
        m_services.scheduler->scheduleAfter(retryDelay, [self, done = std::move(done)]() mutable {
            if (self) self->read(true, std::move(done));
        });
        return;
    }
    if (listed) {
        if (!m_apps || *m_apps != apps) {
            m_apps = std::move(apps);
            Q_EMIT appsChanged();
        }
        std::set<QString> listedPaths;
        for (const SystemAppUsage& app : *m_apps)
            if (app.bundlePath) listedPaths.insert(*app.bundlePath);
        std::erase_if(m_icons, [&](const auto& icon) { return !listedPaths.contains(icon.first); });
    }
    finish(std::move(done));
}

void TopAppsSampler::finish(std::function<void()> done) {
    m_gate.finish();
    SystemSamplerRegistry::endPass(this);
    done();
}

} // namespace quayline
