#pragma once

#include "model/FileItem.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform {
class FileLocations;
class Platform;
} // namespace platform

namespace quayline {

// Where the tray keeps its files and how the shelf folder follows the tray. Every file-system failure is passed
// over: the operation does less (no entry, an empty restore, a skipped file). Both folders are made 0700 and not
// used when they are links or another user's. Main thread.
namespace FileTrayFolders {

// `fileTrayPersistItems`, read at every call.
bool persists();
// The shelf folder while items persist, else the temporary drop folder (not created).
std::optional<QString> trayStorageFolder(const platform::FileLocations& locations);
// The URL's path is the folder's or lies under it (by name, links not resolved).
bool isURLInsideFolder(const QUrl& url, const QString& folder);
// The key shelf entries and tray entries are matched by: a file's resolved path, else the URL itself.
QString shelfMatchKey(const QUrl& url);
// `name` in the folder, or, when that is taken, the name with "-" and eight characters of a new UUID before
// its extension (one retry, not tested again); a new UUID for an empty name.
QString uniqueFileName(const QString& folder, const QString& name);

// Moves a file of the drop folder into the shelf folder while items persist; the new URL, or nothing when
// nothing moved. Never replaces a file of the shelf.
std::optional<QUrl> moveIntoShelfFolder(const platform::FileLocations& locations, const QUrl& url);
// The tray that the shelf folder keeps, newest first; entries that stand for nothing, and later ones that stand
// for what an earlier one does, are deleted. Empty, without touching the disk, while items do not persist.
QList<FileItem> loadPersistedTrayItems(const platform::FileLocations& locations);
// Brings the shelf folder in line with the tray: deletes entries that stand for no tray entry (except the
// files named in `held`, which a drag out of the tray still offers), links files that live elsewhere and
// writes link files for web links; notes the tray's order in a hidden file beside them, which restoring follows.
// Does nothing while items do not persist.
void pruneShelfFolder(const platform::FileLocations& locations, const QList<FileItem>& items,
                      const QSet<QString>& held = {});
// What a shelf entry stands for: a link's target while it exists, a link file's web URL, else the entry.
std::optional<QUrl> resolveShelfEntry(const QString& shelfFolder, const QString& entryPath, bool isSymbolicLink);
// The "URL" of a link file (any property-list format), nothing when it holds no web URL.
std::optional<QUrl> readWeblocURL(const QString& path);
// Writes a link file for the web URL into the shelf folder, named after its host; its path.
std::optional<QString> writeWeblocFile(const platform::FileLocations& locations, const QUrl& url);
// Writes `data` as a new file `name` in the open-or-made tray folder, whole or not at all, never over
// another file; its path, or nothing.
std::optional<QString> writeNewFile(const QString& folder, const QString& name, const QByteArray& data);

} // namespace FileTrayFolders

// Launch-time clean-up of the file tray's folders; every failure is ignored.
// Deletes "VovudidaZovDrops" in the user's temporary folder with its content.
void removeTemporaryDropsFolder(platform::Platform& platform);
// Deletes the shelf folder ("VovudidaZov/Shelf" under Application Support) unless tray items persist; while they
// do, deletes the half-written hidden files a stopped run left in it, once older than this.
constexpr int staleTrayWriteSeconds = 60;
void removeShelfFolderUnlessPersisted(platform::Platform& platform);

// Tests: restoring reads no birth times, as on a file system that keeps none.
void ignoreShelfBirthTimesForTesting(bool ignore);

} // namespace quayline
