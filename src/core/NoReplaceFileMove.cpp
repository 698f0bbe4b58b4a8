#include "core/NoReplaceFileMove.h"

#include "core/OwnedFileRemoval.h"
#include "platform/FileIO.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {

namespace {

// Deeper than anything the product moves; keeps a hostile tree from using up descriptors.
constexpr int depthLimit = 128;

std::atomic<int> g_failAtEntry{0};
std::function<void()> g_afterCopy;

enum class Step { Ok, Exists, Failed };

QString systemError(const char* what, int code) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(code)));
}

struct CopyRun {
    int entries = 0;
    QString error;
    Step fail(const QString& reason) {
        if (error.isEmpty()) error = reason;
        return Step::Failed;
    }
    Step failErrno(const char* what) { return fail(systemError(what, errno)); }
};

class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// One item as it was when it was copied, with what a folder held then. Removing the source removes only these.
struct CopiedItem {
    QByteArray name;
    struct stat info {};
    std::vector<CopiedItem> children;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameContentStamp(const struct stat& a, const struct stat& b) {
    return sameFile(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

Step copyEntry(int sourceDir, const char* sourceName, int destinationDir, const char* destinationName, int depth,
               CopyRun& run, CopiedItem& record);

Step copyLink(int sourceDir, const char* sourceName, const struct stat& info, int destinationDir,
              const char* destinationName, CopyRun& run) {
    std::vector<char> target(static_cast<size_t>(info.st_size) + 2);
    const ssize_t length = ::readlinkat(sourceDir, sourceName, target.data(), target.size());
    if (length < 0) return run.failErrno("readlink");
    // A link that grew since it was looked at would be cut short.
    if (static_cast<size_t>(length) >= target.size() - 1)
        return run.fail(QStringLiteral("a link changed while copied"));
    target[static_cast<size_t>(length)] = '\0';
    if (::symlinkat(target.data(), destinationDir, destinationName) != 0) {
        if (errno == EEXIST) return Step::Exists;
        return run.failErrno("symlink");
    }
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::utimensat(destinationDir, destinationName, times, AT_SYMLINK_NOFOLLOW);
    return Step::Ok;
}

Step copyFile(int sourceDir, const char* sourceName, const struct stat& info, int destinationDir,
              const char* destinationName, CopyRun& run) {
    const Descriptor source(::openat(sourceDir, sourceName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.valid()) return run.failErrno("open");
    struct stat opened {};
    if (::fstat(source.get(), &opened) != 0 || !sameFile(opened, info))
        return run.fail(QStringLiteral("a file changed while copied"));
    const Descriptor copy(
        ::openat(destinationDir, destinationName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!copy.valid()) {
        if (errno == EEXIST) return Step::Exists;
        return run.failErrno("create");
    }
    std::vector<char> buffer(256 * 1024);
    off_t total = 0;
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return run.failErrno("read");
        }
        if (got == 0) break;
        if (!platform::writeAll(copy.get(), QByteArray::fromRawData(buffer.data(), qsizetype(got))))
            return run.failErrno("write");
        total += got;
    }
    struct stat after {};
    if (::fstat(source.get(), &after) != 0 || !sameContentStamp(after, info) || total != info.st_size)
        return run.fail(QStringLiteral("a file changed while copied"));
    if (::fchmod(copy.get(), info.st_mode & 07777) != 0) return run.failErrno("chmod");
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::futimens(copy.get(), times) != 0) return run.failErrno("set times");
    if (::fsync(copy.get()) != 0) return run.failErrno("fsync");
    struct stat written {};
    if (::fstat(copy.get(), &written) != 0 || written.st_size != info.st_size)
        return run.fail(QStringLiteral("the copy is incomplete"));
    return Step::Ok;
}

Step copyFolder(int sourceDir, const char* sourceName, const struct stat& info, int destinationDir,
                const char* destinationName, int depth, CopyRun& run, CopiedItem& record) {
    if (depth > depthLimit) return run.fail(QStringLiteral("folder nesting too deep"));
    const Descriptor source(::openat(sourceDir, sourceName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.valid()) return run.failErrno("open");
    struct stat opened {};
    if (::fstat(source.get(), &opened) != 0 || !sameFile(opened, info))
        return run.fail(QStringLiteral("a folder changed while copied"));
    if (::mkdirat(destinationDir, destinationName, 0700) != 0) {
        if (errno == EEXIST) return Step::Exists;
        return run.failErrno("mkdir");
    }
    const Descriptor copy(::openat(destinationDir, destinationName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!copy.valid()) return run.failErrno("open");

    const int listing = ::dup(source.get());
    if (listing < 0) return run.failErrno("dup");
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return run.failErrno("fdopendir");
    }
    Step step = Step::Ok;
    errno = 0;
    while (const dirent* entry = ::readdir(entries)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        // Inside a folder just made, a name that is taken means someone else is writing there.
        CopiedItem child;
        step = copyEntry(source.get(), name, copy.get(), name, depth + 1, run, child);
        if (step == Step::Exists) step = run.fail(QStringLiteral("the copy was written to by someone else"));
        if (step != Step::Ok) break;
        record.children.push_back(std::move(child));
        errno = 0;
    }
    if (step == Step::Ok && errno != 0) step = run.failErrno("readdir");
    ::closedir(entries);
    if (step != Step::Ok) return step;

    if (::fchmod(copy.get(), info.st_mode & 07777) != 0) return run.failErrno("chmod");
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::futimens(copy.get(), times) != 0) return run.failErrno("set times");
    if (::fsync(copy.get()) != 0) return run.failErrno("fsync");
    return Step::Ok;
}

Step copyEntry(int sourceDir, const char* sourceName, int destinationDir, const char* destinationName, int depth,
               CopyRun& run, CopiedItem& record) {
    struct stat& info = record.info;
    record.name = sourceName;
    if (::fstatat(sourceDir, sourceName, &info, AT_SYMLINK_NOFOLLOW) != 0) return run.failErrno("lstat");
    const int failAt = g_failAtEntry.load();
    if (failAt > 0 && ++run.entries == failAt) return run.fail(QStringLiteral("copy failure injected by a test"));
    if (S_ISLNK(info.st_mode)) return copyLink(sourceDir, sourceName, info, destinationDir, destinationName, run);
    if (S_ISREG(info.st_mode)) return copyFile(sourceDir, sourceName, info, destinationDir, destinationName, run);
    if (S_ISDIR(info.st_mode))
        return copyFolder(sourceDir, sourceName, info, destinationDir, destinationName, depth, run, record);
    return run.fail(QStringLiteral("a special file cannot be copied"));
}

// The folder that holds `path` and the entry's name in it.
struct Location {
    Location() = default;
    Location(const Location&) = delete;
    Location& operator=(const Location&) = delete;
    ~Location() {
        if (folder >= 0) ::close(folder);
    }
    int folder = -1;
    QByteArray name;
    QString error;
};

void open(Location& location, const QString& path) {
    const QFileInfo info(path);
    location.name = QFile::encodeName(info.fileName());
    if (location.name.isEmpty() || location.name == "." || location.name == "..") {
        location.error = QStringLiteral("not a file name: %1").arg(path);
        return;
    }
    const QByteArray parent = QFile::encodeName(info.absolutePath());
    location.folder = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (location.folder < 0) location.error = systemError("open folder", errno);
}

// Moving a folder into itself can only fail, and the copy way would never end.
bool destinationInsideSource(const QString& source, const QString& destination) {
    const QFileInfo from(source);
    if (from.isSymLink() || !from.isDir()) return false;
    const QString folder = from.canonicalFilePath();
    const QString target = QFileInfo(QFileInfo(destination).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && (target == folder || target.startsWith(folder + QLatin1Char('/')));
}

NoReplaceOutcome copyInto(const Location& from, const Location& to, CopiedItem& copied) {
    NoReplaceOutcome outcome;
    struct stat there {};
    if (::fstatat(to.folder, to.name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        outcome.status = NoReplaceStatus::DestinationExists;
        return outcome;
    }
    CopyRun run;
    const Step step = copyEntry(from.folder, from.name.constData(), to.folder, to.name.constData(), 0, run, copied);
    if (step == Step::Ok) {
        ::fsync(to.folder);
        outcome.status = NoReplaceStatus::Done;
        return outcome;
    }
    if (step == Step::Exists) {
        outcome.status = NoReplaceStatus::DestinationExists;
        return outcome;
    }
    outcome.error = run.error;
    // Take away what this copy made; the top entry is ours since its creation was exclusive.
    struct stat partial {};
    if (::fstatat(to.folder, to.name.constData(), &partial, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(partial.st_mode))
            removeOwnedTreeAt(to.folder, QFile::decodeName(to.name));
        else
            ::unlinkat(to.folder, to.name.constData(), 0);
    }
    return outcome;
}

struct SourceRemoval {
    bool failed = false; // something could not be removed, as opposed to something new or changed being left
    QString reason;
    void leave(const QString& why) {
        if (reason.isEmpty()) reason = why;
    }
    void fail(const QString& why) {
        failed = true;
        leave(why);
    }
};

bool unchangedSinceCopied(const struct stat& now, const CopiedItem& item) {
    if ((now.st_mode & S_IFMT) != (item.info.st_mode & S_IFMT)) return false;
    // A folder's own size and time change with what is put in it; its entries are checked one by one.
    if (S_ISDIR(now.st_mode)) return sameFile(now, item.info);
    return sameContentStamp(now, item.info);
}

// Removes the entry `item.name` of `folder` when it is still what was copied; true when nothing of it is left.
bool removeCopied(int folder, const CopiedItem& item, int depth, SourceRemoval& removal) {
    const char* name = item.name.constData();
    struct stat now {};
    if (::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return true; // gone already
        removal.fail(systemError("lstat", errno));
        return false;
    }
    if (!unchangedSinceCopied(now, item)) {
        removal.leave(QStringLiteral("the source changed while it was copied"));
        return false;
    }
    if (!S_ISDIR(now.st_mode)) {
        if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT) return true;
        removal.fail(systemError("unlink", errno));
        return false;
    }
    if (depth > depthLimit) {
        removal.fail(QStringLiteral("folder nesting too deep"));
        return false;
    }
    if (now.st_uid != ::getuid()) {
        removal.fail(QStringLiteral("a folder inside belongs to another user"));
        return false;
    }
    const Descriptor inside(::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (!inside.valid() || ::fstat(inside.get(), &opened) != 0 || !sameFile(opened, item.info)) {
        removal.fail(QStringLiteral("a folder changed while it was removed"));
        return false;
    }
    bool whole = true;
    for (const CopiedItem& child : item.children)
        whole = removeCopied(inside.get(), child, depth + 1, removal) && whole;
    if (!whole) return false;
    // rmdir never follows a link; a folder that got something new meanwhile is not empty and stays.
    if (::unlinkat(folder, name, AT_REMOVEDIR) == 0 || errno == ENOENT) return true;
    if (errno == ENOTEMPTY || errno == EEXIST)
        removal.leave(QStringLiteral("something was added to the source while it was copied"));
    else
        removal.fail(systemError("rmdir", errno));
    return false;
}

NoReplaceOutcome copyBetween(const QString& source, const QString& destination, bool removeSource) {
    NoReplaceOutcome outcome;
    if (destinationInsideSource(source, destination)) {
        outcome.error = QStringLiteral("a folder cannot go inside itself");
        return outcome;
    }
    Location from, to;
    open(from, source);
    open(to, destination);
    if (!from.error.isEmpty() || !to.error.isEmpty()) {
        outcome.error = from.error.isEmpty() ? to.error : from.error;
        return outcome;
    }
    CopiedItem copied;
    outcome = copyInto(from, to, copied);
    if (!outcome.ok() || !removeSource) return outcome;

    // Only what was copied goes: an item changed or put in its place since, or added to a folder meanwhile,
    // stays with the folders that hold it.
    if (g_afterCopy) g_afterCopy();
    SourceRemoval removal;
    if (removeCopied(from.folder, copied, 0, removal)) return outcome;
    // The copy is whole: keeping it loses nothing, even when part of the source went already.
    outcome.status = removal.failed ? NoReplaceStatus::SourceKept : NoReplaceStatus::PartlyMoved;
    outcome.error = removal.reason;
    return outcome;
}

} // namespace

NoReplaceOutcome moveWithoutReplacing(const QString& source, const QString& destination) {
    NoReplaceOutcome outcome;
    if (destinationInsideSource(source, destination)) {
        outcome.error = QStringLiteral("a folder cannot go inside itself");
        return outcome;
    }
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        outcome.status = NoReplaceStatus::Done;
        return outcome;
    }
    const int code = errno;
    if (code == EEXIST) {
        outcome.status = NoReplaceStatus::DestinationExists;
        return outcome;
    }
    if (code == EXDEV || code == EINVAL || code == ENOSYS || code == ENOTSUP)
        return copyBetween(source, destination, true);
    outcome.error = systemError("rename", code);
    return outcome;
}

NoReplaceOutcome copyWithoutReplacing(const QString& source, const QString& destination) {
    return copyBetween(source, destination, false);
}

NoReplaceOutcome moveByCopyingWithoutReplacing(const QString& source, const QString& destination) {
    return copyBetween(source, destination, true);
}

void failNoReplaceCopyAtEntryForTesting(int entry) {
    g_failAtEntry.store(entry);
}

void setNoReplaceAfterCopyForTesting(std::function<void()> hook) {
    g_afterCopy = std::move(hook);
}

} // namespace quayline
