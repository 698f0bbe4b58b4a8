/*
 * Copies the monitor's Mission Control flag and signals changes of it, but ignores the monitor
 * until appear() has taken the first value.
 */
#include "dock/windows/MissionControlPresenceReader.h"

#include "dock/windows/DockPresenceMonitor.h"

namespace quayline {

MissionControlPresenceReader::MissionControlPresenceReader(DockPresenceMonitor& monitor, QObject* parent)
    : QObject(parent)
    , m_monitor(monitor) {
    connect(&m_monitor, &DockPresenceMonitor::missionControlActiveChanged, this, [this] {
        if (m_appeared) setIsActive(m_monitor.missionControlActive());
    });
}

void MissionControlPresenceReader::appear() {
    m_appeared = true;
    setIsActive(m_monitor.missionControlActive());
}

void MissionControlPresenceReader::setIsActive(bool value) {
    // Equal values stop here, so a repeated appear() or monitor signal emits nothing.
    if (value == m_isActive) return;
    m_isActive = value;
    Q_EMIT isActiveChanged(value);
}

} // namespace quayline
