#include "core/OwnedFileRemoval.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {

namespace {

// Deeper than any folder the product writes; keeps a hostile tree from using up descriptors.
constexpr int depthLimit = 128;

bool fail(QString* error, const QString& reason) {
    if (error && error->isEmpty()) *error = reason;
    return false;
}

QString systemError(const char* what, int code) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(code)));
}

// Empties the open folder `folder`. Every step goes through descriptors opened without following
// links, so nothing swapped in meanwhile can redirect a deletion.
bool removeContents(int folder, int depth, QString* error) {
    if (depth > depthLimit) return fail(error, QStringLiteral("folder nesting too deep"));
    const int listing = ::dup(folder);
    if (listing < 0) return fail(error, systemError("dup", errno));
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return fail(error, systemError("fdopendir", errno));
    }
    bool complete = true;
    while (const dirent* entry = ::readdir(entries)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat info {};
        if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) complete = fail(error, systemError("fstatat", errno));
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            if (::unlinkat(folder, name, 0) != 0 && errno != ENOENT)
                complete = fail(error, systemError("unlink", errno));
            continue;
        }
        if (info.st_uid != ::getuid()) {
            complete = fail(error, QStringLiteral("a folder inside belongs to another user"));
            continue;
        }
        const int child = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            complete = fail(error, systemError("open", errno));
            continue;
        }
        struct stat opened {};
        // The folder that was checked, not one put in its place since.
        const bool same = ::fstat(child, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino;
        const bool emptied = same && removeContents(child, depth + 1, error);
        ::close(child);
        if (!same) {
            complete = fail(error, QStringLiteral("a folder inside changed while it was deleted"));
            continue;
        }
        if (!emptied) {
            complete = false;
            continue;
        }
        if (::unlinkat(folder, name, AT_REMOVEDIR) != 0 && errno != ENOENT)
            complete = fail(error, systemError("rmdir", errno));
    }
    ::closedir(entries);
    return complete;
}

} // namespace

bool removeOwnedTree(const QString& path, QString* error) {
    return removeOwnedTreeAt(AT_FDCWD, path, error);
}

bool removeOwnedTreeAt(int parent, const QString& name, QString* error) {
    const QByteArray native = QFile::encodeName(name);
    struct stat info {};
    if (::fstatat(parent, native.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(error, systemError("lstat", errno));
    if (S_ISLNK(info.st_mode)) return fail(error, QStringLiteral("the path is a symbolic link"));
    if (info.st_uid != ::getuid()) return fail(error, QStringLiteral("the path belongs to another user"));
    if (!S_ISDIR(info.st_mode)) {
        if (::unlinkat(parent, native.constData(), 0) != 0) return fail(error, systemError("unlink", errno));
        return true;
    }
    const int folder = ::openat(parent, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return fail(error, systemError("open", errno));
    struct stat opened {};
    const bool same = ::fstat(folder, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino;
    const bool emptied = same && removeContents(folder, 0, error);
    ::close(folder);
    if (!same) return fail(error, QStringLiteral("the folder changed while it was deleted"));
    if (!emptied) return false;
    // rmdir never follows a link: a link put in the folder's place fails here.
    if (::unlinkat(parent, native.constData(), AT_REMOVEDIR) != 0) return fail(error, systemError("rmdir", errno));
    return true;
}

} // namespace quayline
