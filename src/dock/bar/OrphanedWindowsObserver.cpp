/*
 * Takes a snapshot of the orphaned minimized windows at construction and, on a change signal,
 * calls changed() only when the list differs from that snapshot; built disabled, it connects
 * nothing and stays silent for good.
 */
#include "dock/bar/OrphanedWindowsObserver.h"

#include "paneforge/facade/Paneforge.h"

namespace quayline {

OrphanedWindowsObserver::OrphanedWindowsObserver(platform::Scheduler& scheduler, paneforge::Paneforge& paneforge,
                                                 bool enabled, std::function<void()> onChanged)
    : DockRowObserver(scheduler, std::move(onChanged))
    , m_paneforge(paneforge) {
    if (!enabled) return;
    m_last = paneforge.orphanedMinimizedWindows();
    connect(&paneforge, &paneforge::Paneforge::orphanedMinimizedWindowsChanged, this, [this] {
        if (m_paneforge.orphanedMinimizedWindows() == m_last) return;
        m_last = m_paneforge.orphanedMinimizedWindows();
        changed();
    });
}

} // namespace quayline
