/*
 * Answers two questions about a dock cell from the file system: whether it stands for a folder,
 * and whether its file has a content type worth previewing. Neither keeps a result, so each call
 * looks at the disk again.
 */
#include "dock/cells/FilePreviewRules.h"

#include "platform/FileSystem.h"

#include <QFileInfo>
#include <QStringList>

namespace quayline {

bool isFolderLike(const DockItem& item) {
    if (item.kind == DockItem::Kind::folder) return true;
    // An empty path is turned away here, before the disk is asked.
    if (item.kind != DockItem::Kind::file || item.path.isEmpty()) return false;
    const QFileInfo info(item.path);
    // Both checks follow links: a link to a directory counts as a folder, a broken link does not.
    return info.exists() && info.isDir();
}

bool isPreviewableFile(const platform::FileSystem& fileSystem, const QUrl& url) {
    // Web addresses have no local attributes to read, so they are never previewed.
    if (!url.isLocalFile()) return false;
    const auto attributes = fileSystem.attributes(url.toLocalFile());
    if (!attributes || attributes->contentType.isEmpty()) return false;
    // Built once: image, PDF, movie, audio, presentation, spreadsheet, text, then the word-processing documents.
    static const QStringList previewable{
        QStringLiteral("image/*"),
        QStringLiteral("application/pdf"),
        QStringLiteral("video/*"),
        QStringLiteral("audio/*"),
        QStringLiteral("application/vnd.oasis.opendocument.presentation"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation"),
        QStringLiteral("application/vnd.ms-powerpoint"),
        QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
        QStringLiteral("application/vnd.ms-excel"),
        QStringLiteral("text/csv"),
        QStringLiteral("text/plain"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
        QStringLiteral("application/msword"),
        QStringLiteral("application/vnd.oasis.opendocument.text"),
    };
    for (const QString& type : previewable)
        if (fileSystem.contentTypeIsA(attributes->contentType, type)) return true;
    return false;
}

} // namespace quayline
