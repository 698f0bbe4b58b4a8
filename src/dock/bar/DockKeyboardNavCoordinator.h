#pragma once

#include "settings/store/DockPosition.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quayline {

// The reorder drag state of one dock bar: which cell is picked up, how far it has moved and at which
// slot of the reorderable cells it would land. The bar's cells write it while a drag runs, the bar reads
// it while it lays out and commits a finished reorder through the completion. Writes of an unchanged
// value announce nothing. Main thread.
class DockKeyboardNavCoordinator : public QObject {
    Q_OBJECT
public:
    using DragComplete = std::function<void(const QString& draggedID, int proposedIndex)>;
    using Action = std::function<void()>;

    explicit DockKeyboardNavCoordinator(QObject* parent = nullptr);

    const QStringList& registeredIDs() const;
    void setRegisteredIDs(const QStringList& ids);
    // Brings the registered ids and the completion up to date when a drag or a reader first needs them, not
    // now: a bar of thousands of cells registers them once a drag starts, not at every build. Replaces a
    // registration still pending; none drops it.
    void setPendingRegistration(Action registration) { m_pendingRegistration = std::move(registration); }
    // Keyboard fields kept beside the drag state; nothing in the dock reads them yet.
    const std::optional<QString>& focusedID() const { return m_focusedID; }
    void setFocusedID(const std::optional<QString>& id);
    const Action& onActivate() const { return m_onActivate; }
    void setOnActivate(Action action) { m_onActivate = std::move(action); }
    const Action& onWindowActivate() const { return m_onWindowActivate; }
    void setOnWindowActivate(Action action) { m_onWindowActivate = std::move(action); }

    const std::optional<QString>& draggingID() const { return m_draggingID; }
    QSizeF dragTranslation() const { return m_dragTranslation; }
    void setDragTranslation(QSizeF translation);
    std::optional<int> proposedDropIndex() const { return m_proposedDropIndex; }
    void clearProposedDropIndex();
    const std::optional<QString>& pendingGroupDropTargetID() const { return m_pendingGroupDropTargetID; }
    void setPendingGroupDropTargetID(const std::optional<QString>& id);
    const DragComplete& onDragComplete() const;
    void setOnDragComplete(DragComplete action) { m_onDragComplete = std::move(action); }

    // A drag of the cell starts; its own slot is the first proposal (none when the id is not registered).
    void beginDrag(const QString& id);
    // The pointer moved: maps the translation along the bar to a slot, one step being an icon and its spacing.
    void dragMoved(DockPosition position, QSizeF translation, double iconSize, double spacing);
    // An item dragged in from outside is over the slot `index`, limited to 0...count (it may land after the
    // last one); `location` is where the drop would be.
    void updateExternalDrop(int index, bool haptic, QSizeF location);
    // Commits through the completion when a cell is dragged and a slot is proposed, then resets.
    void completeDrag();
    void cancelDrag();

Q_SIGNALS:
    void registeredIDsChanged();
    void focusedIDChanged();
    void draggingIDChanged();
    void dragTranslationChanged();
    void proposedDropIndexChanged();
    void pendingGroupDropTargetIDChanged();

private:
    void setDraggingID(const std::optional<QString>& id);
    // Limits the index to 0...highest; the haptic plays only when the proposal changes.
    void setProposedDropIndex(int index, int highest, bool haptic);
    void reset();
    void settleRegistration() const;

    mutable Action m_pendingRegistration;
    QStringList m_registeredIDs;
    std::optional<QString> m_focusedID;
    Action m_onActivate;
    Action m_onWindowActivate;
    std::optional<QString> m_draggingID;
    QSizeF m_dragTranslation{0, 0};
    std::optional<int> m_proposedDropIndex;
    std::optional<QString> m_pendingGroupDropTargetID;
    DragComplete m_onDragComplete;
};

} // namespace quayline
