/*
 * Takes a snapshot of three application collections at construction and takes another on each of
 * three signals. Both go through snapshot(), and reread() asks for the callback only when the new
 * one differs, so the starting state is never reported.
 */
#include "dock/bar/TrackedAppsObserver.h"

#include "paneforge/facade/Paneforge.h"

namespace quayline {

TrackedAppsObserver::TrackedAppsObserver(platform::Scheduler& scheduler, paneforge::Paneforge& paneforge,
                                         std::function<void()> onChanged)
    : DockRowObserver(scheduler, std::move(onChanged))
    , m_paneforge(paneforge)
    , m_last(snapshot()) {
    using paneforge::Paneforge;
    for (auto signal : {&Paneforge::trackedApplicationsChanged, &Paneforge::launchingApplicationsChanged,
                        &Paneforge::windowedApplicationPIDsChanged})
        connect(&paneforge, signal, this, &TrackedAppsObserver::reread);
}

TrackedAppsObserver::Snapshot TrackedAppsObserver::snapshot() const {
    return {m_paneforge.trackedApplications(), m_paneforge.windowedApplicationPIDs(),
            m_paneforge.launchingApplications()};
}

void TrackedAppsObserver::reread() {
    Snapshot now = snapshot();
    if (now == m_last) return;
    // Stored before changed(), so the next signal is compared with the state just reported.
    m_last = std::move(now);
    changed();
}

} // namespace quayline
