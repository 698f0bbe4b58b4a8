#pragma once

#include <QObject>

namespace platform {
class Platform;
}

namespace quayline {

// Decides which displays' docks step aside (full-screen windows, intellihide, Mission Control).
class DockPresenceMonitor : public QObject {
    Q_OBJECT
public:
    explicit DockPresenceMonitor(platform::Platform& platform);
    ~DockPresenceMonitor() override;

    // Recomputes on the spot which docks must step aside.
    void refresh();
    int refreshCount() const { return m_refreshCount; }

private:
    platform::Platform& m_platform;
    int m_refreshCount = 0;
};

} // namespace quayline
