/*
 * Answers whether a dropped address is a volume or a file that can be trashed, and passes eject
 * requests and move results on. Addresses are turned into cleaned local paths first, because the
 * comparisons with mount points and the tray's drop folder are plain text comparisons.
 */
#include "dock/cells/TrashHelpers.h"

#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/TrashLocationProbes.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>

#include <sys/stat.h>

namespace quayline::TrashHelpers {

namespace {

// `path` must already be cleaned. The added slash keeps "/a/drops2" from counting as inside
// "/a/drops"; the root folder already ends in one.
bool isInside(const QString& path, const QString& folder) {
    const QString root = QDir::cleanPath(folder);
    return path == root || path.startsWith(root == u"/" ? root : root + u'/');
}

} // namespace

bool isTrashableFileURL(const platform::FileLocations& locations, const QUrl& url) {
    const std::optional<QString> local = localFilePathOfURL(url);
    if (!local) return false;
    const QString path = QDir::cleanPath(*local);
    if (const std::optional<QString> drops = trayDropsFolder(locations); drops && isInside(path, *drops))
        return false;
    struct stat info {};
    // lstat looks at the link itself, so a link whose target is missing still passes.
    return lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool isVolumeURL(const platform::FileLocations& locations, const QUrl& url) {
    const std::optional<QString> local = localFilePathOfURL(url);
    if (!local) return false;
    return TrashLocationProbes::mountPoints(locations).contains(QDir::cleanPath(*local));
}

bool dragPasteboardHoldsVolume(const platform::FileLocations& locations, const QMimeData& mimeData) {
    const QList<QUrl> files = draggedFileURLs(mimeData);
    if (files.isEmpty()) return false;
    // The mount table is read once for the whole drag, not once per file.
    const QStringList points = TrashLocationProbes::mountPoints(locations);
    for (const QUrl& file : files)
        if (points.contains(QDir::cleanPath(file.toLocalFile()))) return true;
    return false;
}

void ejectVolume(platform::Platform& platform, const QUrl& url) {
    platform.fileViewer().ejectVolume(url, {});
}

void recycleCompletionOnMain(const QList<QUrl>& moved, bool failed, std::function<void(bool)> completion) {
    if (!completion) return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    // A move that reports no error but moved nothing counts as not succeeded.
    const bool succeeded = !failed && !moved.isEmpty();
    QMetaObject::invokeMethod(
        application, [completion = std::move(completion), succeeded] { completion(succeeded); },
        Qt::QueuedConnection);
}

} // namespace quayline::TrashHelpers
