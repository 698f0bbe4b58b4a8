#pragma once

#include <QObject>
#include <QString>

namespace quayline {

class DockPresenceMonitor;

// Mirrors into a dock container whether the presence monitor has its screen marked, and hands the
// monitor the dock's hide-in-full-screen setting. Nothing happens before appear(); later changes of
// the settings refresh the monitor.
class FullscreenPresenceReader : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY isFullscreenChanged)
public:
    FullscreenPresenceReader(DockPresenceMonitor& monitor, QString screenIdentifier, bool hideInFullscreen,
                             bool includeMaximizedWindows, QObject* parent = nullptr);

    void appear();
    void setHideInFullscreen(bool value);
    void setIncludeMaximizedWindows(bool value);
    bool isFullscreen() const { return m_isFullscreen; }

Q_SIGNALS:
    void isFullscreenChanged(bool isFullscreen);

private:
    bool contained() const;
    void setIsFullscreen(bool value);

    DockPresenceMonitor& m_monitor;
    const QString m_screen;
    bool m_hideInFullscreen;
    bool m_includeMaximizedWindows;
    bool m_appeared = false;
    bool m_isFullscreen = false;
};

} // namespace quayline
