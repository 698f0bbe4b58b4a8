#pragma once

#include "dock/bar/DockRowObserver.h"

#include <QStringList>

namespace paneforge {
class Paneforge;
}

namespace quayline {

// While enabled, calls back, debounced, when the ids of the Handoff offers change (a new name or status label
// alone does not count).
class HandoffItemsObserver final : public DockRowObserver {
    Q_OBJECT
public:
    HandoffItemsObserver(platform::Scheduler& scheduler, paneforge::Paneforge& paneforge, bool enabled,
                         std::function<void()> onChanged);

private:
    QStringList ids() const;

    paneforge::Paneforge& m_paneforge;
    QStringList m_last;
};

} // namespace quayline
