#pragma once

#include "paneforge/PermissionState.h"

#include <QObject>

#include <memory>

namespace platform {
class Platform;
}

namespace paneforge {

// The Accessibility and screen-capture grants as one observable value, refreshed on demand, with the
// requests for each grant and the settings panes where the user gives them. One shared instance,
// installed by its owner; the static checks ask it.
class SystemPermissions : public QObject {
    Q_OBJECT
    Q_PROPERTY(paneforge::PermissionState currentState READ currentState NOTIFY currentStateChanged)
public:
    enum class PermissionType { accessibility, screenRecording };

    // Reads both grants now (screen capture through the cache) and becomes the shared instance.
    explicit SystemPermissions(platform::Platform& platform, QObject* parent = nullptr);
    // Waits for a refresh that is still asking the system.
    ~SystemPermissions() override;

    static SystemPermissions* shared();

    PermissionState currentState() const { return m_currentState; }
    // Asks the system again off the main thread and publishes on the main thread when either grant
    // changed. Also renews the screen-capture cache, so a revoked grant is noticed.
    void refresh();
    void requestAccessibility();
    void requestScreenRecording();
    void openSettings(PermissionType type);

    // For hot paths: a grant once seen is answered from the cache until the next refresh; a refusal
    // is asked again each time. False in headless mode and without a shared instance. Any thread.
    static bool hasScreenRecordingPermission();
    static bool isAccessibilityTrusted();

Q_SIGNALS:
    void currentStateChanged(const paneforge::PermissionState& state);

private:
    struct Pending;

    platform::Platform& m_platform;
    PermissionState m_currentState;
    std::shared_ptr<Pending> m_pending;
};

} // namespace paneforge
