/*
 * Collects the three icon settings into one value by separate reads, so a later settings change
 * shows only in a new call.
 */
#include "model/DockItemIconMetrics.h"

#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

DockItemIconMetrics DockItemIconMetrics::current() {
    DockItemIconMetrics metrics;
    metrics.customIconScales = SettingsStore::read(SettingsKeys::customIconScales());
    metrics.iconInsetPadding = SettingsStore::read(SettingsKeys::iconInsetPadding());
    metrics.dockIconSize = SettingsStore::read(SettingsKeys::dockIconSize());
    return metrics;
}

} // namespace quayline
