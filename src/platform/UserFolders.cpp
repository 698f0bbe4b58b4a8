#include "platform/UserFolders.h"

#include "platform/RegularFile.h"

#include <QDir>

namespace platform {

namespace {

// The value of one line `XDG_<NAME>_DIR="…"`, with its escapes undone and $HOME put in; empty when it has none.
QString folderValue(const QByteArray& line, const QByteArray& key, const QString& home) {
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith(key + "=\"") || !trimmed.endsWith('"') || trimmed.size() < key.size() + 3) return {};
    const QByteArray quoted = trimmed.mid(key.size() + 2, trimmed.size() - key.size() - 3);
    QByteArray raw;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
        raw += quoted[i];
    }
    QString value = QString::fromUtf8(raw);
    if (value.startsWith(QLatin1String("$HOME/")) || value == QLatin1String("$HOME"))
        value = home + value.mid(5);
    if (!QDir::isAbsolutePath(value)) return {};
    return QDir::cleanPath(value);
}

} // namespace

UserFolders UserFolders::of(const FileLocations& locations) {
    const QString home = locations.homeDirectory();
    UserFolders folders{home + QStringLiteral("/Pictures"), home + QStringLiteral("/Desktop")};
    // A regular file of a few lines: a FIFO or a device there is never waited on, and anything larger is no such
    // list.
    const std::optional<QByteArray> list =
        readRegularFile(locations.roots().configHome + QStringLiteral("/user-dirs.dirs"), 64 * 1024);
    if (!list) return folders;
    for (const QByteArray& line : list->split('\n')) {
        if (const QString pictures = folderValue(line, "XDG_PICTURES_DIR", home); !pictures.isEmpty())
            folders.pictures = pictures;
        if (const QString desktop = folderValue(line, "XDG_DESKTOP_DIR", home); !desktop.isEmpty())
            folders.desktop = desktop;
    }
    return folders;
}

} // namespace platform
