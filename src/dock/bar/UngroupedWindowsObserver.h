#pragma once

#include "dock/bar/DockRowObserver.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <set>

namespace paneforge {
class Paneforge;
}

namespace quayline {

// Calls back, debounced, when the windows of an application shown one cell per window change: a window added,
// closed or replaced, not one reordered. With no such application it watches nothing.
class UngroupedWindowsObserver final : public DockRowObserver {
    Q_OBJECT
public:
    UngroupedWindowsObserver(platform::Scheduler& scheduler, paneforge::Paneforge& paneforge,
                             std::set<QString> ungroupedWindowApps, std::function<void()> onChanged);

    // The sorted window ids of each listed application, in tracked order.
    QList<QList<std::uint32_t>> windowLists() const;

private:
    void reread();
    void followAppStates();

    paneforge::Paneforge& m_paneforge;
    std::set<QString> m_apps;
    QList<QList<std::uint32_t>> m_last;
    QList<QMetaObject::Connection> m_stateConnections; // to the listed applications' window states
};

} // namespace quayline
