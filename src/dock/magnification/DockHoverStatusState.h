#pragma once

#include "platform/Scheduler.h"

#include <QObject>
#include <QString>

#include <optional>

namespace quayline {

// The dock item under the pointer, by id and name: written by the member cells of an app group's fan-out and
// read by its title. A clear that is not immediate waits a moment, so that moving from one member to the next
// shows no gap. Main thread.
class DockHoverStatusState : public QObject {
    Q_OBJECT
public:
    static constexpr double clearDelay = 0.12; // seconds

    explicit DockHoverStatusState(platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~DockHoverStatusState() override;

    const std::optional<QString>& itemID() const { return m_itemID; }
    const std::optional<QString>& itemName() const { return m_itemName; }

    void show(const QString& itemID, const QString& name);
    // Only when `itemID` is the one shown.
    void clear(const QString& itemID, bool immediately);

Q_SIGNALS:
    // One signal for the id and the name: they always change together.
    void changed();

private:
    void cancelPendingClear();
    void set(std::optional<QString> id, std::optional<QString> name);

    platform::Scheduler& m_scheduler;
    std::optional<QString> m_itemID;
    std::optional<QString> m_itemName;
    std::optional<platform::Scheduler::Token> m_pendingClear;
};

} // namespace quayline
