#pragma once

#include <QWidget>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsSection;
}

namespace quayline {

class SettingsAppListRows;

// The Apps & Profiles page's two app lists: the running apps the dock never shows (`hiddenRunningApps`), and the
// apps kept clear of accessibility observation and queries (`accessibilityExcludedApps`). It only stores the lists;
// the page tells the window package of a change. The lists follow their settings on their own.
class ExcludedAppsSection : public QWidget {
    Q_OBJECT
public:
    explicit ExcludedAppsSection(platform::Platform* platform, QWidget* parent = nullptr);
    ~ExcludedAppsSection() override;

    tunewell::SettingsSection& runningAppsSection() const { return *m_runningSection; }
    tunewell::SettingsSection& isolationSection() const { return *m_isolationSection; }
    SettingsAppListRows& excludedRunningApps() const { return *m_runningApps; }
    SettingsAppListRows& isolatedApps() const { return *m_isolatedApps; }

private:
    tunewell::SettingsSection* m_runningSection;
    tunewell::SettingsSection* m_isolationSection;
    SettingsAppListRows* m_runningApps;
    SettingsAppListRows* m_isolatedApps;
};

} // namespace quayline
