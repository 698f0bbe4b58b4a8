#pragma once

#include "settingswindow/pages/InteractionsClickBehaviorSection.h"
#include "tunewell/SettingsSection.h"

#include <array>

namespace tunewell {
class SettingsPicker;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

// The "Icon Gestures" section of the Interactions page: pinch and swipe on running app icons, one action each.
class InteractionsIconGesturesSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    enum Gesture { pinchIn, pinchOut, swipeToward };

    explicit InteractionsIconGesturesSection(const InteractionsClickBehaviorSection::RevealTitle& revealTitle = {},
                                             bool offersExpose = true, QWidget* parent = nullptr);

    tunewell::SettingsToggle& enableToggle() const { return *m_enable; }
    tunewell::SettingsPicker& gesturePicker(Gesture gesture) const { return *m_pickers.at(gesture); }
    QWidget* gestureRows() const { return m_gestureRows; }

    void sync();

private:
    tunewell::SettingsToggle* m_enable;
    QWidget* m_gestureRows;
    std::array<tunewell::SettingsPicker*, 3> m_pickers{};
};

} // namespace quayline
