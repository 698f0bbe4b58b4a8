/*
 * Keeps the tray's entries and the files behind them in step. Edits build a new list inside
 * withAnimatedChange and hand it to a setter that signals only when the URLs differ; prune then
 * passes the list and the held paths to the shelf folder's clean-up. A removal deletes through
 * removeOwnedFile, which puts off a path that a drag still holds until the timer started by
 * releaseDraggedFile ends the hold. A change of the persistence setting moves files and re-points
 * their entries, and it waits for held paths in the same way.
 */
#include "dock/cells/FileTrayStorage.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/cells/FileTrayFolders.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"

#include <QDir>
#include <QTimer>

#include <map>

namespace quayline {

namespace {

// Compares position by position, so a new order counts as a change, while other ids, dates or
// icons under the same URLs do not.
bool sameURLs(const QList<FileItem>& a, const QList<FileItem>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype index = 0; index < a.size(); ++index)
        if (a[index].originalURL != b[index].originalURL) return false;
    return true;
}

} // namespace

FileTrayStorage::FileTrayStorage(std::optional<platform::FileLocations> locations, QObject* parent)
    : QObject(parent)
    , m_locations(std::move(locations)) {
    // Without locations nothing is restored and the setting is not watched.
    if (!m_locations) return;
    m_storedFiles = FileTrayFolders::loadPersistedTrayItems(*m_locations);
    m_persists = FileTrayFolders::persists();
    m_persistenceChanges = SettingsStore::changes({&SettingsKeys::fileTrayPersistItems()}, false);
    connect(m_persistenceChanges.get(), &SettingsChanges::changed, this, [this] {
        const bool persists = FileTrayFolders::persists();
        // Compares with the last value seen, so a notification that leaves the setting as it was
        // moves no files.
        if (persists == m_persists) return;
        m_persists = persists;
        applyPersistenceChange();
    });
}

FileTrayStorage::~FileTrayStorage() = default;

std::shared_ptr<FileTrayStorage> FileTrayStorage::shared(const platform::Platform& platform) {
    // One per platform: the product has one, and each test's desktop gets its own over its own folders.
    static std::map<const platform::Platform*, std::weak_ptr<FileTrayStorage>> storages;
    // The weak slot does not keep the storage alive: once its last holder lets go, lock gives null
    // and a new one is restored.
    std::weak_ptr<FileTrayStorage>& slot = storages[&platform];
    std::shared_ptr<FileTrayStorage> storage = slot.lock();
    // The key is only an address, which a later platform object can reuse, so a live storage
    // counts only while its data and runtime roots match.
    if (storage && storage->locations()->roots().dataHome == platform.fileLocations().roots().dataHome &&
        storage->locations()->roots().runtimeDir == platform.fileLocations().roots().runtimeDir)
        return storage;
    storage = std::make_shared<FileTrayStorage>(platform.fileLocations());
    slot = storage;
    return storage;
}

void FileTrayStorage::setStoredFiles(QList<FileItem> files) {
    // Returning here also drops the new list: equal URLs with other ids or dates do not replace
    // the stored entries.
    if (sameURLs(files, m_storedFiles)) return;
    m_storedFiles = std::move(files);
    Q_EMIT storedFilesChanged();
}

void FileTrayStorage::setTrashedItems(QList<FileItem> items) {
    if (sameURLs(items, m_trashedItems)) return;
    m_trashedItems = std::move(items);
    Q_EMIT trashedItemsChanged();
}

void FileTrayStorage::addFile(const FileItem& item) {
    // A duplicate returns before the animated change, so it triggers neither a prune nor
    // animatedChangeApplied.
    if (m_storedFiles.contains(item)) return;
    withAnimatedChange([&] {
        QList<FileItem> files = m_storedFiles;
        files.prepend(item);
        setStoredFiles(std::move(files));
    });
}

void FileTrayStorage::removeItem(const QUuid& id) {
    withAnimatedChange([&] {
        for (const FileItem& item : m_storedFiles)
            if (item.id == id) {
                removeOwnedFile(item.originalURL);
                break;
            }
        removeEntries(id);
    });
}

void FileTrayStorage::removeItems(const QSet<QUuid>& ids) {
    withAnimatedChange([&] {
        // Ids whose file was handled already. With entries A, B, A and ids {A}, the first A's file
        // is removed, the second A only leaves the list, and B is kept.
        QSet<QUuid> deleted;
        QList<FileItem> kept;
        for (const FileItem& item : m_storedFiles) {
            if (!ids.contains(item.id)) {
                kept.append(item);
                continue;
            }
            if (!deleted.contains(item.id)) removeOwnedFile(item.originalURL);
            deleted.insert(item.id);
        }
        setStoredFiles(std::move(kept));
    });
}

void FileTrayStorage::remove(const FileItem& item) {
    withAnimatedChange([&] {
        // Takes the URL from the item passed in, so its file is handled even when no listed entry
        // has the id.
        removeOwnedFile(item.originalURL);
        removeEntries(item.id);
    });
}

void FileTrayStorage::clearAll() {
    withAnimatedChange([&] {
        for (const FileItem& item : m_storedFiles)
            removeOwnedFile(item.originalURL);
        setStoredFiles({});
    });
}

void FileTrayStorage::removeEntries(const QUuid& id) {
    QList<FileItem> kept = m_storedFiles;
    kept.removeIf([&](const FileItem& item) { return item.id == id; });
    setStoredFiles(std::move(kept));
}

void FileTrayStorage::withAnimatedChange(const std::function<void()>& change) {
    // A counter rather than a flag: a nested change leaves isAnimatingChange true until the
    // outermost one ends. List signals go out while it is raised, the prune after it is lowered.
    ++m_animating;
    if (change) change();
    --m_animating;
    prune();
    Q_EMIT animatedChangeApplied();
}

std::optional<double> FileTrayStorage::animationResponse() {
    return DockAnimationSpeed::response(springResponse, DockAnimationSpeed::current());
}

void FileTrayStorage::applyPersistenceChange() {
    if (!m_locations) return;
    QList<FileItem> files = m_storedFiles;
    bool moved = false;
    // Cleared first and set again by an entry that is still held, so the end of a later hold
    // retries what is left.
    m_persistenceChangeAfterDrag = false;
    for (FileItem& item : files) {
        // A file a drag out of the tray offers stays where the drag names it; it moves once the drag is over.
        if (m_held.contains(heldPath(item.originalURL))) {
            m_persistenceChangeAfterDrag = true;
            continue;
        }
        if (const std::optional<QUrl> url = FileTrayFolders::moveIntoShelfFolder(*m_locations, item.originalURL)) {
            item = FileItem::make(item.id, *url, item.dateAdded);
            moved = true;
        }
    }
    // Set once after all moves and outside withAnimatedChange, so re-pointing entries does not
    // raise the animation count.
    if (moved) setStoredFiles(std::move(files));
    prune();
}

QString FileTrayStorage::heldPath(const QUrl& url) const {
    // Cleaning gives spellings such as /a/./b and /a/b the same key.
    return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
}

void FileTrayStorage::holdDraggedFile(const QUrl& url) {
    if (!m_locations || !isTrayOwnedFile(*m_locations, url)) return;
    // Two drags of one file count 2; the path stays held until both are released and their graces
    // have passed.
    ++m_held[heldPath(url)];
}

void FileTrayStorage::releaseDraggedFile(const QUrl& url) {
    const QString path = heldPath(url);
    if (!m_held.contains(path)) return;
    // The count falls only after the grace, so a removal made meanwhile is still deferred. With
    // `this` as context, the timer does nothing once the storage is destroyed.
    QTimer::singleShot(m_draggedFileGrace, this, [this, path, url] {
        if (--m_held[path] > 0) return;
        m_held.remove(path);
        // The path may have been listed again since its removal was deferred; its file then stays.
        // The deferred mark is taken out first in the condition below, so it is cleared in either
        // case.
        const bool stillListed = std::any_of(m_storedFiles.cbegin(), m_storedFiles.cend(),
                                             [&](const FileItem& item) { return heldPath(item.originalURL) == path; });
        if (m_deferredRemovals.remove(path) && !stillListed && m_locations) removeTrayOwnedFile(*m_locations, url);
        // applyPersistenceChange ends with a prune of its own.
        if (m_persistenceChangeAfterDrag) return applyPersistenceChange();
        prune();
    });
}

void FileTrayStorage::removeOwnedFile(const QUrl& url) {
    if (!m_locations) return;
    if (m_held.contains(heldPath(url))) {
        m_deferredRemovals.insert(heldPath(url));
        return;
    }
    removeTrayOwnedFile(*m_locations, url);
}

void FileTrayStorage::prune() {
    if (!m_locations) return;
    QSet<QString> held;
    for (auto entry = m_held.cbegin(); entry != m_held.cend(); ++entry)
        held.insert(entry.key());
    // The held paths go along so that a file off the list but still offered by a drag is spared.
    FileTrayFolders::pruneShelfFolder(*m_locations, m_storedFiles, held);
}

} // namespace quayline
