#pragma once

#include "settingswindow/pages/SettingsAppListRows.h"
#include "tunewell/SettingsSection.h"

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsPicker;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class LastWindowQuitAppListSettings;
class MinimizeIntoDockToggle;

// The "Window Actions" section of the Interactions page: minimizing into the dock, and quitting an app once its
// last window closes, for all apps, the selected ones or all but the selected ones.
class InteractionsWindowActionsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit InteractionsWindowActionsSection(platform::Platform& platform, QWidget* parent = nullptr);

    MinimizeIntoDockToggle& minimizeIntoDock() const { return *m_minimizeIntoDock; }
    tunewell::SettingsToggle& quitAfterLastWindowToggle() const { return *m_quit; }
    tunewell::SettingsPicker& scopePicker() const { return *m_scope; }
    QWidget* scopeRow() const { return m_scopeRow; }
    // The list of the current scope; null for All Apps or with the rule off.
    LastWindowQuitAppListSettings* appList() const { return m_appList; }

    void sync();

private:
    platform::Platform& m_platform;
    MinimizeIntoDockToggle* m_minimizeIntoDock;
    tunewell::SettingsToggle* m_quit;
    tunewell::SettingsPicker* m_scope;
    QWidget* m_scopeRow;
    QWidget* m_listHolder;
    LastWindowQuitAppListSettings* m_appList = nullptr;
};

} // namespace quayline
