#include "panels/FileTrayFolders.h"

#include "core/OwnedFileRemoval.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

// Only the user's own temporary folder is used: without one there is no drop folder to clear.
void removeTemporaryDropsFolder(platform::Platform& platform) {
    if (const std::optional<QString> drops = trayDropsFolder(platform.fileLocations())) removeOwnedTree(*drops);
}

void removeShelfFolderUnlessPersisted(platform::Platform& platform) {
    if (SettingsStore::read(SettingsKeys::fileTrayPersistItems())) return;
    removeOwnedTree(trayShelfFolder(platform.fileLocations()));
}

} // namespace quayline
