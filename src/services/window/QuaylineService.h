#pragma once

#include <QObject>

#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

class NativeDockMenuReader;

// The central window service: builds window previews, reacts to window events and mirrors the system
// Dock's menus. One instance, owned by the service container.
class QuaylineService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTrackingActive READ isTrackingActive NOTIFY isTrackingActiveChanged)
public:
    explicit QuaylineService(platform::Platform& platform);
    ~QuaylineService() override;

    bool isTrackingActive() const { return m_isTrackingActive; }
    NativeDockMenuReader& nativeDockMenu() const { return *m_nativeDockMenu; }
    // Whether the window, process and screen-lock subscriptions are in place.
    bool isSubscribed() const { return m_subscribed; }

    // Pushes the window settings into the window package and starts tracking, once.
    void configurePaneforge();
    // (Re)subscribes to the window package's window and process events and to screen-lock events.
    void startTracking();
    // Cancels those subscriptions and stops the package's tracking.
    void stopTracking();
    void reconcileDockOverlapForAllWindows();

Q_SIGNALS:
    void isTrackingActiveChanged(bool active);

private:
    void setTrackingActive(bool active);

    platform::Platform& m_platform;
    std::unique_ptr<NativeDockMenuReader> m_nativeDockMenu;
    bool m_isTrackingActive = false;
    bool m_subscribed = false;
};

} // namespace quayline
