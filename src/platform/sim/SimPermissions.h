#pragma once

#include "platform/Permissions.h"

#include <QStringList>

#include <optional>

#include <utility>

#include <atomic>
#include <functional>
#include <vector>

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
    // Every pane opens unless a test names the ones that do.
    bool hasSettingsPane(const QString& paneIdentifier) const override {
        return !m_settingsPanes || m_settingsPanes->contains(paneIdentifier);
    }
    void setSettingsPanes(std::optional<QStringList> panes) { m_settingsPanes = std::move(panes); }

    int microphoneStatus() const override { return m_microphone; }
    // Held until answerMicrophonePrompt(); one prompt shows for any number of requests.
    void requestMicrophone(std::function<void(bool granted)> completion) override {
        if (m_microphoneCompletions.empty()) ++m_microphonePrompts;
        m_microphoneCompletions.push_back(std::move(completion));
    }
    void setMicrophoneStatus(int status) { m_microphone = status; }
    // Sets the status (3 when granted, else 2) and answers every waiting request on a later turn.
    void answerMicrophonePrompt(bool granted) {
        m_microphone = granted ? 3 : 2;
        for (auto& completion : std::exchange(m_microphoneCompletions, {}))
            QMetaObject::invokeMethod(
                this, [completion = std::move(completion), granted] { completion(granted); }, Qt::QueuedConnection);
    }
    int microphonePrompts() const { return m_microphonePrompts; }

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
    std::optional<QStringList> m_settingsPanes;
    int m_microphone = 0;
    int m_microphonePrompts = 0;
    std::vector<std::function<void(bool)>> m_microphoneCompletions;
};

} // namespace platform::sim
