#pragma once

#include "model/FileItem.h"
#include "platform/FileLocations.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

namespace quayline {

// The items of the file tray and those it moved to the Trash. The tray's view animates the changes made inside
// `withAnimatedChange` with its spring. Main thread.
class FileTrayStorage : public QObject {
    Q_OBJECT
public:
    Q_PROPERTY(QList<FileItem> storedFiles READ storedFiles WRITE setStoredFiles NOTIFY storedFilesChanged)
    Q_PROPERTY(QList<FileItem> trashedItems READ trashedItems WRITE setTrashedItems NOTIFY trashedItemsChanged)

    // Without locations the tray owns no files, so removals delete nothing.
    explicit FileTrayStorage(std::optional<platform::FileLocations> locations = std::nullopt,
                             QObject* parent = nullptr);

    const QList<FileItem>& storedFiles() const { return m_storedFiles; }
    void setStoredFiles(QList<FileItem> files);
    const QList<FileItem>& trashedItems() const { return m_trashedItems; }
    void setTrashedItems(QList<FileItem> items);

    // Removes those items, deleting their copies in the tray's own storage, as one animated change.
    void removeItems(const QSet<QUuid>& ids);
    // Removes every stored item with that id.
    void removeStoredItems(const QUuid& id);
    // Applies the change inside the tray's animation.
    void withAnimatedChange(const std::function<void()>& change);
    // True while a change runs inside withAnimatedChange: the view animates what it is told then.
    bool isAnimatingChange() const { return m_animating > 0; }

    const std::optional<platform::FileLocations>& locations() const { return m_locations; }

Q_SIGNALS:
    void storedFilesChanged();
    void trashedItemsChanged();
    // One animated change was applied.
    void animatedChangeApplied();

private:
    std::optional<platform::FileLocations> m_locations;
    QList<FileItem> m_storedFiles;
    QList<FileItem> m_trashedItems;
    int m_animating = 0;
};

} // namespace quayline
