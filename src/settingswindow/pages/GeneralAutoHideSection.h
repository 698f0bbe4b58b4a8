#pragma once

#include "tunewell/SettingsSection.h"

namespace tunewell {
class SettingsAdvancedSection;
class SettingsCGFloatSlider;
class SettingsPicker;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

// The "Auto-Hide" section: whether and when the dock slides off screen, and how it comes back. The dock windows
// follow these settings themselves.
class GeneralAutoHideSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    static constexpr int rowIndent = 40;

    // `hasOverview`: the desktop has an overview of its windows that the dock can be revealed in (none has the
    // switch); `newerSystem`: that overview also shows one app's windows.
    GeneralAutoHideSection(bool hasOverview, bool newerSystem, QWidget* parent = nullptr);

    tunewell::SettingsToggle& autoHideToggle() const { return *m_autoHide; }
    QWidget* options() const { return m_options; }
    tunewell::SettingsPicker& modePicker() const { return *m_mode; }
    tunewell::SettingsToggle* missionControlToggle() const { return m_missionControl; }
    tunewell::SettingsCGFloatSlider& showDelaySlider() const { return *m_showDelay; }
    tunewell::SettingsCGFloatSlider& animationSpeedSlider() const { return *m_animationSpeed; }

    void sync();

private:
    tunewell::SettingsToggle* m_autoHide;
    QWidget* m_options;
    tunewell::SettingsPicker* m_mode;
    tunewell::SettingsToggle* m_revealInDockArea;
    tunewell::SettingsToggle* m_missionControl = nullptr;
    tunewell::SettingsCGFloatSlider* m_showDelay;
    tunewell::SettingsCGFloatSlider* m_animationSpeed;
};

} // namespace quayline
