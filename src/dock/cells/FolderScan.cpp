/*
 * Lists one folder with POSIX calls and returns the outcome as a single value. scanFolder takes
 * the node from stat, opens the folder, reads its names while dropping hidden ones and links, and
 * has folderEntry pair each item with its time for the sort. A failure to stat, open or read
 * returns no items, but an anchor above the folder to watch instead.
 */
#include "dock/cells/FolderScan.h"

#include "core/DirectoryMonitor.h"
#include "model/DockItemFromURL.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

// The lowest value, so an entry without a time sorts behind the dated ones.
constexpr std::int64_t distantPast = std::numeric_limits<std::int64_t>::min();

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The names a folder's `.hidden` file lists, one a line, which file managers leave out as they do dot names.
QSet<QByteArray> namesListedHidden(const QString& base) {
    QSet<QByteArray> names;
    const std::unique_ptr<QFile> list = platform::openRegularFile(base + QStringLiteral(".hidden"));
    if (!list) return names;
    // Reads at most 1 << 20 bytes (1 MiB). Names stay raw bytes, so they compare with d_name
    // without decoding.
    for (const QByteArray& line : list->read(1 << 20).split('\n'))
        if (!line.isEmpty()) names.insert(line);
    return names;
}

} // namespace

std::pair<DockItem, std::int64_t> folderEntry(const platform::DesktopEntries& entries, const QUrl& url,
                                              std::optional<bool> isDirectory, std::optional<std::int64_t> modified) {
    return {dockItemFromURL(entries, url, isDirectory.value_or(false)), modified.value_or(distantPast)};
}

FolderScanResult scanFolder(const platform::DesktopEntries& entries, const QString& path) {
    FolderScanResult result;
    const QByteArray native = QFile::encodeName(path);
    struct stat folder {};
    // stat follows a link at the path itself, so a pinned link gives its target's node; only links
    // inside the folder are skipped.
    if (path.isEmpty() || ::stat(native.constData(), &folder) != 0) {
        result.watchAnchor = DirectoryMonitor::nearestReadableAncestor(path);
        return result; // missing
    }
    result.node = FolderNode{std::uint64_t(folder.st_dev), std::uint64_t(folder.st_ino)};
    std::unique_ptr<DIR, DirCloser> dir(::opendir(native.constData()));
    if (!dir) {
        // Saved at once, because later calls may overwrite errno. A path that names a file fails
        // with ENOTDIR and so ends as missing.
        const int error = errno;
        result.state =
            error == EACCES || error == EPERM ? FolderAccessState::permissionDenied : FolderAccessState::missing;
        result.watchAnchor = DirectoryMonitor::nearestReadableAncestor(path);
        return result;
    }
    // The descriptor belongs to `dir` and is closed with it.
    const int fd = ::dirfd(dir.get());
    const QString base = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    const QSet<QByteArray> hiddenNames = namesListedHidden(base);
    std::vector<std::pair<DockItem, std::int64_t>> listed;
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared here and again after the steps below that may set it.
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* name = entry->d_name;
        if (name[0] == '.') continue; // hidden, and "." and ".."
        if (hiddenNames.contains(QByteArray(name))) continue;
        struct stat st {};
        std::optional<bool> isDirectory;
        std::optional<std::int64_t> modified;
        // When this fails, for instance because the entry vanished after readdir, the entry is
        // still listed, as no directory and without a time.
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            // A link is not followed: the folder panels never list one either.
            if (S_ISLNK(st.st_mode)) {
                errno = 0;
                continue;
            }
            isDirectory = S_ISDIR(st.st_mode);
            // Nanoseconds in one number: 2 s and 5 ns give 2,000,000,005.
            modified = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        }
        const QUrl url = QUrl::fromLocalFile(base + QFile::decodeName(name));
        listed.push_back(folderEntry(entries, url, isDirectory, modified));
        errno = 0;
    }
    if (errno != 0) {
        // The listing broke off: what was read may be a fraction of the folder.
        const int error = errno;
        result.state =
            error == EACCES || error == EPERM ? FolderAccessState::permissionDenied : FolderAccessState::missing;
        result.watchAnchor = DirectoryMonitor::nearestReadableAncestor(path);
        return result;
    }
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    result.state = FolderAccessState::accessible;
    result.items.reserve(listed.size());
    for (auto& [item, date] : listed)
        result.items.push_back(std::move(item));
    return result;
}

} // namespace quayline
