#pragma once

#include <QObject>
#include <QUuid>

#include <optional>

namespace quayline {

// The file tray state of one dock, handed through to the control panel drawer: which tray item is being
// dragged out, none while no such drag runs.
class FileTrayState : public QObject {
    Q_OBJECT
public:
    explicit FileTrayState(QObject* parent = nullptr)
        : QObject(parent) {}

    const std::optional<QUuid>& draggingFromTrayId() const { return m_draggingFromTrayId; }
    void setDraggingFromTrayId(const std::optional<QUuid>& id) {
        if (id == m_draggingFromTrayId) return;
        m_draggingFromTrayId = id;
        Q_EMIT draggingFromTrayIdChanged();
    }

Q_SIGNALS:
    void draggingFromTrayIdChanged();

private:
    std::optional<QUuid> m_draggingFromTrayId;
};

} // namespace quayline
