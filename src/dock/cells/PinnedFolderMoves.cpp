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

std::function<void(const QString&)>& beforeMoveHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

bool existsWithoutFollowing(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

QList<FileItem> draggedTrayItems(const FileTrayState& state) {
    const std::optional<QUuid>& dragged = state.draggingFromTrayId();
    if (!dragged) return {};
    const QList<FileItem> selected = state.selectedFiles();
    if (selected.size() > 1)
        for (const FileItem& item : selected)
            if (item.id == *dragged) return selected;
    for (const FileItem& item : state.storage().storedFiles())
        if (item.id == *dragged) return {item};
    return {};
}

QUrl uniqueDestinationURL(const QString& name, const QUrl& folder) {
    const QString directory = QDir::cleanPath(folder.toLocalFile());
    const auto inFolder = [&](const QString& candidate) { return directory + QLatin1Char('/') + candidate; };
    if (!existsWithoutFollowing(inFolder(name))) return QUrl::fromLocalFile(inFolder(name));
    // The extension is what follows the last dot, unless the dot starts the name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot + 1) : QString();
    for (int n = 2;; ++n) {
        QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (hasExtension) candidate += QLatin1Char('.') + extension;
        if (!existsWithoutFollowing(inFolder(candidate))) return QUrl::fromLocalFile(inFolder(candidate));
    }
}

std::optional<QUrl> moveItemIntoFolder(const QUrl& source, const QUrl& folder) {
    if (!source.isLocalFile() || !folder.isLocalFile()) return std::nullopt;
    const QString sourcePath = QDir::cleanPath(source.toLocalFile());
    const QString folderPath = QDir::cleanPath(folder.toLocalFile());
    if (!existsWithoutFollowing(sourcePath)) return std::nullopt;
    if (QFileInfo(sourcePath).path() == folderPath) return std::nullopt;
    // A folder never goes into itself: the copy way would copy it into its own copy without end.
    if (folderPath == sourcePath || folderPath.startsWith(sourcePath + QLatin1Char('/'))) return std::nullopt;
    for (int attempt = 0; attempt < freeNameAttempts; ++attempt) {
        const QUrl destination = uniqueDestinationURL(QFileInfo(sourcePath).fileName(), folder);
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
        if (outcome.status != NoReplaceStatus::DestinationExists) return std::nullopt;
    }
    return std::nullopt;
}

void setBeforePinnedFolderMoveForTesting(std::function<void(const QString&)> hook) {
    beforeMoveHook() = std::move(hook);
}

} // namespace quayline
