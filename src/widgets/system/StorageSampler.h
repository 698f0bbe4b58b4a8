#pragma once

#include "platform/SystemMonitors.h"

#include <QObject>

#include <functional>
#include <vector>

namespace quayline {

using SystemVolume = platform::SystemVolume;

// The startup volume and, when asked for, every mounted volume, for one storage view: each view owns its own and
// refreshes it itself (no registry, no gate). A reading older than the one published is dropped, so a read from
// before an unmount never overwrites the newer list.
class StorageSampler : public QObject {
    Q_OBJECT
    // Observed through the change signals, each only on a change.

public:
    explicit StorageSampler(QObject* parent = nullptr);
    ~StorageSampler() override;

    const std::optional<SystemVolume>& startup() const { return m_startup; }
    const std::vector<SystemVolume>& volumes() const { return m_volumes; }
    bool hasLoaded() const { return m_hasLoaded; }

    // Reads on the registry's reading thread; `done` on the main thread once the values are published (or the
    // reading was dropped as stale).
    void refresh(bool includeAll, std::function<void()> done = {});

    struct Reading {
        quint64 sequence = 0;
        std::optional<SystemVolume> startup;
        std::vector<SystemVolume> volumes;
    };
    // Publishes a reading unless a later one is already published.
    void apply(const Reading& reading);
    quint64 nextSequence() { return ++m_started; }

Q_SIGNALS:
    void startupChanged();
    void volumesChanged();
    void hasLoadedChanged();

private:
    std::optional<SystemVolume> m_startup;
    std::vector<SystemVolume> m_volumes;
    bool m_hasLoaded = false;
    quint64 m_started = 0;
    quint64 m_published = 0;
};

} // namespace quayline
