#pragma once

#include "dock/bar/DockRowObserver.h"

#include "platform/RunningApp.h"

#include <QList>
#include <QSet>

#include <cstdint>

namespace paneforge {
class Paneforge;
}

namespace quayline {

// Calls back, debounced, when the tracked applications, the applications with windows or the launching
// applications change. Applications are compared by value: an application keeps its identity while what is known
// of it (its desktop entry, its launch) changes, and the cells show that too.
class TrackedAppsObserver final : public DockRowObserver {
    Q_OBJECT
public:
    TrackedAppsObserver(platform::Scheduler& scheduler, paneforge::Paneforge& paneforge,
                        std::function<void()> onChanged);

private:
    struct Snapshot {
        QList<platform::RunningApp> tracked;
        QSet<std::int32_t> windowed;
        QList<platform::RunningApp> launching;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;
    void reread();

    paneforge::Paneforge& m_paneforge;
    Snapshot m_last;
};

} // namespace quayline
