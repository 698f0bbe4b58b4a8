#pragma once

#include "tunewell/SettingsSection.h"

#include <memory>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsToggle;
}

namespace quayline {

class SettingsAppListRows;
class SettingsChanges;

// "Ungrouped Windows": the apps whose windows the dock shows as icons of their own (`ungroupedWindowApps`), and
// whether those icons carry their window's title (`ungroupedWindowTitleLabels`). The two are independent.
class UngroupedWindowAppsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit UngroupedWindowAppsSection(platform::Platform* platform, QWidget* parent = nullptr);
    ~UngroupedWindowAppsSection() override;

    SettingsAppListRows& apps() const { return *m_apps; }
    tunewell::SettingsToggle& titleLabelsToggle() const { return *m_titleLabels; }

    void sync();

private:
    SettingsAppListRows* m_apps;
    tunewell::SettingsToggle* m_titleLabels;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
