#pragma once

#include "dock/bar/DockRowObserver.h"
#include "paneforge/dock/OrphanedWindowTracker.h"

#include <QList>

namespace paneforge {
class Paneforge;
}

namespace quayline {

// While enabled, calls back, debounced, when the windows minimized into the native Dock change.
class OrphanedWindowsObserver final : public DockRowObserver {
    Q_OBJECT
public:
    OrphanedWindowsObserver(platform::Scheduler& scheduler, paneforge::Paneforge& paneforge, bool enabled,
                            std::function<void()> onChanged);

private:
    paneforge::Paneforge& m_paneforge;
    QList<paneforge::DockMinimizedWindow> m_last;
};

} // namespace quayline
