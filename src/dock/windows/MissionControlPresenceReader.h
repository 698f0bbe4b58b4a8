#pragma once

#include <QObject>

namespace quayline {

class DockPresenceMonitor;

// Mirrors the presence monitor's Mission Control state into a dock container from appear() on.
class MissionControlPresenceReader : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
public:
    explicit MissionControlPresenceReader(DockPresenceMonitor& monitor, QObject* parent = nullptr);

    void appear();
    bool isActive() const { return m_isActive; }

Q_SIGNALS:
    void isActiveChanged(bool isActive);

private:
    void setIsActive(bool value);

    DockPresenceMonitor& m_monitor;
    bool m_appeared = false;
    bool m_isActive = false;
};

} // namespace quayline
