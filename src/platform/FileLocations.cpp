/*
 * Builds paths from a set of roots fixed at construction, which fromEnvironment reads from the
 * environment. Most methods only join strings, so a path they return need not exist.
 * temporaryDirectory is the exception: it may create its folder or change the mode, and
 * cachesDirectory goes through it when there is no cache root.
 */
#include "platform/FileLocations.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// Used under both the config and the data root; another name would leave stored preferences and
// backups behind.
const QString productFolder = QStringLiteral("VovudidaZov");

QString environmentPath(const char* name) {
    const QString value = qEnvironmentVariable(name);
    // A relative value counts as unset, since it would otherwise depend on the working directory.
    return QDir::isAbsolutePath(value) ? value : QString();
}
} // namespace

FileLocations FileLocations::fromEnvironment() {
    const QString home = QDir::homePath();
    Roots roots;
    roots.configHome = environmentPath("XDG_CONFIG_HOME");
    if (roots.configHome.isEmpty()) roots.configHome = home + QStringLiteral("/.config");
    roots.dataHome = environmentPath("XDG_DATA_HOME");
    if (roots.dataHome.isEmpty()) roots.dataHome = home + QStringLiteral("/.local/share");
    // No default here: an empty runtimeDir is what sends temporaryDirectory to its folder under
    // tmpRoot.
    roots.runtimeDir = environmentPath("XDG_RUNTIME_DIR");
    roots.tmpRoot = QStringLiteral("/tmp");
    roots.cacheHome = environmentPath("XDG_CACHE_HOME");
    if (roots.cacheHome.isEmpty()) roots.cacheHome = home + QStringLiteral("/.cache");
    // These three stay empty when unset, and their accessors then give the system's own trees.
    // home and mountTable are not set here at all, so they take their defaults in the same way.
    roots.procRoot = environmentPath("QUAYLINE_PROC_ROOT");
    roots.sysRoot = environmentPath("QUAYLINE_SYS_ROOT");
    roots.diskLabelsRoot = environmentPath("QUAYLINE_DISK_LABELS_ROOT");
    return FileLocations(std::move(roots));
}

FileLocations::FileLocations(Roots roots) : m_roots(std::move(roots)) {}

QString FileLocations::preferencesDirectory() const { return m_roots.configHome + QLatin1Char('/') + productFolder; }

QString FileLocations::preferencesFile(const QString& domainName) const {
    return preferencesDirectory() + QLatin1Char('/') + domainName + QStringLiteral(".plist");
}

QString FileLocations::loginItemFile() const {
    return m_roots.configHome + QStringLiteral("/autostart/com.vovudidazov.quayline.desktop");
}

QString FileLocations::productSupportDirectory() const { return m_roots.dataHome + QLatin1Char('/') + productFolder; }

QString FileLocations::voiceMemosDirectory() const {
    return m_roots.dataHome + QStringLiteral("/Quayline Pro/Voice Memos");
}

QString FileLocations::backupsDirectory() const { return productSupportDirectory() + QStringLiteral("/Backups"); }

QString FileLocations::trashDirectory() const { return m_roots.dataHome + QStringLiteral("/Trash/files"); }

QString FileLocations::homeDirectory() const {
    return m_roots.home.isEmpty() ? QDir::homePath() : m_roots.home;
}

QString FileLocations::recentlyUsedBookmarksFile() const {
    return m_roots.dataHome + QStringLiteral("/recently-used.xbel");
}

QString FileLocations::mountTableFile() const {
    return m_roots.mountTable.isEmpty() ? QStringLiteral("/proc/self/mountinfo") : m_roots.mountTable;
}

QString FileLocations::procDirectory() const {
    return m_roots.procRoot.isEmpty() ? QStringLiteral("/proc") : m_roots.procRoot;
}

QString FileLocations::sysDirectory() const {
    return m_roots.sysRoot.isEmpty() ? QStringLiteral("/sys") : m_roots.sysRoot;
}

QString FileLocations::diskLabelsDirectory() const {
    return m_roots.diskLabelsRoot.isEmpty() ? QStringLiteral("/dev/disk/by-label") : m_roots.diskLabelsRoot;
}

QString FileLocations::updaterStateFile() const { return productSupportDirectory() + QStringLiteral("/Updater.json"); }

std::optional<QString> FileLocations::cachesDirectory() const {
    // Roots from fromEnvironment always name a cache folder, so the fallback serves only roots
    // built by hand.
    const std::optional<QString> root =
        m_roots.cacheHome.isEmpty() ? temporaryDirectory() : std::optional<QString>(m_roots.cacheHome);
    if (!root) return std::nullopt;
    return *root + QStringLiteral("/com.vovudidazov.quayline");
}

std::optional<QString> FileLocations::temporaryDirectory() const {
    if (!m_roots.runtimeDir.isEmpty()) return m_roots.runtimeDir;
    const QString path = m_roots.tmpRoot + QStringLiteral("/quayline-") + QString::number(getuid());
    const QByteArray native = QFile::encodeName(path);
    // A folder left from an earlier run is fine, so EEXIST goes on to the checks below; mkdir
    // reports it for a file or a link of that name too.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    struct stat info {};
    // lstat: a planted link must not redirect our files.
    if (lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return std::nullopt;
    // Reached only for a real folder of this user, so chmod is not tried on another's. A folder
    // found with 0755 is narrowed to 0700, and one that cannot be changed is refused.
    if ((info.st_mode & 0777) != 0700 && chmod(native.constData(), 0700) != 0) return std::nullopt;
    return path;
}

} // namespace platform
