#pragma once

#include "tunewell/SettingsSection.h"

namespace tunewell {
class SettingsCGFloatSlider;
}

namespace quayline {

// The "Behavior" section of the widget stack settings: how long a stack scrolled away from its starred widget
// waits before it returns there.
class WidgetStackBehaviorSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit WidgetStackBehaviorSettingsSection(QWidget* parent = nullptr);

    tunewell::SettingsCGFloatSlider& autoReturnDelaySlider() const { return *m_autoReturnDelay; }

    void sync();

private:
    tunewell::SettingsCGFloatSlider* m_autoReturnDelay;
};

} // namespace quayline
