/*
 * Stacks two titled sections, each holding one app list. Each list is handed its own setting key,
 * texts, picker title and the platform; the widget keeps no copy of the apps and has no logic for
 * editing them.
 */
#include "settingswindow/pages/ExcludedAppsSection.h"

#include "settings/store/RunningAppKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/SettingsAppListRows.h"
#include "tunewell/SettingsSection.h"

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

} // namespace

ExcludedAppsSection::ExcludedAppsSection(platform::Platform* platform, QWidget* parent)
    : QWidget(parent) {
    // No margins of its own, as the widget only groups the two sections; the spacing is the gap
    // between them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_runningSection = new tunewell::SettingsSection(text("Excluded Running Apps", "Settings section title"));
    m_runningApps = new SettingsAppListRows(
        controlTitle("Excluded Apps"), description("These apps won't appear in the running apps section of the dock"),
        Keys::hiddenRunningApps(), QStringLiteral("dock.excludedApps"),
        text("Exclude Running Apps", "App picker title for excluding running apps"), 0, false, {}, platform);
    m_runningSection->addRow(m_runningApps);
    layout->addWidget(m_runningSection);

    // The lists share only the platform. Each has its own key, so nothing here puts an app from
    // one list into the other.
    m_isolationSection = new tunewell::SettingsSection(text("Accessibility Isolation", "Settings section title"));
    m_isolatedApps = new SettingsAppListRows(
        controlTitle("Isolated Apps"),
        description("Quayline Pro won't observe or query these apps through accessibility. Use this for fragile apps "
                    "that misbehave when accessibility clients query them. Window previews and window info are "
                    "unavailable for isolated apps."),
        Keys::accessibilityExcludedApps(), QStringLiteral("dock.axExcludedApps"),
        text("Isolate Apps From Accessibility", "App picker title for accessibility isolation"), 0, false, {},
        platform);
    m_isolationSection->addRow(m_isolatedApps);
    layout->addWidget(m_isolationSection);
}

// The layout made the sections children of this widget, so Qt deletes them with it.
ExcludedAppsSection::~ExcludedAppsSection() = default;

} // namespace quayline
