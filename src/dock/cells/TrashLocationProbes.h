#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class FileLocations;
}

namespace quayline {

// The file-system probes of the Trash monitor: which trash folders exist and how many items each holds.
// No state; every failure gives a neutral answer. They block on the file system, so the monitor counts
// away from the main thread.
namespace TrashLocationProbes {

// One trash folder: `path` is counted, `watchPath` is watched for changes.
struct TrashLocationPaths {
    QString path;
    QString watchPath;

    bool operator==(const TrashLocationPaths&) const = default;
};

struct EntryCount {
    int count = 0;
    bool failed = false;
};

// The home folder's "Library/Mobile Documents/.Trash".
QString iCloudTrashPath(const platform::FileLocations& locations);
// Whether the folder that holds the iCloud Drive trash exists.
bool iCloudTrashFolderExists(const platform::FileLocations& locations);
// The per-user trash folders of every shown, local, writable volume other than the root file system, in
// the mount table's order: "<volume>/.Trash/<uid>" where the volume has a shared ".Trash" folder that
// the desktop may use (a real folder with the sticky bit), and "<volume>/.Trash-<uid>".
QList<TrashLocationPaths> mountedVolumeTrashLocations(const platform::FileLocations& locations);
// Every mount point of the mount table, in its order, each once.
QStringList mountPoints(const platform::FileLocations& locations);
// The most items a trash folder is counted to: the dock shows only whether the Trash is full, so a folder
// of a million entries is not read to its end on every recount.
inline constexpr int trashCountLimit = 100;

// The entries of a folder (".DS_Store" included), reading no further than `limit` entries, or a failure.
EntryCount directoryEntryCount(const QString& path, int limit);
// The items of one trash folder: its entries other than ".DS_Store", at most `trashCountLimit`; 0 for
// anything but a readable folder.
int trashItemCount(const QString& path);

} // namespace TrashLocationProbes

} // namespace quayline
