/*
 * Holds a launching flag that begin raises and that end or a scheduled time-out lowers, whichever
 * comes first. At most one time-out is pending, because begin cancels the earlier one before
 * scheduling another.
 */
#include "dock/cells/OptimisticLaunchGate.h"

#include <QPointer>

namespace quayline {

OptimisticLaunchGate::OptimisticLaunchGate(platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler) {}

OptimisticLaunchGate::~OptimisticLaunchGate() {
    cancelTimeout();
}

void OptimisticLaunchGate::setIsLaunching(bool launching) {
    // Repeated begin or end calls emit no second signal.
    if (m_isLaunching == launching) return;
    m_isLaunching = launching;
    Q_EMIT isLaunchingChanged();
}

void OptimisticLaunchGate::begin() {
    setIsLaunching(true);
    cancelTimeout();
    QPointer<OptimisticLaunchGate> self(this);
    m_timeout = m_scheduler.scheduleAfter(timeout, [self] {
        if (!self) return;
        // The token is cleared before the signal goes out, so a listener that calls begin again
        // has its new time-out kept.
        self->m_timeout.reset();
        self->setIsLaunching(false);
    });
}

void OptimisticLaunchGate::end() {
    cancelTimeout();
    setIsLaunching(false);
}

void OptimisticLaunchGate::cancelTimeout() {
    if (m_timeout) m_scheduler.cancel(*m_timeout);
    m_timeout.reset();
}

} // namespace quayline
