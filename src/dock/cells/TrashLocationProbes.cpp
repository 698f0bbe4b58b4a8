#include "dock/cells/TrashLocationProbes.h"

#include "platform/FileLocations.h"
#include "platform/MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline::TrashLocationProbes {

namespace {

// A shared trash folder is used only when it is a real folder with the sticky bit, so that nobody can
// take over another user's folder in it.
bool isSharedTrashUsable(const QString& folder) {
    struct stat info {};
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX);
}

} // namespace

QString iCloudTrashPath(const platform::FileLocations& locations) {
    return locations.homeDirectory() + QStringLiteral("/Library/Mobile Documents/.Trash");
}

bool iCloudTrashFolderExists(const platform::FileLocations& locations) {
    return QFileInfo(QFileInfo(iCloudTrashPath(locations)).path()).isDir();
}

namespace {

QList<platform::MountEntry> mountEntries(const platform::FileLocations& locations) {
    return platform::readMountTable(locations.mountTableFile());
}

} // namespace

QStringList mountPoints(const platform::FileLocations& locations) {
    QStringList points;
    for (const platform::MountEntry& entry : mountEntries(locations))
        if (!points.contains(entry.mountPoint)) points.append(entry.mountPoint);
    return points;
}

QList<TrashLocationPaths> mountedVolumeTrashLocations(const platform::FileLocations& locations) {
    QList<TrashLocationPaths> result;
    const QString uid = QString::number(getuid());
    const QString home = QDir::cleanPath(locations.homeDirectory());
    QSet<QString> seen;
    for (const platform::MountEntry& entry : mountEntries(locations)) {
        const QString& mountPoint = entry.mountPoint;
        if (mountPoint == QLatin1String("/") || seen.contains(mountPoint)) continue;
        if (entry.readOnly || !platform::localFileSystemTypes().contains(entry.type) || !platform::isShownMount(mountPoint, home))
            continue;
        seen.insert(mountPoint);
        const QString shared = mountPoint + QStringLiteral("/.Trash");
        if (isSharedTrashUsable(shared))
            result.append({shared + QLatin1Char('/') + uid + QStringLiteral("/files"), shared});
        const QString own = mountPoint + QStringLiteral("/.Trash-") + uid;
        result.append({own + QStringLiteral("/files"), own});
    }
    return result;
}

EntryCount directoryEntryCount(const QString& path, int limit) {
    DIR* folder = opendir(QFile::encodeName(path).constData());
    if (!folder) return {0, true};
    int count = 0;
    while (count < limit) {
        const dirent* entry = readdir(folder);
        if (!entry) break;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        ++count;
    }
    closedir(folder);
    return {count, false};
}

// Entries are counted one by one: a folder's link count grows with its subfolders only, so it says
// nothing about the files in it.
int trashItemCount(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return 0;
    // One entry past the limit, so that a ".DS_Store" among them still leaves the limit.
    const EntryCount entries = directoryEntryCount(path, trashCountLimit + 1);
    if (entries.failed) return 0;
    int count = entries.count;
    struct stat marker {};
    if (stat((native + "/.DS_Store").constData(), &marker) == 0) --count;
    return std::clamp(count, 0, trashCountLimit);
}

} // namespace quayline::TrashLocationProbes
