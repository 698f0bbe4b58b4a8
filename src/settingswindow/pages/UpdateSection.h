#pragma once

#include "core/UpdateStatus.h"
#include "tunewell/SettingsSection.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace tunewell {
class SettingsInfoRow;
class SettingsPicker;
class SettingsPrimaryButton;
class SettingsRow;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class UpdateServiceProtocol;

// The "Updates" section of the About page: where updates stand, automatic checks, the channel and a check
// started by hand. Everything is read live from the update service; without one it shows a service that never
// started (up to date, never checked, nothing to switch, no check possible).
class UpdateSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    // How long "Check Now" shows as busy, whatever the check does meanwhile.
    static constexpr std::chrono::milliseconds checkingDuration{2000};

    explicit UpdateSection(UpdateServiceProtocol* updateService, QWidget* parent = nullptr);
    ~UpdateSection() override;

    // The status row's text; an error's message stands as it is.
    // No update known says "Up to date" only after a check: before any, nothing says so.
    static QString statusText(const UpdateStatus& status, const std::optional<QDateTime>& lastCheck);
    // The description of the check row: when the last check was, relative to `now`.
    static QString lastCheckText(const std::optional<QDateTime>& lastCheck, const QDateTime& now);

    UpdateServiceProtocol& service() const { return *m_service; }
    tunewell::SettingsInfoRow* statusRow() const { return m_status; }
    tunewell::SettingsToggle* automaticUpdatesToggle() const { return m_automatic; }
    tunewell::SettingsPicker* channelPicker() const { return m_channel; }
    tunewell::SettingsRow* checkRow() const { return m_checkRow; }
    tunewell::SettingsPrimaryButton* checkButton() const { return m_checkButton; }
    bool isChecking() const { return m_isChecking; }

private:
    void refresh();
    void checkNow();

    std::unique_ptr<UpdateServiceProtocol> m_fallbackUpdaterState;
    UpdateServiceProtocol* m_service;
    tunewell::SettingsInfoRow* m_status;
    tunewell::SettingsToggle* m_automatic;
    tunewell::SettingsPicker* m_channel;
    tunewell::SettingsRow* m_checkRow;
    tunewell::SettingsPrimaryButton* m_checkButton;
    bool m_isChecking = false;
};

} // namespace quayline
