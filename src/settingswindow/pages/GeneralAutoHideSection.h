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

    // `newerSystem`: the desktop's own dock has an App Exposé to reveal in.
    explicit GeneralAutoHideSection(bool newerSystem, QWidget* parent = nullptr);

    tunewell::SettingsToggle& autoHideToggle() const { return *m_autoHide; }
    QWidget* options() const { return m_options; }
    tunewell::SettingsPicker& modePicker() const { return *m_mode; }
    tunewell::SettingsToggle& missionControlToggle() const { return *m_missionControl; }
    tunewell::SettingsCGFloatSlider& showDelaySlider() const { return *m_showDelay; }
    tunewell::SettingsCGFloatSlider& animationSpeedSlider() const { return *m_animationSpeed; }

    void sync();

private:
    tunewell::SettingsToggle* m_autoHide;
    QWidget* m_options;
    tunewell::SettingsPicker* m_mode;
    tunewell::SettingsToggle* m_revealInDockArea;
    tunewell::SettingsToggle* m_missionControl;
    tunewell::SettingsCGFloatSlider* m_showDelay;
    tunewell::SettingsCGFloatSlider* m_animationSpeed;
};

} // namespace quayline
