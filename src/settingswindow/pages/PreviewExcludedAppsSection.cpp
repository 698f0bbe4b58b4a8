/*
 * Fills a settings section with a single app list bound to the preview exclusion key. The section
 * passes the texts, the key and the search id on and keeps no copy of the set.
 */
#include "settingswindow/pages/PreviewExcludedAppsSection.h"

#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/SettingsAppListRows.h"

namespace quayline {
namespace {

using namespace generalSettingsRows;

} // namespace

PreviewExcludedAppsSection::PreviewExcludedAppsSection(platform::Platform* platform, QWidget* parent)
    : tunewell::SettingsSection(text("Excluded Apps", "Settings section title"), parent) {
    // The empty braces stand where the last-window quit list passes the file viewer's id: this
    // list names no app to leave out.
    m_apps = new SettingsAppListRows(
        controlTitle("Exclude From Previews"),
        description("These apps are never captured or shown in dock previews, the Alt-Tab switcher, or Reride"),
        SettingsKeys::previewExcludedApps(), QStringLiteral("previews.excludedApps"),
        text("Exclude Apps From Previews", "App picker title for excluding apps from previews"), 0, false, {},
        platform);
    addRow(m_apps);
}

PreviewExcludedAppsSection::~PreviewExcludedAppsSection() = default;

} // namespace quayline
