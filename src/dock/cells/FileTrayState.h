#pragma once

#include "dock/cells/FileTrayStorage.h"
#include "model/FileItem.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The file tray state of one dock window, handed through to the control panel drawer and the tray's panels: the
// shared list of entries, which of them are selected or inside a rubber band, and which one is being dragged out
// (none while no such drag runs).
class FileTrayState : public QObject {
    Q_OBJECT
public:
    Q_PROPERTY(QSet<QUuid> selectedFileIds READ selectedFileIds WRITE setSelectedFileIds NOTIFY selectedFileIdsChanged)
    Q_PROPERTY(QSet<QUuid> dragSelectedIds READ dragSelectedIds WRITE setDragSelectedIds NOTIFY dragSelectedIdsChanged)

    // Every state of one platform shares its storage. Without a platform the state has a storage of its own,
    // owns no files and shares nothing.
    explicit FileTrayState(platform::Platform* platform = nullptr, QObject* parent = nullptr);

    // Runs at the end of every construction, so the layer above can prepare what a new dock's tray shows (the
    // pinned folders' listings). Main thread.
    static void setCreationHook(std::function<void(FileTrayState&)> hook);

    FileTrayStorage& storage() { return *m_storage; }
    const FileTrayStorage& storage() const { return *m_storage; }
    std::shared_ptr<FileTrayStorage> sharedStorage() const { return m_storage; }
    platform::Platform* platform() const { return m_platform; }

    const std::optional<QUuid>& draggingFromTrayId() const { return m_draggingFromTrayId; }
    void setDraggingFromTrayId(const std::optional<QUuid>& id) {
        if (id == m_draggingFromTrayId) return;
        m_draggingFromTrayId = id;
        Q_EMIT draggingFromTrayIdChanged();
    }

    // A drag out of the tray runs from its start until its drag loop has returned, whatever the pointer crosses
    // (the dragged entry may have left the tray long before) and whatever becomes of the view it started from.
    // Every begin is matched by one end.
    bool isTrayDragRunning() const { return m_runningTrayDrags > 0; }
    void beginTrayDrag();
    void endTrayDrag();
    // The dock stays shown, with its shelf, while an entry is dragged out or its drag still runs.
    bool holdsDockForDrag() const { return m_draggingFromTrayId.has_value() || isTrayDragRunning(); }

    const QSet<QUuid>& selectedFileIds() const { return m_selectedFileIds; }
    void setSelectedFileIds(QSet<QUuid> ids);
    const QSet<QUuid>& dragSelectedIds() const { return m_dragSelectedIds; }
    void setDragSelectedIds(QSet<QUuid> ids);

    void toggleSelection(const QUuid& id);
    // Empties both sets; nothing is told when both are empty already.
    void clearSelection();
    // The rubber band's set becomes the selection.
    void commitDragSelection();
    // No drag, nothing selected; both sets tell their observers in any case.
    void resetInteraction();

    // The stored items, in tray order, whose id is selected (the rubber band's live set aside).
    QList<FileItem> selectedFiles() const;
    // Takes the id out of both sets, then removes its entry.
    void removeItem(const QUuid& id);
    // Clears both selections, then removes the items that were selected (deleting the tray's own copies).
    void removeSelected();

    void share(const FileItem& item);
    // With the share target set to an app that is installed, opens the URLs with it (bringing it forward);
    // otherwise hands them to the desktop's nearby sharing, where it has one.
    void shareURLs(const QList<QUrl>& urls);
    // Whether shareURLs has anything to hand the URLs to: the chosen app, or the nearby-devices service.
    bool canShareURLs() const;

Q_SIGNALS:
    void draggingFromTrayIdChanged();
    void trayDragRunningChanged();
    void selectedFileIdsChanged();
    void dragSelectedIdsChanged();

private:
    platform::Platform* m_platform = nullptr;
    std::shared_ptr<FileTrayStorage> m_storage;
    std::optional<QUuid> m_draggingFromTrayId;
    int m_runningTrayDrags = 0;
    QSet<QUuid> m_selectedFileIds;
    QSet<QUuid> m_dragSelectedIds;
};

} // namespace quayline
