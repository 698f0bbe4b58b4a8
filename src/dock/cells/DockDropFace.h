#pragma once

#include "dock/cells/DockDropDelegate.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <optional>

class QMimeData;

namespace quayline {

// A widget face that takes drops on itself (Trash, file tray, AirDrop). The stack tile hands it a drag's enter,
// moves, leave and drop; the data carries dropped addresses, or marks an entry dragged out of the file tray.
// The face sets up its `dropDelegate()` (what it accepts and what a drop does) and repaints when its targeted
// look changes. Main thread.
class DockDropFace : public BuiltInWidgetFace {
    Q_OBJECT
public:
    explicit DockDropFace(QObject* parent = nullptr);
    ~DockDropFace() override;

    bool isDropTargeted() const { return m_isDropTargeted; }

    // The operation to propose; none leaves it to the drag's source.
    std::optional<Qt::DropAction> dragEntered(const QMimeData& data);
    std::optional<Qt::DropAction> dragMoved(const QMimeData& data);
    void dragLeft();
    // True when the drop was taken.
    bool dropped(const QMimeData& data);

    // The drag events of `handleEvent`; false for any other event.
    bool handleDropEvent(const BuiltInWidgetFaceEvent& event);
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override { return handleDropEvent(event); }

protected:
    DockDropDelegate& dropDelegate() { return m_dropDelegate; }
    // The drag being handled, while an enter, move or drop runs; else none.
    const QMimeData* currentDrag() const { return m_drag; }
    // After an enter, leave or drop: repaints when the targeted look changed; `data` is the drag still over the
    // face, none once it has gone.
    virtual void followDropTargeted(const QMimeData* data);
    // Whether the targeted flag differs from the look last painted; the look is taken as painted.
    bool takeTargetedLook();

private:
    bool m_isDropTargeted = false;
    bool m_shownTargeted = false;
    DockDropDelegate m_dropDelegate;
    const QMimeData* m_drag = nullptr;
};

} // namespace quayline
