/*
 * Picks the tray files that a drag carries and moves a single item into a folder without
 * overwriting. A move first rules out bad paths by comparing cleaned strings, then asks for a free
 * name and tries it, going round again when that name was taken in between. The test hook is state
 * shared by the whole process and stays set until it is replaced.
 */
#include "dock/cells/PinnedFolderMoves.h"

#include "core/NoReplaceFileMove.h"
#include "dock/cells/FileTrayState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sys/stat.h>

namespace quayline {

namespace {

Q_LOGGING_CATEGORY(pinnedMovesLog, "quayline.dock.pinnedmoves")

// A name someone takes between choosing it and moving gets the next free one, a few times over.
constexpr int freeNameAttempts = 3;

// The static is built on the first call, so no initialisation order between files matters.
std::function<void(const QString&)>& beforeMoveHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

// lstat looks at the link itself, so a dangling symbolic link still counts as present and can be
// moved.
bool existsWithoutFollowing(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

QList<FileItem> draggedTrayItems(const FileTrayState& state) {
    const std::optional<QUuid>& dragged = state.draggingFromTrayId();
    if (!dragged) return {};
    // A dragged entry outside a larger selection falls through to the lookup below and travels
    // alone.
    const QList<FileItem> selected = state.selectedFiles();
    if (selected.size() > 1)
        for (const FileItem& item : selected)
            if (item.id == *dragged) return selected;
    for (const FileItem& item : state.storage().storedFiles())
        if (item.id == *dragged) return {item};
    // The dragged id is no longer among the stored files.
    return {};
}

std::optional<QUrl> moveItemIntoFolder(const QUrl& source, const QUrl& folder) {
    if (!source.isLocalFile() || !folder.isLocalFile()) return std::nullopt;
    const QString sourcePath = QDir::cleanPath(source.toLocalFile());
    const QString folderPath = QDir::cleanPath(folder.toLocalFile());
    if (!existsWithoutFollowing(sourcePath)) return std::nullopt;
    // An item already in the folder would find its own name taken and end up renamed beside
    // itself.
    if (QFileInfo(sourcePath).path() == folderPath) return std::nullopt;
    // A folder never goes into itself: the copy way would copy it into its own copy without end.
    if (folderPath == sourcePath || folderPath.startsWith(sourcePath + QLatin1Char('/'))) return std::nullopt;
    for (int attempt = 0; attempt < freeNameAttempts; ++attempt) {
        const QUrl destination = uniqueDestinationURL(QFileInfo(sourcePath).fileName(), folder);
        if (destination.isEmpty()) return std::nullopt;
        const QString destinationPath = QDir::cleanPath(destination.toLocalFile());
        if (destinationPath == sourcePath) return std::nullopt;
        if (beforeMoveHook()) beforeMoveHook()(destinationPath);
        // Whatever took the name meanwhile stays untouched, and so does the source.
        const NoReplaceOutcome outcome = moveWithoutReplacing(sourcePath, destinationPath);
        if (outcome.status == NoReplaceStatus::SourceKept || outcome.status == NoReplaceStatus::PartlyMoved)
            qCWarning(pinnedMovesLog).noquote()
                << "moved" << sourcePath << "to" << destinationPath << "by copying, but"
                << (outcome.status == NoReplaceStatus::SourceKept ? "the source could not be removed:"
                                                                  : "some of it stayed behind:")
                << outcome.error;
        if (outcome.arrived()) return destination;
        // Another name helps only against a taken one; other failures would just repeat.
        if (outcome.status != NoReplaceStatus::DestinationExists) return std::nullopt;
    }
    // Each attempt lost its name to someone else.
    return std::nullopt;
}

void setBeforePinnedFolderMoveForTesting(std::function<void(const QString&)> hook) {
    beforeMoveHook() = std::move(hook);
}

} // namespace quayline
