/*
 * Builds the two rows for ungrouped windows and keeps them in step with the settings store. A
 * change reported for either key runs sync(), which brings both rows up to date whichever key it
 * was.
 */
#include "settingswindow/pages/UngroupedWindowAppsSection.h"

#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/SettingsAppListRows.h"

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

} // namespace

UngroupedWindowAppsSection::UngroupedWindowAppsSection(platform::Platform* platform, QWidget* parent)
    : tunewell::SettingsSection(text("Ungrouped Windows", "Settings section title"), parent) {
    m_apps = new SettingsAppListRows(
        controlTitle("Ungrouped Windows"), description("Show each window of these apps as its own icon in the dock."),
        Keys::ungroupedWindowApps(), QStringLiteral("dock.ungroupedWindowApps"),
        text("Ungroup Windows of Apps", "App picker title for ungrouped window apps"), 0, false, {}, platform);
    addRow(m_apps);
    m_titleLabels = boundToggle(Keys::ungroupedWindowTitleLabels(), "dock.ungroupedWindowTitleLabels",
                                controlTitle("Show Window Titles"),
                                description("Overlay each ungrouped window's icon with its window title."));
    addRow(m_titleLabels);

    // The two keys sync() depends on; a row added here with a key of its own needs that key in
    // this list too.
    m_changes = SettingsStore::changes({&Keys::ungroupedWindowApps(), &Keys::ungroupedWindowTitleLabels()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &UngroupedWindowAppsSection::sync);
    // Changes reported before the connect do not reach this view, so the first fill is done by
    // hand.
    sync();
}

// Defined here because deleting through the unique_ptr needs the full SettingsChanges, which the
// header only declares.
UngroupedWindowAppsSection::~UngroupedWindowAppsSection() = default;

void UngroupedWindowAppsSection::sync() {
    m_apps->sync();
    m_titleLabels->setChecked(SettingsStore::read(Keys::ungroupedWindowTitleLabels()));
}

} // namespace quayline
