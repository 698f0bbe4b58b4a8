#pragma once

#include "dock/DockWorkItem.h"

#include <QObject>
#include <QString>

#include <optional>

namespace platform {
class Scheduler;
}

namespace quayline {

// The item under the pointer among the items of one panel or fan-out, for its one-line status label. Item
// views show and clear their own id; a delayed clear lets the pointer move to a neighbour without the label
// flickering to empty. Main thread only.
class DockHoverStatusState : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> itemName READ itemName NOTIFY itemNameChanged)
    Q_PROPERTY(std::optional<QString> itemID READ itemID NOTIFY itemIDChanged)
public:
    static constexpr double clearDelay = 0.07; // seconds

    explicit DockHoverStatusState(platform::Scheduler& scheduler, QObject* parent = nullptr);

    const std::optional<QString>& itemName() const { return m_itemName; }
    const std::optional<QString>& itemID() const { return m_itemID; }
    bool isClearPending() const { return m_clearTask.isPending(); }

    // Cancels a pending clear and publishes the id and name.
    void show(const QString& id, const QString& name);
    // Only for the item shown now: clears at once, or after clearDelay.
    void clear(const QString& id, bool immediately);

Q_SIGNALS:
    void itemNameChanged();
    void itemIDChanged();

private:
    void set(std::optional<QString> id, std::optional<QString> name);

    std::optional<QString> m_itemName;
    std::optional<QString> m_itemID;
    DockWorkItem m_clearTask;
};

} // namespace quayline
