#pragma once

namespace platform {
class Platform;
}

namespace quayline {

// Launch-time clean-up of the file tray's folders; every failure is ignored.
// Deletes "VovudidaZovDrops" in the user's temporary folder with its content.
void removeTemporaryDropsFolder(platform::Platform& platform);
// Deletes the shelf folder ("VovudidaZov/Shelf" under Application Support) unless tray items persist.
void removeShelfFolderUnlessPersisted(platform::Platform& platform);

} // namespace quayline
