#include "panels/FileTrayFolders.h"

#include "core/OwnedFileRemoval.h"
#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

// Only the user's own temporary folder is used: without one there is no drop folder to clear.
void removeTemporaryDropsFolder(platform::Platform& platform) {
    const std::optional<QString> temporary = platform.fileLocations().temporaryDirectory();
    if (!temporary) return;
    removeOwnedTree(*temporary + QStringLiteral("/VovudidaZovDrops"));
}

void removeShelfFolderUnlessPersisted(platform::Platform& platform) {
    if (SettingsStore::read(SettingsKeys::fileTrayPersistItems())) return;
    removeOwnedTree(platform.fileLocations().productSupportDirectory() + QStringLiteral("/Shelf"));
}

} // namespace quayline
