/*
 * Tracks a drag over a drop target and carries out the drop. The flag behind isDropTargeted pairs
 * each beginFileDrag with one endFileDrag on exit or one cancelFileDrag on a drop. A drop is tried
 * as a tray entry, then as a file dragged from the dock, then as outside data filtered by accepted
 * type.
 */
#include "dock/cells/DockDropDelegate.h"

#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/cells/FileTrayState.h"
#include "dock/icon/InternalDragURL.h"
#include "dock/magnification/MagnificationCoordinator.h"

#include <QMimeData>

#include <utility>

namespace quayline {

namespace {

bool formatMatches(const QString& format, const QString& type) {
    if (type.endsWith(QStringLiteral("/*"))) return format.startsWith(type.chopped(1), Qt::CaseInsensitive);
    return format.compare(type, Qt::CaseInsensitive) == 0;
}

} // namespace

const QStringList& DockDropDelegate::defaultAcceptedTypes() {
    static const QStringList types = dockAcceptedDropTypes();
    return types;
}

const QString& DockDropDelegate::fileURLType() {
    static const QString type = QStringLiteral("text/uri-list");
    return type;
}

std::unique_ptr<QMimeData> DockDropDelegate::acceptedItems(const QMimeData& mimeData, const QStringList& types) {
    // Stays null until a format matches, which is how performDrop tells that nothing was
    // acceptable.
    std::unique_ptr<QMimeData> items;
    for (const QString& format : mimeData.formats()) {
        bool accepted = false;
        for (const QString& type : types)
            accepted = accepted || formatMatches(format, type);
        if (!accepted) continue;
        if (!items) items = std::make_unique<QMimeData>();
        items->setData(format, mimeData.data(format));
    }
    return items;
}

void DockDropDelegate::dropEntered() {
    // Repeated enters are ignored, so the coordinator sees a single begin.
    if (!isDropTargeted || *isDropTargeted) return;
    *isDropTargeted = true;
    if (magnificationCoordinator) magnificationCoordinator->beginFileDrag();
}

std::optional<Qt::DropAction> DockDropDelegate::dropUpdated() const {
    if (useSystemDropBehavior && useSystemDropBehavior()) return std::nullopt;
    return operation;
}

void DockDropDelegate::dropExited() {
    if (isDropTargeted && *isDropTargeted) {
        *isDropTargeted = false;
        if (magnificationCoordinator) magnificationCoordinator->endFileDrag();
    }
    // Runs on every exit, even when the target was not marked.
    if (onDropExited) onDropExited();
}

bool DockDropDelegate::performDrop(const QMimeData& mimeData) {
    // Remembered before the flag is cleared, since it decides whether there is a file drag to
    // cancel.
    const bool wasTargeted = isDropTargeted && *isDropTargeted;
    if (isDropTargeted) *isDropTargeted = false;
    if (wasTargeted && magnificationCoordinator) magnificationCoordinator->cancelFileDrag();

    if (fileTrayState && fileTrayState->draggingFromTrayId()) {
        // Copied because the next line clears the state it is read from.
        const QUuid id = *fileTrayState->draggingFromTrayId();
        fileTrayState->setDraggingFromTrayId(std::nullopt);
        std::optional<FileItem> entry;
        for (const FileItem& item : fileTrayState->storage().storedFiles()) {
            if (item.id == id) {
                entry = item; // a copy: the action may change the list
                break;
            }
        }
        if (entry && onTrayDrag) onTrayDrag(id, *entry);
        // The drop counts as handled even if the entry has left the tray, so it never falls
        // through to the cases below.
        return true;
    }

    // Taking the URL also clears it, so a later drop cannot reuse it.
    if (std::optional<QUrl> dragged = std::exchange(activeDockFileDragURL(), std::nullopt)) {
        QMimeData single;
        single.setUrls({*dragged});
        if (performAction) performAction(single);
        return true;
    }

    const std::unique_ptr<QMimeData> items = acceptedItems(mimeData, acceptedTypes);
    if (!items) return false;
    if (performAction) performAction(*items);
    return true;
}

} // namespace quayline
