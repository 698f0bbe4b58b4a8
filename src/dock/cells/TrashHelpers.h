#pragma once

#include <QList>
#include <QUrl>

#include <functional>

class QMimeData;

namespace platform {
class FileLocations;
class Platform;
} // namespace platform

namespace quayline {

// What the Trash tile and the Trash widget check before moving files to the Trash.
namespace TrashHelpers {

// A file that may go to the Trash: it exists (a link counts as itself) and lies outside the tray's drop folder,
// whose files are the tray's own.
bool isTrashableFileURL(const platform::FileLocations& locations, const QUrl& url);
// A local address naming a mount point of the mount table exactly; anything unreadable is no volume.
bool isVolumeURL(const platform::FileLocations& locations, const QUrl& url);
// Whether any file address the drag carries is a volume.
bool dragPasteboardHoldsVolume(const platform::FileLocations& locations, const QMimeData& mimeData);

// Ejects the volume (all of its drive's partitions), or unmounts it where it cannot be ejected; a failure is not
// reported.
void ejectVolume(platform::Platform& platform, const QUrl& url);

// The completion of a move to the Trash: on the main thread, `completion` learns whether anything moved without
// an error. Any thread.
void recycleCompletionOnMain(const QList<QUrl>& moved, bool failed, std::function<void(bool)> completion);

} // namespace TrashHelpers

} // namespace quayline
