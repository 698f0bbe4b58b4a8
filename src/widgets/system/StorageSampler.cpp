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
    SystemSamplerRegistry::read([monitors, includeAll, sequence, self, done = std::move(done)]() mutable {
        auto reading = std::make_shared<Reading>();
        reading->sequence = sequence;
        reading->startup = monitors->readVolume(QStringLiteral("/"));
        if (includeAll) reading->volumes = monitors->readMountedVolumes();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reading, done = std::move(done)] {
                if (self) self->apply(*reading);
                if (done) done();
            },
            Qt::QueuedConnection);
    });
}

void StorageSampler::apply(const Reading& reading) {
    if (reading.sequence <= m_published) return;
    m_published = reading.sequence;
    if (reading.startup != m_startup) {
        m_startup = reading.startup;
        Q_EMIT startupChanged();
    }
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
