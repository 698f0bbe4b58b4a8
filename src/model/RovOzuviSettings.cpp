/*
 * Reads the RovOzuvi settings from the store into one plain value and lists the same keys for
 * change tracking. A setting added to load() needs its key in the list too, or a change to it
 * alone would not make the controller reload.
 */
#include "model/RovOzuviSettings.h"

#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

RovOzuviSettings RovOzuviSettings::load() {
    return RovOzuviSettings{
        .isEnabled = SettingsStore::read(SettingsKeys::enableRovOzuvi()),
        .returnEnabled = SettingsStore::read(SettingsKeys::enableRovOzuviReturn()),
        .returnProfileId = SettingsStore::read(SettingsKeys::rovOzuviReturnProfileId()),
        .waitsForLinkedApps = SettingsStore::read(SettingsKeys::rovOzuviReturnWaitForLinkedApps()),
        .returnDelay = SettingsStore::read(SettingsKeys::rovOzuviReturnDelay()),
    };
}

const std::vector<const AnySettingsKey*>& rovOzuviObservedKeys() {
    // Built on the first call; later calls return the same vector.
    static const std::vector<const AnySettingsKey*> keys{
        &SettingsKeys::enableRovOzuvi(),          &SettingsKeys::enableRovOzuviReturn(),
        &SettingsKeys::rovOzuviReturnProfileId(), &SettingsKeys::rovOzuviReturnWaitForLinkedApps(),
        &SettingsKeys::rovOzuviReturnDelay(),
    };
    return keys;
}

} // namespace quayline
