#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace platform {

// One line of the kernel's table of mounted volumes (FileLocations::mountTableFile, mountinfo format).
struct MountEntry {
    QString mountPoint;
    QString type;   // the file system: "ext4", "vfat", "tmpfs"…
    QString source; // what is mounted: "/dev/sda1" for a block device
    bool readOnly = false;
    bool operator==(const MountEntry&) const = default;
};

// The table in its order; empty when it cannot be read. Blocks: not on the main thread where it matters.
QList<MountEntry> readMountTable(const QString& file);
// File systems on disks of this machine (network and virtual ones left out).
const QSet<QString>& localFileSystemTypes();
// Volumes the desktop shows to the user: under /media, /run/media, /mnt or the home folder. System mounts (/boot,
// /var, …) stay hidden.
bool isShownMount(const QString& mountPoint, const QString& home);
// The table's fields escape blanks, tabs, new lines and backslashes as three octal digits.
QString unescapedMountField(const QByteArray& field);

} // namespace platform
