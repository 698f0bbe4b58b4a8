/*
 * Keeps one flag per screen in step with the monitor's set of full-screen displays and passes the
 * hide setting the other way. The monitor's signal and appear() both recompute the flag through
 * contained(), and setIsFullscreen() drops repeats. Setters called before appear() only store
 * their value.
 */
#include "dock/windows/FullscreenPresenceReader.h"

#include "dock/windows/DockPresenceMonitor.h"

namespace quayline {

FullscreenPresenceReader::FullscreenPresenceReader(DockPresenceMonitor& monitor, QString screenIdentifier,
                                                   bool hideInFullscreen, bool includeMaximizedWindows, QObject* parent)
    : QObject(parent)
    , m_monitor(monitor)
    , m_screen(std::move(screenIdentifier))
    , m_hideInFullscreen(hideInFullscreen)
    , m_includeMaximizedWindows(includeMaximizedWindows) {
    connect(&m_monitor, &DockPresenceMonitor::fullscreenDisplaysChanged, this, [this] {
        // Changes before appear() are ignored; appear() reads the set itself, so the flag still
        // starts out right.
        if (m_appeared) setIsFullscreen(contained());
    });
}

bool FullscreenPresenceReader::contained() const {
    return m_monitor.fullscreenDisplays().contains(m_screen);
}

void FullscreenPresenceReader::setIsFullscreen(bool value) {
    if (value == m_isFullscreen) return;
    m_isFullscreen = value;
    Q_EMIT isFullscreenChanged(value);
}

void FullscreenPresenceReader::appear() {
    if (m_appeared) return;
    m_appeared = true;
    m_monitor.setEnabled(m_hideInFullscreen);
    m_monitor.updateSubscriptions();
    m_monitor.refresh();
    // A signal during refresh() may already have set the flag. This read covers a set that did not
    // change, and a repeat emits nothing.
    setIsFullscreen(contained());
}

void FullscreenPresenceReader::setHideInFullscreen(bool value) {
    if (value == m_hideInFullscreen) return;
    m_hideInFullscreen = value;
    if (!m_appeared) return;
    m_monitor.setEnabled(value);
    m_monitor.updateSubscriptions();
    m_monitor.refresh();
}

// The monitor reads the setting itself; the change only asks it to look again.
void FullscreenPresenceReader::setIncludeMaximizedWindows(bool value) {
    if (value == m_includeMaximizedWindows) return;
    m_includeMaximizedWindows = value;
    if (m_appeared) m_monitor.refresh();
}

} // namespace quayline
