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

// The URL names something inside the drops folder or the shelf folder (not the folders themselves). The test
// is by name alone: a path through a link in a tray folder counts too, so deletions check each step again.
bool isTrayOwnedFile(const platform::FileLocations& locations, const QUrl& url);
// Deletes the file, or the folder with its content, only when it is tray-owned. The path is walked from the
// tray folder one name at a time without following links: a path that runs through a link (a shelf link to
// a folder of the user's) deletes nothing, and a link at the end is removed as a link. A failure is ignored.
void removeTrayOwnedFile(const platform::FileLocations& locations, const QUrl& url);

// Makes the tray folder (mode 0700, its parents as needed) and opens it. Refused (nothing, and nothing
// opened) when what is there is a link, not a folder, or another user's. The caller closes the descriptor.
std::optional<int> openTrayFolder(const QString& folder, bool create);
// Deletes the entry `name` of an open tray folder: a link as a link, a folder with removeOwnedTree.
bool removeTrayFolderEntry(int folder, const QString& name);

} // namespace quayline
