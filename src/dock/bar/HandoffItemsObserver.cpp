/*
 * Reports a change of the bar's handoff row only when the ordered list of offer ids differs from
 * the last one seen; signals that leave the ids alone are swallowed.
 */
#include "dock/bar/HandoffItemsObserver.h"

#include "paneforge/facade/Paneforge.h"

namespace quayline {

HandoffItemsObserver::HandoffItemsObserver(platform::Scheduler& scheduler, paneforge::Paneforge& paneforge,
                                           bool enabled, std::function<void()> onChanged)
    : DockRowObserver(scheduler, std::move(onChanged))
    , m_paneforge(paneforge) {
    if (!enabled) return;
    // Recorded before connecting, so the first signal is compared with the offers present at
    // construction.
    m_last = ids();
    connect(&paneforge, &paneforge::Paneforge::handoffItemsChanged, this, [this] {
        QStringList now = ids();
        if (now == m_last) return;
        m_last = std::move(now);
        changed();
    });
}

QStringList HandoffItemsObserver::ids() const {
    QStringList out;
    for (const auto& item : m_paneforge.handoffItems())
        out << item.id;
    return out;
}

} // namespace quayline
