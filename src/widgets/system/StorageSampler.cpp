/*
 * Reads volumes on the registry's reading thread and publishes them on the main thread. refresh()
 * numbers each request before posting it. apply() lets a reading through only if its number is
 * above the last one published, then signals what changed.
 */
#include "widgets/system/StorageSampler.h"

#include "widgets/system/SystemSamplerRegistry.h"

#include <QCoreApplication>
#include <QPointer>

namespace quayline {

StorageSampler::StorageSampler(QObject* parent)
    : QObject(parent) {}

StorageSampler::~StorageSampler() = default;

void StorageSampler::refresh(bool includeAll, std::function<void()> done) {
    const std::shared_ptr<platform::SystemMonitors> monitors = SystemSamplerRegistry::monitors();
    if (!monitors) {
        if (done) done();
        return;
    }
    const quint64 sequence = nextSequence();
    QPointer<StorageSampler> self(this);
    // Kept outside the read, so a read that cannot be made still ends the pass.
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    const bool posted = SystemSamplerRegistry::read([monitors, includeAll, sequence, self, finish] {
        auto reading = std::make_shared<Reading>();
        reading->sequence = sequence;
        reading->startup = monitors->readVolume(QStringLiteral("/"));
        if (includeAll) reading->volumes = monitors->readMountedVolumes();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reading, finish] {
                // apply() comes first so that `done` finds the new values; `done` runs even when
                // the sampler is gone.
                if (self) self->apply(*reading);
                if (*finish) (*finish)();
            },
            Qt::QueuedConnection);
    });
    if (!posted && *finish) (*finish)();
}

void StorageSampler::apply(const Reading& reading) {
    // If reading 2 arrives before 1, then 1 <= 2 drops the late one.
    if (reading.sequence <= m_published) return;
    m_published = reading.sequence;
    if (reading.startup != m_startup) {
        m_startup = reading.startup;
        Q_EMIT startupChanged();
    }
    // Without includeAll the list is empty, and it replaces one published earlier.
    if (reading.volumes != m_volumes) {
        m_volumes = reading.volumes;
        Q_EMIT volumesChanged();
    }
    if (!m_hasLoaded) {
        m_hasLoaded = true;
        Q_EMIT hasLoadedChanged();
    }
}

} // namespace quayline
