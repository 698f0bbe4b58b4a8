#pragma once

#include <QObject>

namespace platform {
class Platform;
}

namespace paneforge {

// The window package's facade. One instance per process, owned by the application's service container
// and reached through shared() (main thread only). Window discovery, tracking and the per-app window
// state come with the window package itself.
class Paneforge : public QObject {
    Q_OBJECT
public:
    explicit Paneforge(platform::Platform& platform);
    ~Paneforge() override;

    // The instance that the container registered; null before that and in tests that reset it.
    static Paneforge* shared();
    static void setShared(Paneforge* instance);

    // Badge polling: the interval in seconds (default 5), used by startBadgePolling.
    void setBadgePollInterval(double seconds);
    double badgePollInterval() const { return m_badgePollInterval; }
    void startBadgePolling();
    void stopBadgePolling();

    bool isTracking() const { return m_tracking; }
    void startTracking();
    void stopTracking();

private:
    platform::Platform& m_platform;
    double m_badgePollInterval = 5;
    bool m_tracking = false;
};

} // namespace paneforge
