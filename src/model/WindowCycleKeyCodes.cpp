#include "model/WindowCycleKeyCodes.h"

#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"

#include <mutex>

namespace quayline {

namespace {

std::mutex lookupMutex;

RecordedShortcutKeyCodeLookup& installedLookup() {
    static RecordedShortcutKeyCodeLookup lookup;
    return lookup;
}

} // namespace

void setRecordedShortcutKeyCodeLookup(RecordedShortcutKeyCodeLookup lookup) {
    const std::lock_guard lock(lookupMutex);
    installedLookup() = std::move(lookup);
}

std::optional<std::uint16_t> recordedShortcutKeyCode(const QString& name) {
    RecordedShortcutKeyCodeLookup lookup;
    {
        const std::lock_guard lock(lookupMutex);
        lookup = installedLookup();
    }
    return lookup ? lookup(name) : std::nullopt;
}

std::optional<std::uint16_t> currentWindowCycleConfirmKeyCode() {
    if (SettingsStore::read(SettingsKeys::windowCycleConfirmKeyDisabled())) return std::nullopt;
    if (const auto recorded = recordedShortcutKeyCode(windowCycleConfirmKeyName())) return recorded;
    return SettingsStore::read(SettingsKeys::windowCycleConfirmKeyCode());
}

std::optional<std::uint16_t> currentWindowCycleBackKeyCode() {
    return recordedShortcutKeyCode(windowCycleBackKeyName());
}

} // namespace quayline
