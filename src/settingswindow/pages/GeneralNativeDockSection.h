#pragma once

#include "settingswindow/SettingsPageHooks.h"
#include "tunewell/SettingsSection.h"

#include <functional>

namespace tunewell {
class SettingsNote;
class SettingsOpeningFrame;
class SettingsSegmentedPicker;
class SettingsSwitch;
} // namespace tunewell

namespace quayline {

// The "Native Dock" section: hiding the desktop's own dock, moving it to another edge, and whether it comes back
// when the application quits. Switching the hiding runs the system Dock helpers at once and rebuilds the dock
// windows 1.5 s later (through `rebuildLater`).
class GeneralNativeDockSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    // `newerSystem`: the desktop's dock has a Mission Control to stay out of.
    GeneralNativeDockSection(SettingsPageHooks hooks, bool newerSystem, std::function<void()> rebuildLater,
                             QWidget* parent = nullptr);

    tunewell::SettingsSwitch& hideSwitch() const { return *m_hide; }
    QWidget* hiddenOptions() const { return m_hiddenOptions; }
    tunewell::SettingsSegmentedPicker& positionPicker() const { return *m_position; }
    // The recommendation, none while the system Dock stands where it is recommended.
    tunewell::SettingsNote* recommendationNote() const { return m_recommendation; }
    tunewell::SettingsSwitch& restoreSwitch() const { return *m_restore; }
    // None where the desktop's dock has no Mission Control.
    tunewell::SettingsSwitch* missionControlSwitch() const { return m_missionControl; }

    // The note that recommends an edge for the system Dock away from the dock's; empty where it already stands there.
    static QString recommendationText();

    // The "Hide Native Dock" switch's write.
    void setNativeDockHidden(bool hidden);
    void sync();

private:
    SettingsPageHooks m_hooks;
    std::function<void()> m_rebuildLater;
    tunewell::SettingsSwitch* m_hide;
    QWidget* m_hiddenOptions;
    tunewell::SettingsOpeningFrame* m_hiddenFrame;
    bool m_showsHiddenOptions = false;
    bool m_animatesNextChange = false;
    tunewell::SettingsSegmentedPicker* m_position;
    QWidget* m_recommendationHolder;
    tunewell::SettingsNote* m_recommendation = nullptr;
    tunewell::SettingsSwitch* m_restore;
    tunewell::SettingsSwitch* m_missionControl = nullptr;
};

} // namespace quayline
