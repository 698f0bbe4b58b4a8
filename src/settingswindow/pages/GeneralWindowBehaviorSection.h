#pragma once

#include "settingswindow/pages/SettingsAppListRows.h"
#include "tunewell/SettingsSection.h"

namespace tunewell {
class SettingsAdvancedSection;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class AvoidDockOverlapToggle;
class HideInFullscreenToggle;

// The "Window Behavior" section: windows kept out of the dock area, the dock hidden for fullscreen windows, and
// the dock's layering over the desktop's overlays.
class GeneralWindowBehaviorSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    static constexpr int rowIndent = 40;

    // The excluded apps are picked from the platform's applications.
    explicit GeneralWindowBehaviorSection(platform::Platform* platform, QWidget* parent = nullptr);

    AvoidDockOverlapToggle& avoidDockOverlapToggle() const { return *m_avoidOverlap; }
    QWidget* overlapOptions() const { return m_overlapOptions; }
    tunewell::SettingsToggle& flushToggle() const { return *m_flush; }
    SettingsAppListRows& excludedApps() const { return *m_excludedApps; }
    HideInFullscreenToggle& hideInFullscreenToggle() const { return *m_hideInFullscreen; }
    QWidget* maximizedWindowsRow() const { return m_maximizedRow; }
    tunewell::SettingsAdvancedSection& layering() const { return *m_layering; }

    void sync(bool accessibilityGranted);

private:
    AvoidDockOverlapToggle* m_avoidOverlap;
    QWidget* m_overlapOptions;
    tunewell::SettingsToggle* m_flush;
    SettingsAppListRows* m_excludedApps;
    HideInFullscreenToggle* m_hideInFullscreen;
    QWidget* m_maximizedRow;
    tunewell::SettingsToggle* m_maximized;
    tunewell::SettingsToggle* m_keepAbove;
    tunewell::SettingsAdvancedSection* m_layering;
};

} // namespace quayline
