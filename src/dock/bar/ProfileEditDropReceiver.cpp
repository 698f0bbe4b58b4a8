/*
 * Connects a drop-receiving view on the host widget to the profile edit controller. The view's
 * callbacks read the current drag's data, convert it to dock items and pass these on with the
 * location; the drop action returned tells the drag source whether a drop would be taken. The drop
 * area's frame is asked of the controller whenever it is needed, and converted from window to host
 * or local coordinates here.
 */
#include "dock/bar/ProfileEditDropReceiver.h"

#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/bar/DragOnlyDropReceiver.h"
#include "dock/bar/ProfileEditController.h"
#include "dock/bar/SegmentedDragDropReceiverView.h"

#include <QMimeData>

namespace quayline {

ProfileEditDropReceiver::ProfileEditDropReceiver(ProfileEditController& controller,
                                                 const platform::DesktopEntries& entries, QWidget* host,
                                                 DropReceiverExclusionStore* exclusionStore, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_entries(entries)
    , m_host(host)
    , m_exclusionStore(exclusionStore) {
    DragOnlyDropReceiver receiver;
    receiver.pasteboardTypes = dockAcceptedDropTypes();
    receiver.exclusion = exclusion();
    // Reads the drag's data at the time of the call; a drag without data counts as one without
    // items.
    const auto items = [this] {
        const QMimeData* mime = m_view->dragMimeData();
        return mime ? dockItemsFromDroppedURLs(m_entries, *mime) : std::vector<DockItem>{};
    };
    // Drags started on the bar itself are the cells' business.
    receiver.callbacks.onEntered = [this, items](const QPointF& location) {
        if (m_view->dragStartedHere()) return Qt::IgnoreAction;
        m_controller.externalDropEntered(location, items());
        // Entering returns no action of its own, so the update for the same point supplies it.
        return dragUpdated(location);
    };
    receiver.callbacks.onUpdated = [this](const QPointF& location) { return dragUpdated(location); };
    // The exit of a receiver torn down during a drag comes later, perhaps once it is gone.
    receiver.callbacks.onExited = [controller = QPointer<ProfileEditController>(&m_controller)](const QPointF&) {
        if (controller) controller->externalDropExited();
    };
    receiver.callbacks.onPerform = [this, items](const QPointF& location) {
        if (m_view->dragStartedHere()) return false;
        const QMimeData* mime = m_view->dragMimeData();
        // Without data the controller still gets the drop, with an empty list and an empty
        // description.
        return m_controller.externalDropPerformed(
            location, items(), mime ? dropDebugDescription(m_entries, *mime, true) : QString());
    };
    // The callbacks above use m_view unchecked, so they must not run before this assignment.
    m_view = receiver.makeView(host, [this] { return dropAreaFrameInHost(); });
    receiver.updateView(*m_view);
}

void ProfileEditDropReceiver::update() {
    const DropReceiverExclusion now = exclusion();
    const std::optional<DropReceiverExclusion>& before = m_view->exclusion();
    // Only the orientation and the store are compared. The localFrame function needs no renewal,
    // since it looks up the drop area on each call.
    if (before && before->isHorizontal == now.isHorizontal && before->store == now.store) return;
    m_view->setExclusion(now);
}

ProfileEditDropReceiver::~ProfileEditDropReceiver() {
    DragOnlyDropReceiver::dismantleView(*m_view);
}

Qt::DropAction ProfileEditDropReceiver::dragUpdated(const QPointF& location) {
    if (m_view->dragStartedHere()) return Qt::IgnoreAction;
    // A preview may still be showing when editing is switched off in the middle of a drag, so the
    // controller is told that the drag has left.
    if (!m_controller.externalDropsEnabled() || m_controller.dropState().isCommitted()) {
        m_controller.externalDropExited();
        return Qt::IgnoreAction;
    }
    const QMimeData* mime = m_view->dragMimeData();
    const std::vector<DockItem> items = mime ? dockItemsFromDroppedURLs(m_entries, *mime) : std::vector<DockItem>{};
    m_controller.externalDropUpdated(location, items);
    if (!m_controller.acceptsExternalDropLocation(location)) return Qt::IgnoreAction;
    // Copy is offered only for an accepted location and at least one item.
    return items.empty() ? Qt::IgnoreAction : Qt::CopyAction;
}

std::optional<QRectF> ProfileEditDropReceiver::dropAreaFrameInHost() const {
    if (!m_host) return std::nullopt;
    const std::optional<QRectF> area = m_controller.profileEditFrameResolver().dropAreaFrame();
    if (!area) return std::nullopt;
    // Frames are registered in the window's coordinates.
    return area->translated(-QPointF(m_host->mapTo(m_host->window(), QPoint(0, 0))));
}

std::optional<QPointF> ProfileEditDropReceiver::dropAreaLocation(const QPointF& hostPoint) const {
    const std::optional<QRectF> frame = dropAreaFrameInHost();
    if (!frame) return std::nullopt;
    // With the area's corner at (180, 10) in the host, the host point (200, 30) becomes (20, 20).
    return hostPoint - frame->topLeft();
}

DropReceiverExclusion ProfileEditDropReceiver::exclusion() const {
    DropReceiverExclusion value;
    value.store = m_exclusionStore;
    value.isHorizontal = isHorizontal(m_controller.context().position);
    // Holds the controller by plain pointer, so the controller must exist whenever this is called.
    // The rectangle has to be in window coordinates like the area, whose corner becomes the
    // origin; without an area there is no local frame.
    value.localFrame = [controller = &m_controller](const QRectF& rect) -> std::optional<QRectF> {
        const std::optional<QRectF> area = controller->profileEditFrameResolver().dropAreaFrame();
        if (!area) return std::nullopt;
        return rect.translated(-area->topLeft());
    };
    return value;
}

} // namespace quayline
