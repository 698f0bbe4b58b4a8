#pragma once

namespace platform {
class Platform;
}

namespace quayline {

// Launch-time housekeeping, run once by the launch sequence on the main thread.

// Claims the single-instance name on the session bus; an older copy that holds it is asked to quit.
void terminateOtherInstances(platform::Platform& platform);

// The Edit menu with Cut, Copy, Paste and Select All.
void installEditMenu();

// The per-display settings dictionaries whose keys are stable screen identifiers.
enum class DisplayKeyedSetting {
    displayDockEnabledMapping,
    displayProfileMapping,
    displayDockPositionMapping,
    displayDockPinOffsetMapping,
};

// Re-keys one dictionary to the current form of the stable screen identifier; writes only on a change.
void migrateDisplayKeyedSettings(DisplayKeyedSetting setting);

// Merges `controlPanelSections` and `shelfPageList` with their built-in defaults; writes only on a change.
void reconcileStoredLists();

} // namespace quayline
