#pragma once

#include <QWidget>

#include <memory>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsSection;
}

namespace quayline {

class SettingsAppListRows;
class SettingsChanges;

// The Apps & Profiles page's two app lists: the running apps the dock never shows (`hiddenRunningApps`), and the
// apps kept clear of accessibility observation and queries (`accessibilityExcludedApps`). It only stores the lists;
// the page tells the window package of a change.
class ExcludedAppsSection : public QWidget {
    Q_OBJECT
public:
    explicit ExcludedAppsSection(platform::Platform* platform, QWidget* parent = nullptr);
    ~ExcludedAppsSection() override;

    tunewell::SettingsSection& runningAppsSection() const { return *m_runningSection; }
    tunewell::SettingsSection& isolationSection() const { return *m_isolationSection; }
    SettingsAppListRows& excludedRunningApps() const { return *m_runningApps; }
    SettingsAppListRows& isolatedApps() const { return *m_isolatedApps; }

    void sync();

private:
    tunewell::SettingsSection* m_runningSection;
    tunewell::SettingsSection* m_isolationSection;
    SettingsAppListRows* m_runningApps;
    SettingsAppListRows* m_isolatedApps;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
