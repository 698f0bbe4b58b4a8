#pragma once

#include "model/DockProfile.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace tunewell {
class SettingsCGFloatSlider;
class SettingsPicker;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class SettingsChanges;

// The controls of RovOzuvi's return to another profile, bound to their settings: the return switch
// and, while it is on, the profile to return to, the wait for the linked apps' windows and the delay.
class RovOzuviReturnSettings : public QWidget {
    Q_OBJECT
public:
    explicit RovOzuviReturnSettings(std::vector<DockProfile> profiles, QWidget* parent = nullptr);
    ~RovOzuviReturnSettings() override;

    void setProfiles(std::vector<DockProfile> profiles);
    std::vector<DockProfile> enabledProfiles() const;
    // The stored return profile when an enabled profile has that id, else none ("Previous Profile").
    std::optional<QString> returnProfileSelection() const;
    // Stores the id, or removes the stored value for none.
    void setReturnProfileSelection(const std::optional<QString>& profileId);

    tunewell::SettingsToggle* returnToggle() const { return m_returnToggle; }
    tunewell::SettingsPicker* profilePicker() const { return m_profilePicker; }
    tunewell::SettingsToggle* waitToggle() const { return m_waitToggle; }
    tunewell::SettingsCGFloatSlider* delaySlider() const { return m_delaySlider; }
    // The indented wrappers of the three return controls, shown only while the return is on.
    QList<QWidget*> returnControls() const { return m_returnControls; }

private:
    void refresh();
    void rebuildProfileOptions();

    std::vector<DockProfile> m_profiles;
    tunewell::SettingsToggle* m_returnToggle;
    tunewell::SettingsPicker* m_profilePicker = nullptr;
    tunewell::SettingsToggle* m_waitToggle;
    tunewell::SettingsCGFloatSlider* m_delaySlider;
    QWidget* m_pickerSlot;
    QList<QWidget*> m_returnControls;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
