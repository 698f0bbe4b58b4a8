#pragma once

#include "dock/bar/DockRowObserver.h"

#include <QList>
#include <QSet>

#include <cstdint>

namespace paneforge {
class Paneforge;
}

namespace quayline {

// Calls back, debounced, when the tracked applications, the applications with windows or the launching
// applications change; applications count by their object's identity, not by their values.
class TrackedAppsObserver final : public DockRowObserver {
    Q_OBJECT
public:
    TrackedAppsObserver(platform::Scheduler& scheduler, paneforge::Paneforge& paneforge,
                        std::function<void()> onChanged);

private:
    struct Snapshot {
        QList<quint64> tracked;
        QSet<std::int32_t> windowed;
        QList<quint64> launching;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;
    void reread();

    paneforge::Paneforge& m_paneforge;
    Snapshot m_last;
};

} // namespace quayline
