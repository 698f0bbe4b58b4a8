#pragma once

#include "platform/AppLifecycle.h"

#include <QString>
#include <QStringList>

namespace platform {
class Platform;
}

namespace quayline {

class AnySettingsKey;

// Launch-time housekeeping, run once by the launch sequence on the main thread.

// The bundle identifier without one trailing ".debug", so a debug build and the normal build count as
// copies of one application.
QString normalizedBundleIdentifier(const QString& bundleIdentifier);

// Ends every older running copy: it is handed the quit request with the single-instance name on the
// session bus and given a bounded time to finish its shutdown before it is forced. Logs
// "[Instance] terminating N other instance(s) of <identifier>" when there were any. A copy of this very program
// that took the name while this one started is asked to reopen instead (told on stderr): the outcome is
// then handedOver, and this copy ends. Starts the debug log's session unless it handed over.
platform::InstanceNameStatus terminateOtherInstances(platform::Platform& platform);

// The Edit menu with Cut, Copy, Paste and Select All.
void installEditMenu();

// The per-display settings dictionaries whose keys are stable screen identifiers.
enum class DisplayKeyedSetting {
    displayDockEnabledMapping,
    displayProfileMapping,
    displayDockPositionMapping,
    displayDockPinOffsetMapping,
};

// A stored per-display key in its current form: "vendor-model-serial-UUID" keys of earlier versions
// become "vendor-model-serial", or "vendor-model-UUID" when that is the identifier of a connected
// display (two identical displays with one serial are told apart by UUID). Everything else stays.
QString migrateDisplayKey(const QString& key, const QStringList& currentScreenIdentifiers = {});

// Re-keys one dictionary to the current form of the stable screen identifier, keeping every value as
// stored; writes only when a key changed. `currentScreenIdentifiers` are the stable identifiers of the
// displays connected now.
void migrateDisplayKeyedSettings(DisplayKeyedSetting setting, const QStringList& currentScreenIdentifiers = {});

// The same for any dictionary setting.
void migrateDisplayKeyedSettings(const AnySettingsKey& key, const QStringList& currentScreenIdentifiers);

// Merges `controlPanelSections` and `shelfPageList` with their built-in defaults; writes only on a change.
void reconcileStoredLists();

} // namespace quayline
