#pragma once

#include "model/DockAppState.h"
#include "model/DockItem.h"

#include <QObject>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace quayline {

// The Command-click multi-selection of one dock, with a copy of each selected entry so that a bulk action
// acts on what was picked even after the dock changed; and the app icon a drag is over. Main thread.
class DockSelectionState : public QObject {
    Q_OBJECT
public:
    explicit DockSelectionState(QObject* parent = nullptr);
    ~DockSelectionState() override;

    const std::set<QString>& selectedIds() const { return m_selectedIds; }
    // A direct write leaves the caches alone.
    void setSelectedIds(const std::set<QString>& ids);
    const std::optional<QString>& dragToAppTargetId() const { return m_dragToAppTargetId; }
    void setDragToAppTargetId(const std::optional<QString>& id);

    void toggleApp(const QString& id, const DockAppState& state);
    void toggleItem(const QString& id, const DockItem& item);
    void clearSelection();

    // The cached states of the selected apps, in the order of the selected identifiers.
    std::vector<DockAppState> selectedAppStates() const;
    const std::map<QString, DockAppState>& appStateCache() const { return m_appStateCache; }
    const std::map<QString, DockItem>& itemCache() const { return m_itemCache; }

Q_SIGNALS:
    void selectedIdsChanged();
    void dragToAppTargetIdChanged();

private:
    std::set<QString> m_selectedIds;
    std::optional<QString> m_dragToAppTargetId;
    std::map<QString, DockAppState> m_appStateCache;
    std::map<QString, DockItem> m_itemCache;
};

} // namespace quayline
