#include "app/ProgramIcon.h"

#include <QDir>

namespace quayline {

QIcon programIcon() {
    QIcon icon;
    // The sizes built into the program; a window manager scales the nearest for any other.
    const QDir folder(QStringLiteral(":/icons"));
    for (const QString& size : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        icon.addFile(
            folder.filePath(size + QStringLiteral("/apps/") + QLatin1String(programIconName) + QStringLiteral(".png")));
    return icon;
}

} // namespace quayline
