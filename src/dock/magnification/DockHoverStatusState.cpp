/*
 * Publishes the hovered item's id and name as two separate signals; every change goes through set.
 */
#include "dock/magnification/DockHoverStatusState.h"

namespace quayline {

DockHoverStatusState::DockHoverStatusState(platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_clearTask(scheduler) {}

void DockHoverStatusState::show(const QString& id, const QString& name) {
    m_clearTask.cancel();
    set(id, name);
}

void DockHoverStatusState::clear(const QString& id, bool immediately) {
    // A neighbour may already have called show: a late clear for the old id must not blank its
    // label.
    if (m_itemID != id) return;
    m_clearTask.cancel();
    if (immediately) {
        set(std::nullopt, std::nullopt);
        return;
    }
    m_clearTask.schedule(clearDelay, [this, id] {
        if (m_itemID == id) set(std::nullopt, std::nullopt);
    });
}

void DockHoverStatusState::set(std::optional<QString> id, std::optional<QString> name) {
    if (m_itemID != id) {
        m_itemID = std::move(id);
        // Emitted before the name is stored, so a directly connected slot still reads the previous
        // itemName.
        Q_EMIT itemIDChanged();
    }
    if (m_itemName != name) {
        m_itemName = std::move(name);
        Q_EMIT itemNameChanged();
    }
}

} // namespace quayline
