#pragma once

#include "model/FileItem.h"
#include "platform/FileLocations.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace platform {
class Platform;
}

namespace quayline {

class FileTrayState;
class SettingsChanges;

// The one list of file tray entries, newest first, that every dock window's tray state shares, and the items
// it moved to the Trash. Removing an entry deletes its file only when the file is the tray's own; with
// `fileTrayPersistItems` on the shelf folder follows the list after every animated change. The tray's view
// animates the changes made inside `withAnimatedChange` with its spring. Main thread.
class FileTrayStorage : public QObject {
    Q_OBJECT
public:
    Q_PROPERTY(QList<FileItem> storedFiles READ storedFiles WRITE setStoredFiles NOTIFY storedFilesChanged)
    Q_PROPERTY(QList<FileItem> trashedItems READ trashedItems WRITE setTrashedItems NOTIFY trashedItemsChanged)

    // The spring of the tray's animated change, before `globalAnimationSpeed` scales it.
    static constexpr double springResponse = 0.25;
    // How long a tray file dragged out stays after its drag has ended: the target may copy it after the drop.
    static constexpr int defaultDraggedFileGraceMilliseconds = 3000;

    // Restores the tray from the shelf folder when given locations. Without them the tray owns no files, so
    // removals delete nothing and nothing is kept.
    // A change of `fileTrayPersistItems` is applied by itself (applyPersistenceChange).
    explicit FileTrayStorage(std::optional<platform::FileLocations> locations = std::nullopt,
                             QObject* parent = nullptr);
    ~FileTrayStorage() override;

    // The storage of the platform's folders, made (and restored) on first use; it stays while anyone holds
    // it, and the application holds it for its whole run.
    static std::shared_ptr<FileTrayStorage> shared(const platform::Platform& platform);

    const QList<FileItem>& storedFiles() const { return m_storedFiles; }
    // Notifies only when the URLs in order change.
    void setStoredFiles(QList<FileItem> files);
    const QList<FileItem>& trashedItems() const { return m_trashedItems; }
    void setTrashedItems(QList<FileItem> items);

    // Inserts the entry at the front, unless an entry with its URL is there already.
    void addFile(const FileItem& item);
    // Delete the tray-owned file of the (first) entry with the id, then remove every entry with it, in one
    // animated change; an unknown id deletes nothing.
    void removeItem(const QUuid& id);
    void removeItems(const QSet<QUuid>& ids);
    void remove(const FileItem& item);
    // Deletes the tray-owned files of all entries and empties the list. Selections are the caller's.
    void clearAll();
    // Removes every entry with that id: no animation, no deletion, no shelf update (callers wrap it).
    void removeEntries(const QUuid& id);
    // Applies the change inside the tray's animation, then brings the shelf folder in line.
    void withAnimatedChange(const std::function<void()>& change);
    // True while a change runs inside withAnimatedChange: the view animates what it is told then.
    bool isAnimatingChange() const { return m_animating > 0; }
    // The spring's response at the current speed; none when changes apply without animation.
    static std::optional<double> animationResponse();
    // After `fileTrayPersistItems` changed: moves the drop folder's files into the shelf folder (while it is
    // on) and re-points their entries, keeping ids and dates. A file a drag out of the tray holds moves once
    // its hold has ended.
    void applyPersistenceChange();

    // A tray file offered by a drag out of the tray: neither a removal nor the shelf update deletes it until
    // `releaseDraggedFile` and the grace after it.
    void holdDraggedFile(const QUrl& url);
    void releaseDraggedFile(const QUrl& url);
    void setDraggedFileGrace(int milliseconds) { m_draggedFileGrace = milliseconds; }

    // The drop intake: files stay where they are, web links stay links, image data is written to the tray's
    // folder; a drop without any of them takes the web addresses of its text. Entries appear on the main
    // thread's next turns. The caller accepts the drop with the copy action.
    static void handleDrop(const QMimeData& data, FileTrayState& state);
    // Whether handleDrop takes anything from the data.
    static bool canTakeDrop(const QMimeData& data);
    static void addDroppedURL(const QUrl& url, FileTrayState& state);

    const std::optional<platform::FileLocations>& locations() const { return m_locations; }

Q_SIGNALS:
    void storedFilesChanged();
    void trashedItemsChanged();
    // One animated change was applied.
    void animatedChangeApplied();

private:
    void removeOwnedFile(const QUrl& url);
    void prune();
    QString heldPath(const QUrl& url) const;

    std::optional<platform::FileLocations> m_locations;
    QList<FileItem> m_storedFiles;
    QList<FileItem> m_trashedItems;
    int m_animating = 0;
    // Paths offered by drags out of the tray, by how many drags offer them.
    QHash<QString, int> m_held;
    // Removals that wait for a held file's drag to end.
    QSet<QString> m_deferredRemovals;
    std::unique_ptr<SettingsChanges> m_persistenceChanges;
    bool m_persists = false;
    // A persistence change passed over files that drags held: it runs again once a hold ends.
    bool m_persistenceChangeAfterDrag = false;
    int m_draggedFileGrace = defaultDraggedFileGraceMilliseconds;
};

} // namespace quayline
