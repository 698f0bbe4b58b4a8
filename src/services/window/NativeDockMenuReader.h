#pragma once

#include <QObject>

namespace platform {
class Platform;
}

namespace quayline {

// Mirrors the system Dock's menus. The system Dock exists only on the simulated desktop; until its
// menus are mirrored the reader holds nothing to clean up.
class NativeDockMenuReader : public QObject {
    Q_OBJECT
public:
    explicit NativeDockMenuReader(platform::Platform& platform);
    ~NativeDockMenuReader() override;

    // Final clean-up at quit; blocks the caller for at most 0.5 seconds.
    void shutdown();
    bool isShutDown() const { return m_shutDown; }

private:
    platform::Platform& m_platform;
    bool m_shutDown = false;
};

} // namespace quayline
