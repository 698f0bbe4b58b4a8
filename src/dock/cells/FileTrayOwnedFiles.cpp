#include "dock/cells/FileTrayOwnedFiles.h"

#include "core/OwnedFileRemoval.h"
#include "platform/FileLocations.h"
#include "platform/FileViewer.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace quayline {

namespace {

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

void removeTrayOwnedFile(const platform::FileLocations& locations, const QUrl& url) {
    if (!isTrayOwnedFile(locations, url)) return;
    const QString path = QDir::cleanPath(url.path(QUrl::FullyDecoded));
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return;
    // A link the tray made is its own entry: it goes, what it points to stays.
    if (S_ISLNK(info.st_mode)) {
        ::unlink(QFile::encodeName(path).constData());
        return;
    }
    removeOwnedTree(path);
}

} // namespace quayline
