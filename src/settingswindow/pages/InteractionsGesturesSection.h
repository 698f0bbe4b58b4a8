#pragma once

#include "tunewell/SettingsSection.h"

namespace tunewell {
class SettingsAdvancedSection;
class SettingsCGFloatSlider;
class SettingsPicker;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

// The "Gestures" section of the Interactions page: animation speed, haptics, bounce, tooltips, what a dropped file
// does, and under "Adjust timing & sensitivity" the long press, the scroll multiplier and the panels' animation.
class InteractionsGesturesSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit InteractionsGesturesSection(bool offersHaptics, QWidget* parent = nullptr);

    // Drawn at half opacity and disabled, or back at full.
    static void setDimmed(QWidget* row, bool dimmed);
    static bool isDimmed(const QWidget* row);

    tunewell::SettingsCGFloatSlider& animationSpeedSlider() const { return *m_animationSpeed; }
    tunewell::SettingsAdvancedSection& timing() const { return *m_timing; }
    tunewell::SettingsPicker& hapticPicker() const { return *m_haptic; }
    tunewell::SettingsToggle& hoverHapticsToggle() const { return *m_hoverHaptics; }
    QWidget* hoverHapticsRow() const { return m_hoverHapticsRow; }
    tunewell::SettingsToggle& bounceToggle() const { return *m_bounce; }
    tunewell::SettingsToggle& tooltipsToggle() const { return *m_tooltips; }
    tunewell::SettingsPicker& dropPicker() const { return *m_drop; }
    tunewell::SettingsCGFloatSlider& longPressSlider() const { return *m_longPress; }
    tunewell::SettingsCGFloatSlider& scrollSensitivitySlider() const { return *m_scrollSensitivity; }
    tunewell::SettingsPicker& panelStylePicker() const { return *m_panelStyle; }
    tunewell::SettingsCGFloatSlider& panelSpeedSlider() const { return *m_panelSpeed; }
    tunewell::SettingsCGFloatSlider& panelHideDelaySlider() const { return *m_panelHideDelay; }

    void sync();

private:
    tunewell::SettingsCGFloatSlider* m_animationSpeed;
    tunewell::SettingsAdvancedSection* m_timing;
    tunewell::SettingsPicker* m_haptic;
    tunewell::SettingsToggle* m_hoverHaptics;
    QWidget* m_hoverHapticsRow;
    tunewell::SettingsToggle* m_bounce;
    tunewell::SettingsToggle* m_tooltips;
    tunewell::SettingsPicker* m_drop;
    tunewell::SettingsCGFloatSlider* m_longPress;
    tunewell::SettingsCGFloatSlider* m_scrollSensitivity;
    tunewell::SettingsPicker* m_panelStyle;
    tunewell::SettingsCGFloatSlider* m_panelSpeed;
    tunewell::SettingsCGFloatSlider* m_panelHideDelay;
};

} // namespace quayline
