#pragma once

#include "tunewell/SettingsSection.h"

#include <QString>

#include <functional>

namespace tunewell {
class SettingsPicker;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

// The "Click Behavior" section of the Interactions page: what a click on the focused app's icon does (with its
// single-window fallback under Cycle Windows), the middle click and the removal confirmation.
class InteractionsClickBehaviorSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    // The reveal command's title of the chosen file manager; empty keeps the action's own label.
    using RevealTitle = std::function<QString()>;

    // `offersExpose`: whether the desktop can show an app's windows on its own (a system dock's tile can; X11 cannot).
    explicit InteractionsClickBehaviorSection(RevealTitle revealTitle = {}, bool offersExpose = true,
                                              QWidget* parent = nullptr);

    // Every icon gesture action in order, the reveal action named after the chosen file manager; Show Exposé only
    // where `offersExpose`.
    static void addIconGestureActions(tunewell::SettingsPicker& picker, const RevealTitle& revealTitle,
                                      bool offersExpose);

    tunewell::SettingsPicker& clickActiveAppPicker() const { return *m_clickAction; }
    tunewell::SettingsPicker& singleWindowFallbackPicker() const { return *m_fallback; }
    QWidget* singleWindowFallbackRow() const { return m_fallbackRow; }
    tunewell::SettingsPicker& middleClickPicker() const { return *m_middleClick; }
    tunewell::SettingsToggle& confirmRemovalToggle() const { return *m_confirmRemoval; }

    void sync();

private:
    tunewell::SettingsPicker* m_clickAction;
    tunewell::SettingsPicker* m_fallback;
    QWidget* m_fallbackRow;
    tunewell::SettingsPicker* m_middleClick;
    tunewell::SettingsToggle* m_confirmRemoval;
};

} // namespace quayline
