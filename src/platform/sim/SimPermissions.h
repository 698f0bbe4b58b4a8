#pragma once

#include "platform/Permissions.h"

#include <QStringList>

#include <atomic>

namespace platform::sim {

// Switchable grants (both given at first); records the prompts and the settings panes asked for.
class SimPermissions : public Permissions {
    Q_OBJECT
public:
    SimPermissions() = default;

    bool isAccessibilityTrusted() const override { return m_accessibility; }
    bool isScreenCaptureAllowed() const override {
        m_screenCaptureChecks.fetch_add(1);
        return m_screenCapture;
    }
    void requestAccessibility() override { ++m_accessibilityPrompts; }
    void requestScreenCapture() override { ++m_screenCapturePrompts; }
    void openSettingsPane(const QString& paneIdentifier) override { m_openedPanes.append(paneIdentifier); }

    void setAccessibilityTrusted(bool trusted) { m_accessibility = trusted; }
    void setScreenCaptureAllowed(bool allowed) { m_screenCapture = allowed; }

    const QStringList& openedPanes() const { return m_openedPanes; }
    int accessibilityPrompts() const { return m_accessibilityPrompts; }
    int screenCapturePrompts() const { return m_screenCapturePrompts; }
    // How often the screen-capture grant was asked of the system.
    int screenCaptureChecks() const { return m_screenCaptureChecks.load(); }

private:
    std::atomic<bool> m_accessibility = true;
    std::atomic<bool> m_screenCapture = true;
    mutable std::atomic<int> m_screenCaptureChecks = 0;
    int m_accessibilityPrompts = 0;
    int m_screenCapturePrompts = 0;
    QStringList m_openedPanes;
};

} // namespace platform::sim
