#include "dock/cells/FileTrayStorage.h"

#include "dock/cells/FileTrayOwnedFiles.h"

namespace quayline {

FileTrayStorage::FileTrayStorage(std::optional<platform::FileLocations> locations, QObject* parent)
    : QObject(parent)
    , m_locations(std::move(locations)) {}

void FileTrayStorage::setStoredFiles(QList<FileItem> files) {
    if (files == m_storedFiles) return;
    m_storedFiles = std::move(files);
    Q_EMIT storedFilesChanged();
}

void FileTrayStorage::setTrashedItems(QList<FileItem> items) {
    if (items == m_trashedItems) return;
    m_trashedItems = std::move(items);
    Q_EMIT trashedItemsChanged();
}

void FileTrayStorage::removeItems(const QSet<QUuid>& ids) {
    if (ids.isEmpty()) return;
    withAnimatedChange([&] {
        QList<FileItem> kept;
        for (const FileItem& item : m_storedFiles) {
            if (!ids.contains(item.id)) {
                kept.append(item);
                continue;
            }
            if (m_locations) removeTrayOwnedFile(*m_locations, item.originalURL);
        }
        setStoredFiles(std::move(kept));
    });
}

void FileTrayStorage::removeStoredItems(const QUuid& id) {
    QList<FileItem> kept = m_storedFiles;
    kept.removeIf([&](const FileItem& item) { return item.id == id; });
    setStoredFiles(std::move(kept));
}

void FileTrayStorage::withAnimatedChange(const std::function<void()>& change) {
    ++m_animating;
    if (change) change();
    --m_animating;
    Q_EMIT animatedChangeApplied();
}

} // namespace quayline
