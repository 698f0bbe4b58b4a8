/*
 * Turns the gestures of preview cards into at most one running drag. dragChanged creates a
 * controller once the pointer has gone far enough and then only feeds it positions; dragEnded
 * passes it to a queued drop, and panelDisappeared discards it. The controller and the dragged
 * preview's id are set and cleared together, which is how another card's gesture is recognised and
 * ignored.
 */
#include "services/window/WindowPreviewDragState.h"

#include "paneforge/windowserver/ScreenCoordinates.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "services/window/WindowPreview.h"

#include <QCoreApplication>
#include <QPixmap>

#include <cmath>

namespace quayline {

WindowPreviewDragState::WindowPreviewDragState(platform::Platform& platform, QuaylineService& service,
                                               WindowDragController::DragActiveHook dragActive,
                                               std::function<void()> closePeek)
    : m_platform(platform)
    , m_service(service)
    , m_dragActive(std::move(dragActive))
    , m_closePeek(std::move(closePeek)) {}

WindowPreviewDragState::~WindowPreviewDragState() {
    // endDrag reports the end to the hook and fades the copy; destroying the controller alone
    // would do neither.
    if (m_activeWindowDragController && m_activeWindowDragController->isDragging())
        m_activeWindowDragController->endDrag();
}

QPointF WindowPreviewDragState::pointer() const {
    const QPointF topLeft = m_platform.input().pointerPosition().value_or(QPointF());
    return paneforge::ScreenCoordinates::flipPoint(m_platform.displays(), topLeft);
}

void WindowPreviewDragState::dragChanged(const WindowPreview& preview, QPointF translation, double cardWidth,
                                         double cornerRadius) {
    if (m_draggingPreviewId == preview.id && m_activeWindowDragController) {
        if (m_activeWindowDragController->isDragging()) m_activeWindowDragController->updateDrag(pointer());
        return;
    }
    if (m_activeWindowDragController) return; // another card's drag
    // Straight-line distance: a move of (5, 6) is about 7.8 and starts nothing, while (6, 6) is
    // about 8.5 and does.
    if (std::hypot(translation.x(), translation.y()) < minimumDistance) return;

    std::optional<QImage> image;
    QSizeF size(cardWidth, cardWidth * 0.625);
    // An unknown id and a freed view both read as null, leaving no image and the fallback size,
    // for example 200 by 125.
    if (QWidget* view = m_dragSnapshotViews.value(preview.id)) {
        size = view->size();
        if (view->width() > 0 && view->height() > 0 && view->window() && !view->rect().isEmpty())
            image = view->grab().toImage();
    }
    m_activeWindowDragController = std::make_unique<WindowDragController>(m_platform, m_service, m_dragActive);
    m_draggingPreviewId = preview.id;
    m_activeWindowDragController->beginDrag(preview.windowId, std::move(image), size, cornerRadius, pointer());
}

void WindowPreviewDragState::dragEnded(const WindowPreview& preview, const std::function<void()>& dismiss) {
    // A press that never became a drag has no id stored, so it returns here without calling
    // closePeek or dismiss.
    if (m_draggingPreviewId != preview.id) return;
    if (m_closePeek) m_closePeek();
    // The queued call shares ownership, so the controller lives until the drop has run, even if
    // this object is gone by then.
    std::shared_ptr<WindowDragController> controller = std::move(m_activeWindowDragController);
    m_draggingPreviewId.reset();
    if (controller && controller->isDragging()) {
        const std::int64_t windowId = controller->draggedWindowId();
        controller->endDrag();
        // The move runs after the gesture's end and the panel's dismissal have finished.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [controller, windowId, point = pointer()] { controller->dropWindow(windowId, point); },
            Qt::QueuedConnection);
    }
    // If this leads to panelDisappeared, no controller is found there and the queued move still
    // goes ahead.
    if (dismiss) dismiss();
}

void WindowPreviewDragState::panelDisappeared() {
    if (m_activeWindowDragController && m_activeWindowDragController->isDragging())
        m_activeWindowDragController->endDrag();
    m_activeWindowDragController.reset();
    m_draggingPreviewId.reset();
    if (m_closePeek) m_closePeek();
}

} // namespace quayline
