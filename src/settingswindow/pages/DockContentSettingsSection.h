#pragma once

#include "model/DockConfiguration.h"
#include "tunewell/SettingsSection.h"

#include <memory>

namespace tunewell {
class SettingsAdvancedSection;
class SettingsCGFloatSlider;
class SettingsNote;
class SettingsPicker;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class AppActionsProtocol;
class RovOzuviReturnSettings;
class RunningAppsProfileExclusionMenu;
class SettingsChanges;

// The "Content" section: what the dock shows besides the pinned items (running apps and their order, Handoff,
// minimized-window tiles, the end Trash, separators around edge widgets, folders, RovOzuvi, indicators, badges).
// Rows whose condition fails are absent. Badge polling and minimized-window tracking follow their switches at
// once in the running application; without application actions only the settings are written.
class DockContentSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    // `offersHandoff`: the desktop hands activities over from nearby devices (X11 does not).
    DockContentSettingsSection(AppActionsProtocol* appActions, DockConfiguration selectedConfiguration,
                               bool showsEdgeZoneControls, bool offersHandoff = true, QWidget* parent = nullptr);
    ~DockContentSettingsSection() override;

    // The configuration whose zones decide the separator rows.
    void setSelectedConfiguration(DockConfiguration configuration);
    void setShowsEdgeZoneControls(bool shows);

    tunewell::SettingsToggle& showRunningAppsToggle() const { return *m_showRunningApps; }
    tunewell::SettingsNote& runningAppsNote() const { return *m_runningAppsNote; }
    tunewell::SettingsAdvancedSection& runningAppOptions() const { return *m_runningAppOptions; }
    tunewell::SettingsPicker& runningAppOrderPicker() const { return *m_runningAppOrder; }
    tunewell::SettingsToggle& showTrashToggle() const { return *m_showTrash; }
    tunewell::SettingsToggle& leadingSeparatorToggle() const { return *m_leadingSeparator; }
    tunewell::SettingsToggle& trailingSeparatorToggle() const { return *m_trailingSeparator; }
    tunewell::SettingsToggle& appLessMinimizedToggle() const { return *m_appLessMinimized; }
    tunewell::SettingsToggle& notificationBadgesToggle() const { return *m_notificationBadges; }
    tunewell::SettingsCGFloatSlider& badgeIntervalSlider() const { return *m_badgeInterval; }
    RovOzuviReturnSettings& rovOzuviReturnSettings() const { return *m_rovOzuviReturn; }
    RunningAppsProfileExclusionMenu& runningAppsExclusionMenu() const { return *m_excludedProfiles; }

    // Reads the settings and the profiles again and shows the rows they call for.
    void sync();

private:
    void addToggleRow(tunewell::SettingsToggle* toggle, QWidget*& wrapper, bool indented);

    AppActionsProtocol* m_appActions;
    DockConfiguration m_configuration;
    bool m_showsEdgeZoneControls;
    tunewell::SettingsToggle* m_showRunningApps = nullptr;
    tunewell::SettingsNote* m_runningAppsNote = nullptr;
    QWidget* m_runningAppsNoteRow = nullptr;
    tunewell::SettingsAdvancedSection* m_runningAppOptions = nullptr;
    QWidget* m_runningAppOptionsRow = nullptr;
    tunewell::SettingsToggle* m_windowlessApps = nullptr;
    tunewell::SettingsToggle* m_groupedAppsWhenRunning = nullptr;
    tunewell::SettingsToggle* m_runningSeparator = nullptr;
    RunningAppsProfileExclusionMenu* m_excludedProfiles = nullptr;
    tunewell::SettingsPicker* m_runningAppOrder = nullptr;
    tunewell::SettingsToggle* m_openGroupAppsFirst = nullptr;
    tunewell::SettingsToggle* m_handoff = nullptr;
    tunewell::SettingsToggle* m_appLessMinimized = nullptr;
    tunewell::SettingsToggle* m_allMinimized = nullptr;
    QWidget* m_allMinimizedRow = nullptr;
    tunewell::SettingsToggle* m_showTrash = nullptr;
    tunewell::SettingsToggle* m_leadingSeparator = nullptr;
    tunewell::SettingsToggle* m_trailingSeparator = nullptr;
    tunewell::SettingsToggle* m_expandFolders = nullptr;
    tunewell::SettingsToggle* m_rovOzuvi = nullptr;
    RovOzuviReturnSettings* m_rovOzuviReturn = nullptr;
    tunewell::SettingsToggle* m_enhancedIndicators = nullptr;
    tunewell::SettingsToggle* m_singleWindowDot = nullptr;
    QWidget* m_singleWindowDotRow = nullptr;
    tunewell::SettingsToggle* m_notificationBadges = nullptr;
    tunewell::SettingsCGFloatSlider* m_badgeInterval = nullptr;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
