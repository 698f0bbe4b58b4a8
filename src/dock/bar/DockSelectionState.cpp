#include "dock/bar/DockSelectionState.h"

namespace quayline {

DockSelectionState::DockSelectionState(QObject* parent)
    : QObject(parent) {}

DockSelectionState::~DockSelectionState() = default;

void DockSelectionState::setSelectedIds(const std::set<QString>& ids) {
    if (m_selectedIds == ids) return;
    m_selectedIds = ids;
    Q_EMIT selectedIdsChanged();
}

void DockSelectionState::setDragToAppTargetId(const std::optional<QString>& id) {
    if (m_dragToAppTargetId == id) return;
    m_dragToAppTargetId = id;
    Q_EMIT dragToAppTargetIdChanged();
}

void DockSelectionState::toggleApp(const QString& id, const DockAppState& state) {
    std::set<QString> ids = m_selectedIds;
    if (ids.erase(id)) {
        m_appStateCache.erase(id);
    } else {
        ids.insert(id);
        m_appStateCache.insert_or_assign(id, state);
    }
    setSelectedIds(ids);
}

void DockSelectionState::toggleItem(const QString& id, const DockItem& item) {
    std::set<QString> ids = m_selectedIds;
    if (ids.erase(id)) {
        m_itemCache.erase(id);
    } else {
        ids.insert(id);
        m_itemCache.insert_or_assign(id, item);
    }
    setSelectedIds(ids);
}

void DockSelectionState::clearSelection() {
    if (m_selectedIds.empty()) return;
    m_appStateCache.clear();
    m_itemCache.clear();
    setSelectedIds({});
}

std::vector<DockAppState> DockSelectionState::selectedAppStates() const {
    std::vector<DockAppState> states;
    for (const QString& id : m_selectedIds)
        if (const auto found = m_appStateCache.find(id); found != m_appStateCache.end())
            states.push_back(found->second);
    return states;
}

} // namespace quayline
