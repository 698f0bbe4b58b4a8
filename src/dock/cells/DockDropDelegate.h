#pragma once

#include "model/FileItem.h"

#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace quayline {

class FileTrayState;
class MagnificationCoordinator;

// The drop handling of the dock tiles that take drops (Trash, file tray, AirDrop): keeps the tile's targeted
// flag, pauses magnification while a file hovers, and on the drop hands a tray entry dragged back out of the
// tray, a file dragged out of the dock, or what the drag carries of `acceptedTypes` to the tile. Main thread.
struct DockDropDelegate {
    // Drag formats: exact types, or "type/*" for every subtype.
    static const QStringList& defaultAcceptedTypes();
    // The one format the Trash takes: file addresses travel as a URI list.
    static const QString& fileURLType();

    FileTrayState* fileTrayState = nullptr;
    bool* isDropTargeted = nullptr; // the tile's own flag
    QStringList acceptedTypes = defaultAcceptedTypes();
    Qt::DropAction operation = Qt::CopyAction;
    std::function<void(const QUuid&, const FileItem&)> onTrayDrag;
    // The dropped items: only the accepted formats of the drag, or the one file address dragged out of the dock.
    std::function<void(const QMimeData&)> performAction;
    std::function<bool()> useSystemDropBehavior;
    std::function<void()> onDropExited;
    MagnificationCoordinator* magnificationCoordinator = nullptr;

    void dropEntered();
    // The operation to propose; none leaves the drag's own choice.
    std::optional<Qt::DropAction> dropUpdated() const;
    void dropExited();
    // True when the drop was taken.
    bool performDrop(const QMimeData& mimeData);

    // The formats of `mimeData` that match one of `types`, copied; null when none does.
    static std::unique_ptr<QMimeData> acceptedItems(const QMimeData& mimeData, const QStringList& types);
};

} // namespace quayline
