/*
 * Empties trash folders through open directory descriptors instead of rebuilt paths, so the folder
 * that was checked is the one worked on. emptyTrashWithConfirmation asks on the calling thread,
 * then hands emptyAll to the global thread pool. emptyAll runs emptyTrashFolder over the list from
 * trashFolders and adds up the results. The total travels back through a queued call on the
 * application object, where refusals are logged before `finished` runs.
 */
#include "dock/cells/TrashEmptying.h"

#include "core/DebugLogger.h"
#include "core/OwnedFileRemoval.h"
#include "dock/cells/TrashLocationProbes.h"
#include "kit/PanelAlert.h"
#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {

namespace TrashEmptying {

namespace {

constexpr const char* infoSuffix = ".trashinfo";

QString reason(const QString& what, int code) {
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code));
}

// A folder of the trash opened without following a link, refused unless it is the user's own folder.
int openOwnFolder(int parent, const char* name, const QString& shown, Result& result) {
    // O_NOFOLLOW rejects a link in the last part of the name and O_DIRECTORY rejects anything that
    // is no folder. With AT_FDCWD as `parent`, an absolute `name` is opened as it stands.
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        // A missing folder is an ordinary case, such as a volume nothing was ever trashed on, so
        // it gives -1 without an entry in `refused`. Other failures are reported.
        if (errno != ENOENT) result.refused << reason(shown, errno);
        return -1;
    }
    struct stat info {};
    // The owner is read from the open descriptor, so swapping the path afterwards cannot change
    // which folder was checked.
    if (::fstat(folder, &info) != 0 || info.st_uid != ::getuid()) {
        result.refused << shown + QStringLiteral(": not the user's own folder");
        ::close(folder);
        return -1;
    }
    return folder;
}

// The names are gathered before the caller removes anything, so the folder does not change while
// it is being read. A folder that cannot be listed gives an empty list.
QList<QByteArray> entryNames(int folder) {
    QList<QByteArray> names;
    // fdopendir takes over its descriptor and closedir closes it; the duplicate keeps `folder`
    // open for the caller. Both share one read position, so a second listing of the same
    // descriptor would start where the first ended.
    const int listing = ::dup(folder);
    if (listing < 0) return names;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) names.append(QByteArray(name));
    }
    ::closedir(entries);
    return names;
}

// One entry of `files/`: a link or file is unlinked, a folder removed with its content.
bool removeEntry(int files, const QByteArray& name, QString* error) {
    struct stat info {};
    // An entry that vanished in the meantime counts as removed. Without AT_SYMLINK_NOFOLLOW a link
    // to a folder would look like a folder below and be treated as a tree.
    if (::fstatat(files, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (S_ISDIR(info.st_mode)) return removeOwnedTreeAt(files, QFile::decodeName(name), error);
    if (::unlinkat(files, name.constData(), 0) == 0 || errno == ENOENT) return true;
    if (error) *error = reason(QStringLiteral("unlink"), errno);
    return false;
}

} // namespace

QStringList trashFolders(const platform::FileLocations& locations) {
    // Both sources name the `files` folder, and path() steps up to its parent:
    // "/media/usb/.Trash-1000/files" becomes "/media/usb/.Trash-1000".
    QStringList folders{QFileInfo(locations.trashDirectory()).path()};
    for (const TrashLocationProbes::TrashLocationPaths& volume :
         TrashLocationProbes::mountedVolumeTrashLocations(locations))
        folders << QFileInfo(volume.path).path();
    return folders;
}

Result emptyTrashFolder(const QString& trashFolder) {
    Result result;
    const int root = openOwnFolder(AT_FDCWD, QFile::encodeName(trashFolder).constData(), trashFolder, result);
    if (root < 0) return result;
    const int files = openOwnFolder(root, "files", trashFolder + QStringLiteral("/files"), result);
    const int info = openOwnFolder(root, "info", trashFolder + QStringLiteral("/info"), result);
    if (files >= 0) {
        for (const QByteArray& name : entryNames(files)) {
            QString error;
            if (!removeEntry(files, name, &error)) {
                result.refused << trashFolder + QStringLiteral("/files/") + QFile::decodeName(name) +
                                      QStringLiteral(": ") + error;
                // A refused entry keeps its description in `info/`, and the remaining entries are
                // still tried.
                continue;
            }
            ++result.removed;
            if (info >= 0) ::unlinkat(info, (name + infoSuffix).constData(), 0);
        }
    }
    // Descriptions whose item is gone describe nothing: they go too (only when the items could be looked at).
    if (info >= 0 && files >= 0)
        for (const QByteArray& name : entryNames(info)) {
            if (!name.endsWith(infoSuffix)) continue;
            // "a.txt.trashinfo" has 15 characters and the suffix 10, so the item looked for in
            // `files/` is "a.txt".
            const QByteArray item = name.left(name.size() - qsizetype(std::strlen(infoSuffix)));
            struct stat described {};
            if (::fstatat(files, item.constData(), &described, AT_SYMLINK_NOFOLLOW) == 0) continue;
            ::unlinkat(info, name.constData(), 0);
        }
    if (files >= 0) ::close(files);
    if (info >= 0) ::close(info);
    ::close(root);
    return result;
}

Result emptyAll(const platform::FileLocations& locations) {
    Result total;
    for (const QString& folder : trashFolders(locations)) {
        const Result one = emptyTrashFolder(folder);
        total.removed += one.removed;
        total.refused << one.refused;
    }
    return total;
}

} // namespace TrashEmptying

void emptyTrashWithConfirmation(platform::Platform& platform,
                                std::function<void(const TrashEmptying::Result&)> finished) {
    if (SettingsStore::read(SettingsKeys::confirmEmptyTrash())) {
        //: Empty trash confirmation title
        const QString message = QCoreApplication::translate("Quayline", "Empty Trash?");
        //: Empty trash confirmation message
        const QString informative = QCoreApplication::translate(
            "Quayline", "All items in the Trash will be permanently deleted. This action cannot be undone.");
        //: Empty trash confirmation button
        const QString confirm = QCoreApplication::translate("Quayline", "Empty Trash");
        //: Default cancel alert button
        const QString cancel = QCoreApplication::translate("Quayline", "Cancel");
        if (!PanelAlert::confirm(message, informative, confirm, cancel)) return;
    }
    // The locations are copied into the task, so the worker does not touch `platform`.
    QThreadPool::globalInstance()->start([locations = platform.fileLocations(), finished = std::move(finished)] {
        const TrashEmptying::Result result = TrashEmptying::emptyAll(locations);
        QCoreApplication* application = QCoreApplication::instance();
        // Without an application object there is no main thread to report to: the result is
        // dropped and `finished` is not called.
        if (!application) return;
        QMetaObject::invokeMethod(
            application,
            [result, finished] {
                for (const QString& refused : result.refused)
                    DebugLogger::log(QStringLiteral("[Trash] left while emptying"), refused);
                if (finished) finished(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace quayline
