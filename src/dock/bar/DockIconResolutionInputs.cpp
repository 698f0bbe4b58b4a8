/*
 * Copies the settings that decide a bar's cells into one comparable value, so that a change to
 * some other setting leaves it equal to the last one. A setting that starts to affect the cells
 * needs both a field in the struct and a line here.
 */
#include "dock/bar/DockIconResolutionInputs.h"

#include "dock/DockSettings.h"

namespace quayline {

DockIconResolutionInputs DockIconResolutionInputs::fromSettings(const DockSettings& settings, QString profileId) {
    DockIconResolutionInputs inputs;
    // Filled by position: scales, then padding, then size.
    inputs.iconMetrics = {settings.customIconScales, settings.iconInsetPadding, settings.iconSize};
    inputs.profileId = std::move(profileId);
    inputs.cardTintEnabled = settings.tintIconCardsWithAppColors;
    inputs.showWindowlessRunningApps = settings.showWindowlessRunningApps;
    inputs.showAppLessMinimizedWindows = settings.showAppLessMinimizedWindows;
    inputs.surfaceAllMinimizedWindows = settings.surfaceAllMinimizedWindows;
    inputs.showGroupedAppsWhenRunning = settings.showGroupedAppsWhenRunning;
    inputs.runningAppSortOrder = settings.runningAppSortOrder;
    inputs.sortOpenAppGroupMembersFirst = settings.sortOpenAppGroupMembersFirst;
    inputs.hiddenRunningApps = settings.hiddenRunningApps;
    inputs.ungroupedWindowApps = settings.ungroupedWindowApps;
    return inputs;
}

} // namespace quayline
