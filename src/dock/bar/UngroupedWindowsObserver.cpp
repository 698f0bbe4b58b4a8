/*
 * Keeps one sorted list of window ids for each listed application and asks for the callback when
 * those lists differ from the last ones. Two sources lead to reread(): a change of the tracked
 * applications, which also renews the connections to their window states, and a version change of
 * one followed state.
 */
#include "dock/bar/UngroupedWindowsObserver.h"

#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"

#include <algorithm>

namespace quayline {

UngroupedWindowsObserver::UngroupedWindowsObserver(platform::Scheduler& scheduler, paneforge::Paneforge& paneforge,
                                                   std::set<QString> ungroupedWindowApps,
                                                   std::function<void()> onChanged)
    : DockRowObserver(scheduler, std::move(onChanged))
    , m_paneforge(paneforge)
    , m_apps(std::move(ungroupedWindowApps)) {
    if (m_apps.empty()) return;
    m_last = windowLists();
    followAppStates();
    connect(&paneforge, &paneforge::Paneforge::trackedApplicationsChanged, this, [this] {
        followAppStates();
        reread();
    });
}

QList<QList<std::uint32_t>> UngroupedWindowsObserver::windowLists() const {
    QList<QList<std::uint32_t>> lists;
    for (const platform::RunningApp& app : m_paneforge.trackedApplications()) {
        if (app.bundleIdentifier.isEmpty() || !m_apps.count(app.bundleIdentifier)) continue;
        QList<std::uint32_t> ids;
        if (paneforge::AppWindowState* state = m_paneforge.appStateForApplication(app))
            for (const auto& window : state->windows())
                ids << window.id;
        // Sorting makes order irrelevant: windows 7, 3 and 3, 7 both give 3, 7, while closing 3
        // leaves 7 and counts as a change.
        std::sort(ids.begin(), ids.end());
        lists << ids;
    }
    return lists;
}

void UngroupedWindowsObserver::followAppStates() {
    // The old connections go first; otherwise a state that is still tracked would be connected
    // twice and run reread() twice for one change.
    for (const QMetaObject::Connection& connection : m_stateConnections)
        QObject::disconnect(connection);
    m_stateConnections.clear();
    for (const platform::RunningApp& app : m_paneforge.trackedApplications()) {
        if (app.bundleIdentifier.isEmpty() || !m_apps.count(app.bundleIdentifier)) continue;
        if (paneforge::AppWindowState* state = m_paneforge.appStateForApplication(app))
            m_stateConnections << connect(state, &paneforge::AppWindowState::windowVersionChanged, this,
                                          [this] { reread(); });
    }
}

void UngroupedWindowsObserver::reread() {
    QList<QList<std::uint32_t>> now = windowLists();
    if (now == m_last) return;
    m_last = std::move(now);
    changed();
}

} // namespace quayline
