#include "dock/cells/TrashLocationProbes.h"

#include "platform/FileLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline::TrashLocationProbes {

namespace {

// File systems on disks of this machine; network and virtual ones hold no trash of ours.
const QSet<QString>& localFileSystems() {
    static const QSet<QString> types{
        QStringLiteral("ext2"),  QStringLiteral("ext3"),    QStringLiteral("ext4"),    QStringLiteral("xfs"),
        QStringLiteral("btrfs"), QStringLiteral("vfat"),    QStringLiteral("exfat"),   QStringLiteral("ntfs"),
        QStringLiteral("ntfs3"), QStringLiteral("fuseblk"), QStringLiteral("hfsplus"), QStringLiteral("f2fs"),
        QStringLiteral("jfs"),   QStringLiteral("udf"),     QStringLiteral("zfs"),     QStringLiteral("reiserfs"),
    };
    return types;
}

// Mount points escape blanks, tabs, new lines and backslashes as three octal digits.
QString unescaped(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

bool hasOption(const QByteArray& options, const char* option) {
    for (const QByteArray& entry : options.split(','))
        if (entry == option) return true;
    return false;
}

// Volumes the desktop shows to the user; system mounts (/boot, /var, …) stay hidden.
bool isShown(const QString& mountPoint, const QString& home) {
    for (const QString& root : {QStringLiteral("/media"), QStringLiteral("/run/media"), QStringLiteral("/mnt"), home})
        if (!root.isEmpty() && mountPoint.startsWith(root + QLatin1Char('/'))) return true;
    return false;
}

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

struct MountEntry {
    QString mountPoint;
    QString type;
    bool readOnly = false;
};

QList<MountEntry> mountEntries(const platform::FileLocations& locations) {
    QList<MountEntry> entries;
    QFile table(locations.mountTableFile());
    if (!table.open(QIODevice::ReadOnly)) return entries;
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().trimmed().split(' ');
        // id parent major:minor root mount-point options [optional…] - type source super-options
        const qsizetype separator = fields.indexOf("-");
        if (separator < 6 || separator + 3 >= fields.size()) continue;
        entries.append({unescaped(fields[4]), QString::fromLatin1(fields[separator + 1]),
                        hasOption(fields[5], "ro") || hasOption(fields[separator + 3], "ro")});
    }
    return entries;
}

} // namespace

QStringList mountPoints(const platform::FileLocations& locations) {
    QStringList points;
    for (const MountEntry& entry : mountEntries(locations))
        if (!points.contains(entry.mountPoint)) points.append(entry.mountPoint);
    return points;
}

QList<TrashLocationPaths> mountedVolumeTrashLocations(const platform::FileLocations& locations) {
    QList<TrashLocationPaths> result;
    const QString uid = QString::number(getuid());
    const QString home = QDir::cleanPath(locations.homeDirectory());
    QSet<QString> seen;
    for (const MountEntry& entry : mountEntries(locations)) {
        const QString& mountPoint = entry.mountPoint;
        if (mountPoint == QLatin1String("/") || seen.contains(mountPoint)) continue;
        if (entry.readOnly || !localFileSystems().contains(entry.type) || !isShown(mountPoint, home)) continue;
        seen.insert(mountPoint);
        const QString shared = mountPoint + QStringLiteral("/.Trash");
        if (isSharedTrashUsable(shared))
            result.append({shared + QLatin1Char('/') + uid + QStringLiteral("/files"), shared});
        const QString own = mountPoint + QStringLiteral("/.Trash-") + uid;
        result.append({own + QStringLiteral("/files"), own});
    }
    return result;
}

EntryCount directoryEntryCount(const QString& path) {
    DIR* folder = opendir(QFile::encodeName(path).constData());
    if (!folder) return {0, true};
    int count = 0;
    while (const dirent* entry = readdir(folder)) {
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
    const EntryCount entries = directoryEntryCount(path);
    if (entries.failed) return 0;
    int count = entries.count;
    struct stat marker {};
    if (stat((native + "/.DS_Store").constData(), &marker) == 0) --count;
    return std::max(count, 0);
}

} // namespace quayline::TrashLocationProbes
