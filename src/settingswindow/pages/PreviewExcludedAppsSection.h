#pragma once

#include "tunewell/SettingsSection.h"

namespace platform {
class Platform;
}

namespace quayline {

class SettingsAppListRows;

// "Excluded Apps": the apps that no window preview captures or shows (`previewExcludedApps`), in dock previews,
// the window switcher and Reride alike. The list follows its setting on its own.
class PreviewExcludedAppsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit PreviewExcludedAppsSection(platform::Platform* platform, QWidget* parent = nullptr);
    ~PreviewExcludedAppsSection() override;

    SettingsAppListRows& apps() const { return *m_apps; }

private:
    SettingsAppListRows* m_apps;
};

} // namespace quayline
