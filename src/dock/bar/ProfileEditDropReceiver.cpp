#include "dock/bar/ProfileEditDropReceiver.h"

#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/bar/ProfileEditController.h"
#include "dock/bar/ProfileEditFrameKeys.h"
#include "panels/host/DockFrameRegistry.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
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
    if (m_host) {
        m_host->setAcceptDrops(true);
        m_host->installEventFilter(this);
    }
}

ProfileEditDropReceiver::~ProfileEditDropReceiver() {
    if (m_host) m_host->removeEventFilter(this);
}

std::optional<QPointF> ProfileEditDropReceiver::dropAreaLocation(const QPointF& hostPoint) const {
    if (!m_host) return std::nullopt;
    const std::optional<QRectF> area = m_controller.profileEditFrameResolver().dropAreaFrame();
    if (!area) return std::nullopt;
    // Frames are registered in the window's coordinates.
    const QPointF windowPoint = m_host->mapTo(m_host->window(), hostPoint);
    return windowPoint - area->topLeft();
}

DropReceiverExclusion ProfileEditDropReceiver::exclusion() const {
    DropReceiverExclusion value;
    value.store = m_exclusionStore;
    value.isHorizontal = isHorizontal(m_controller.context().position);
    const ProfileEditFrameResolver resolver = m_controller.profileEditFrameResolver();
    value.localFrame = [area = resolver.dropAreaFrame()](const QRectF& rect) -> std::optional<QRectF> {
        if (!area) return std::nullopt;
        return rect.translated(-area->left(), -area->top());
    };
    return value;
}

bool ProfileEditDropReceiver::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_host) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
        return false;

    if (type == QEvent::DragLeave) {
        if (m_inDrag) m_controller.externalDropExited();
        m_inDrag = false;
        return false;
    }

    auto* drop = static_cast<QDropEvent*>(event);
    // Drags started on the bar itself are the cells' business.
    if (drop->source() || !m_controller.externalDropsEnabled()) {
        if (m_inDrag) m_controller.externalDropExited();
        m_inDrag = false;
        return false;
    }
    const std::vector<DockItem> items =
        drop->mimeData() ? dockItemsFromDroppedURLs(m_entries, *drop->mimeData()) : std::vector<DockItem>{};
    const std::optional<QPointF> location = dropAreaLocation(drop->position());
    const bool excluded = location && exclusion().excludes(*location);

    if (type == QEvent::DragEnter) {
        if (items.empty()) {
            drop->ignore();
            return true;
        }
        m_inDrag = true;
        m_controller.externalDropEntered(location.value_or(QPointF(-1e9, -1e9)), items);
        drop->acceptProposedAction();
        return true;
    }
    if (!m_inDrag) return false;
    if (!location || excluded) {
        m_controller.externalDropExited();
        drop->ignore();
        return true;
    }
    if (type == QEvent::DragMove) {
        m_controller.externalDropUpdated(*location, items);
        if (!items.empty() && m_controller.acceptsExternalDropLocation(*location))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    m_inDrag = false;
    if (m_controller.externalDropPerformed(*location, items))
        drop->acceptProposedAction();
    else
        drop->ignore();
    return true;
}

} // namespace quayline
