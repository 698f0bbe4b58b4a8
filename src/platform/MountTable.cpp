#include "platform/MountTable.h"

#include <QFile>

namespace platform {

namespace {

bool hasOption(const QByteArray& options, const char* option) {
    for (const QByteArray& entry : options.split(','))
        if (entry == option) return true;
    return false;
}

} // namespace

const QSet<QString>& localFileSystemTypes() {
    static const QSet<QString> types{
        QStringLiteral("ext2"),  QStringLiteral("ext3"),    QStringLiteral("ext4"),    QStringLiteral("xfs"),
        QStringLiteral("btrfs"), QStringLiteral("vfat"),    QStringLiteral("exfat"),   QStringLiteral("ntfs"),
        QStringLiteral("ntfs3"), QStringLiteral("fuseblk"), QStringLiteral("hfsplus"), QStringLiteral("f2fs"),
        QStringLiteral("jfs"),   QStringLiteral("udf"),     QStringLiteral("zfs"),     QStringLiteral("reiserfs"),
    };
    return types;
}

QString unescapedMountField(const QByteArray& field) {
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

bool isShownMount(const QString& mountPoint, const QString& home) {
    for (const QString& root : {QStringLiteral("/media"), QStringLiteral("/run/media"), QStringLiteral("/mnt"), home})
        if (!root.isEmpty() && mountPoint.startsWith(root + QLatin1Char('/'))) return true;
    return false;
}

QList<MountEntry> readMountTable(const QString& file) {
    QList<MountEntry> entries;
    QFile table(file);
    if (!table.open(QIODevice::ReadOnly)) return entries;
    // A machine mounts a few hundred volumes at most; a longer table is read this far. Read to the end of the text:
    // the kernel's files have no size, and atEnd() holds for them before the first line.
    constexpr int longest = 16384;
    while (entries.size() < longest) {
        const QByteArray line = table.readLine(64 * 1024);
        if (line.isEmpty()) break;
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // id parent major:minor root mount-point options [optional…] - type source super-options
        const qsizetype separator = fields.indexOf("-");
        if (separator < 6 || separator + 3 >= fields.size()) continue;
        entries.append({unescapedMountField(fields[4]), QString::fromLatin1(fields[separator + 1]),
                        unescapedMountField(fields[separator + 2]),
                        hasOption(fields[5], "ro") || hasOption(fields[separator + 3], "ro")});
    }
    return entries;
}

} // namespace platform
