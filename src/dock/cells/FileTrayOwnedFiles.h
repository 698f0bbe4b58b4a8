#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace platform {
class FileLocations;
}

namespace quayline {

// The tray's own storage: where it keeps the files dropped on it and its shelf copies.
// "VovudidaZovDrops" in the user's temporary folder; none without that folder.
std::optional<QString> trayDropsFolder(const platform::FileLocations& locations);
// "VovudidaZov/Shelf" under Application Support.
QString trayShelfFolder(const platform::FileLocations& locations);

// The URL names something inside the drops folder or the shelf folder (not the folders themselves).
bool isTrayOwnedFile(const platform::FileLocations& locations, const QUrl& url);
// Deletes the file, or the folder with its content, only when it is tray-owned; links are removed as links
// and never followed. A failure is ignored.
void removeTrayOwnedFile(const platform::FileLocations& locations, const QUrl& url);

} // namespace quayline
