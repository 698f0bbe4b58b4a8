#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>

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
    QFile file(locations.roots().configHome + QStringLiteral("/user-dirs.dirs"));
    // A list of a few lines; anything larger is no such list.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024) return folders;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (const QString pictures = folderValue(line, "XDG_PICTURES_DIR", home); !pictures.isEmpty())
            folders.pictures = pictures;
        if (const QString desktop = folderValue(line, "XDG_DESKTOP_DIR", home); !desktop.isEmpty())
            folders.desktop = desktop;
    }
    return folders;
}

} // namespace platform
