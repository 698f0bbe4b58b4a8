/*
 * Decides by path name whether a URL belongs to the tray's drops or shelf folder, and deletes such
 * entries through directory descriptors instead of full paths. Removal first applies the name
 * test, then opens the matching root with openTrayFolder and steps down one component at a time,
 * so that removeTrayFolderEntry acts on a name inside a folder already held open. Nothing is kept
 * between calls.
 */
#include "dock/cells/FileTrayOwnedFiles.h"

#include "core/OwnedFileRemoval.h"
#include "platform/FileLocations.h"
#include "platform/FileViewer.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {

namespace {

// The added slash makes "/t/Shelf2/a" and "/t/Shelf" itself fall outside "/t/Shelf". Callers pass
// a path already cleaned, so no ".." is left to climb out of the prefix.
bool liesInside(const QString& path, const QString& folder) {
    return path.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

} // namespace

std::optional<QString> trayDropsFolder(const platform::FileLocations& locations) {
    const std::optional<QString> temporary = locations.temporaryDirectory();
    if (!temporary) return std::nullopt;
    return *temporary + QStringLiteral("/VovudidaZovDrops");
}

QString trayShelfFolder(const platform::FileLocations& locations) {
    return locations.productSupportDirectory() + QStringLiteral("/Shelf");
}

bool isTrayOwnedFile(const platform::FileLocations& locations, const QUrl& url) {
    if (!platform::FileViewer::isLocalFileURL(url)) return false;
    const QString path = QDir::cleanPath(url.path(QUrl::FullyDecoded));
    if (liesInside(path, trayShelfFolder(locations))) return true;
    const std::optional<QString> drops = trayDropsFolder(locations);
    return drops && liesInside(path, *drops);
}

std::optional<int> openTrayFolder(const QString& folder, bool create) {
    const QByteArray native = QFile::encodeName(QDir::cleanPath(folder));
    if (create) {
        // Only the parents are made here; the folder itself comes from mkdir, which sets its mode.
        // When it already exists mkdir fails, and the open below decides.
        QDir().mkpath(QFileInfo(QDir::cleanPath(folder)).path());
        ::mkdir(native.constData(), 0700);
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // The owner is read from the open descriptor, so the check is about the very folder that is
    // returned.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid()) {
        ::close(fd);
        return std::nullopt;
    }
    return fd;
}

bool removeTrayFolderEntry(int folder, const QString& name) {
    const QByteArray native = QFile::encodeName(name);
    struct stat info {};
    if (::fstatat(folder, native.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISDIR(info.st_mode)) return removeOwnedTreeAt(folder, name);
    return ::unlinkat(folder, native.constData(), 0) == 0;
}

void removeTrayOwnedFile(const platform::FileLocations& locations, const QUrl& url) {
    if (!isTrayOwnedFile(locations, url)) return;
    const QString path = QDir::cleanPath(url.path(QUrl::FullyDecoded));
    QString root = trayShelfFolder(locations);
    if (!liesInside(path, root)) root = trayDropsFolder(locations).value_or(QString());
    root = QDir::cleanPath(root);
    // With the root "/t/Shelf", the path "/t/Shelf/a/b.txt" gives "a" and "b.txt": the loop opens
    // "a", and "b.txt" is deleted relative to it.
    const QStringList names = path.mid(root.size() + 1).split(QLatin1Char('/'));
    const std::optional<int> opened = openTrayFolder(root, false);
    if (!opened) return;
    int folder = *opened;
    for (qsizetype step = 0; step + 1 < names.size() && folder >= 0; ++step) {
        // O_NOFOLLOW: a link on the way means the file is not really the tray's.
        const int next = ::openat(folder, QFile::encodeName(names[step]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(folder);
        // A failed open stores a negative value, which ends the loop; the parent is closed by
        // then, so the early return leaks nothing.
        folder = next;
    }
    if (folder < 0) return;
    removeTrayFolderEntry(folder, names.last());
    ::close(folder);
}

} // namespace quayline
