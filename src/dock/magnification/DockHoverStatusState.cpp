#include "dock/magnification/DockHoverStatusState.h"

#include <QPointer>

#include <chrono>

namespace quayline {

DockHoverStatusState::DockHoverStatusState(platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler) {}

DockHoverStatusState::~DockHoverStatusState() {
    cancelPendingClear();
}

void DockHoverStatusState::show(const QString& itemID, const QString& name) {
    cancelPendingClear();
    set(itemID, name);
}

void DockHoverStatusState::clear(const QString& itemID, bool immediately) {
    if (m_itemID != itemID) return;
    cancelPendingClear();
    if (immediately) {
        set(std::nullopt, std::nullopt);
        return;
    }
    QPointer<DockHoverStatusState> self(this);
    m_pendingClear = m_scheduler.scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(clearDelay)), [self] {
            if (!self) return;
            self->m_pendingClear.reset();
            self->set(std::nullopt, std::nullopt);
        });
}

void DockHoverStatusState::cancelPendingClear() {
    if (m_pendingClear) m_scheduler.cancel(*std::exchange(m_pendingClear, std::nullopt));
}

void DockHoverStatusState::set(std::optional<QString> id, std::optional<QString> name) {
    if (id == m_itemID && name == m_itemName) return;
    m_itemID = std::move(id);
    m_itemName = std::move(name);
    Q_EMIT changed();
}

} // namespace quayline
