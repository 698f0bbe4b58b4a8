/*
 * Forwards a drag's enter, move, leave and drop to the drop delegate, which reaches the face's
 * targeted flag through a pointer. Enter, move and drop publish the drag in m_drag while the
 * delegate runs. Enter, leave and drop then compare the flag with the look last painted and ask
 * for a repaint when the two differ.
 */
#include "dock/cells/DockDropFace.h"

#include <QMimeData>

#include <utility>

namespace quayline {

namespace {

// Names the drag while a call runs, so the delegate's callbacks can read it.
class CurrentDrag {
public:
    // Keeps the slot's earlier value and puts it back at the end, so a nested call leaves the
    // outer drag in place.
    CurrentDrag(const QMimeData*& slot, const QMimeData& data) : m_slot(slot), m_previous(std::exchange(slot, &data)) {}
    ~CurrentDrag() { m_slot = m_previous; }
    CurrentDrag(const CurrentDrag&) = delete;
    CurrentDrag& operator=(const CurrentDrag&) = delete;

private:
    const QMimeData*& m_slot;
    const QMimeData* m_previous;
};

} // namespace

DockDropFace::DockDropFace(QObject* parent) : BuiltInWidgetFace(parent) {
    m_dropDelegate.isDropTargeted = &m_isDropTargeted;
}

DockDropFace::~DockDropFace() = default;

std::optional<Qt::DropAction> DockDropFace::dragEntered(const QMimeData& data) {
    const CurrentDrag drag(m_drag, data);
    m_dropDelegate.dropEntered();
    followDropTargeted(&data);
    return m_dropDelegate.dropUpdated();
}

std::optional<Qt::DropAction> DockDropFace::dragMoved(const QMimeData& data) {
    const CurrentDrag drag(m_drag, data);
    return m_dropDelegate.dropUpdated();
}

void DockDropFace::dragLeft() {
    m_dropDelegate.dropExited();
    followDropTargeted(nullptr);
}

bool DockDropFace::dropped(const QMimeData& data) {
    bool taken = false;
    {
        // The inner block clears m_drag before followDropTargeted runs, which is told that no drag
        // is left.
        const CurrentDrag drag(m_drag, data);
        taken = m_dropDelegate.performDrop(data);
    }
    followDropTargeted(nullptr);
    return taken;
}

bool DockDropFace::handleDropEvent(const BuiltInWidgetFaceEvent& event) {
    using Type = BuiltInWidgetFaceEvent::Type;
    switch (event.type) {
    case Type::dragEnter:
    case Type::dragMove:
    case Type::drop: {
        QMimeData data;
        data.setUrls(event.urls);
        if (event.type == Type::drop) return dropped(data);
        if (event.type == Type::dragEnter) dragEntered(data);
        else dragMoved(data);
        return true;
    }
    case Type::dragLeave:
        dragLeft();
        return true;
    default:
        return false;
    }
}

bool DockDropFace::takeTargetedLook() {
    // With false shown and true set, the first call returns true and the next one false.
    return std::exchange(m_shownTargeted, m_isDropTargeted) != m_isDropTargeted;
}

void DockDropFace::followDropTargeted(const QMimeData*) {
    if (takeTargetedLook()) Q_EMIT repaintRequested();
}

} // namespace quayline
