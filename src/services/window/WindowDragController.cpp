/*
 * Floats a copy of a dragged card under the pointer, then asks the service to move the real
 * window. beginDrag builds the panel and its view, updateDrag repositions them, and endDrag lets
 * go of the panel and fades it. dropWindow uses none of that drag state, only its arguments, so it
 * can run after endDrag. The panel is watched through a QPointer and ends in closePanel, reached
 * from the destructor, from an end without a fade, or from the timer after one.
 */
#include "services/window/WindowDragController.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "core/ScaledAnimations.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "paneforge/windowserver/WindowSpaceError.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "platform/OverlayLayer.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "services/window/QuaylineService.h"
#include "services/window/WindowDragPreviewPanel.h"
#include "services/window/WindowDragPreviewView.h"

#include <QPropertyAnimation>

#include <limits>

namespace quayline {

WindowDragController::WindowDragController(platform::Platform& platform, QuaylineService& quaylineService,
                                           DragActiveHook dragActive)
    : m_platform(platform)
    , m_quaylineService(quaylineService)
    , m_dragActive(std::move(dragActive)) {}

// Closes at once a panel that endDrag has not yet taken over. One that is already fading belongs
// to its scheduled callback.
WindowDragController::~WindowDragController() {
    if (m_dragPanel) closePanel(m_platform.overlayLayer(), m_dragPanel);
}

void WindowDragController::closePanel(platform::OverlayLayer& layer, WindowDragPreviewPanel* panel) {
    // The id is read while the native window still exists. deleteLater waits for the event loop,
    // so the panel stays valid until this call returns.
    layer.releasePanelWindow(platform::WindowId(panel->winId()));
    panel->hide();
    panel->deleteLater();
}

std::chrono::milliseconds WindowDragController::fadeDuration(double base) {
    // Seconds become whole milliseconds: a derived 0.12 gives 120, and anything under half a
    // millisecond rounds to 0, which callers take as no fade.
    return std::chrono::milliseconds(
        qRound64(ScaledAnimations::derivedDuration(base, ScaledAnimations::currentSpeed()) * 1000.0));
}

void WindowDragController::place(QPointF pointer) {
    // The copy's top-left corner sits under the pointer; Qt places windows by their top-left corner in
    // top-left-origin coordinates.
    m_dragPanel->move(paneforge::ScreenCoordinates::flipPoint(m_platform.displays(), pointer).toPoint());
}

void WindowDragController::beginDrag(std::int64_t windowId, std::optional<QImage> image, QSizeF size,
                                     double cornerRadius, QPointF pointer) {
    m_isDragging = true;
    m_draggedWindowId = windowId;
    if (m_dragActive) m_dragActive(true);
    // A card of 0 by 40 becomes 1 by 40, so the panel and its view do not end up with an empty
    // size.
    size = QSizeF(std::max(size.width(), 1.0), std::max(size.height(), 1.0));

    auto* panel = new WindowDragPreviewPanel(size);
    auto* view = new WindowDragPreviewView(std::move(image), cornerRadius, panel);
    view->setGeometry(0, 0, qRound(size.width()), qRound(size.height()));
    m_dragPanel = panel;
    // Placed before it is shown, so the copy does not first appear elsewhere. winId() below
    // creates the native window early, which lets its rank be set before the restack.
    place(pointer);
    // Above the panel it came from, whose window is restacked above others' windows whenever they move.
    m_platform.overlayLayer().preparePanelWindow(platform::WindowId(panel->winId()),
                                                 platform::OverlayLayer::dragPictureRank);

    const auto fade = fadeDuration(fadeInDuration);
    panel->setWindowOpacity(fade.count() > 0 ? 0.0 : 1.0);
    panel->show();
    m_platform.overlayLayer().restackOwnWindows();
    if (fade.count() > 0) {
        // With no start value, the animation runs from the opacity set above. The panel is its
        // parent, so it cannot outlive the panel.
        auto* animation = new QPropertyAnimation(panel, "windowOpacity", panel);
        animation->setDuration(int(fade.count()));
        animation->setEndValue(1.0);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    HapticFeedback::performGenericFull();
}

void WindowDragController::updateDrag(QPointF pointer) {
    if (m_dragPanel) place(pointer);
}

void WindowDragController::endDrag() {
    m_isDragging = false;
    if (m_dragActive) m_dragActive(false);
    if (!m_dragPanel) return;
    // The local pointer takes over and the member is cleared, so a late updateDrag cannot move the
    // fading copy and the destructor leaves it to the timer.
    QPointer<WindowDragPreviewPanel> panel = m_dragPanel;
    m_dragPanel = nullptr;
    const auto fade = fadeDuration(fadeOutDuration);
    if (fade.count() == 0) {
        closePanel(m_platform.overlayLayer(), panel);
        return;
    }
    auto* animation = new QPropertyAnimation(panel, "windowOpacity", panel);
    animation->setDuration(int(fade.count()));
    animation->setEndValue(0.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // Ordered out on the platform's clock once the fade is over.
    // The platform outlives every controller; the controller may be gone by then.
    m_platform.scheduler().scheduleAfter(fade, [&layer = m_platform.overlayLayer(), panel] {
        if (panel) closePanel(layer, panel);
    });
}

void WindowDragController::dropWindow(std::int64_t windowId, QPointF point) {
    // Placeholder ids are negative and stop here. Larger values would wrap in the 32-bit cast
    // below: 4294967301 would name window 5.
    if (windowId <= 0 || windowId > std::numeric_limits<std::uint32_t>::max()) return;
    std::uint64_t space = 0;
    try {
        space = paneforge::WindowSpaces::currentSpaceID(m_platform);
    } catch (const paneforge::WindowSpaceError& error) {
        DebugLogger::log(QStringLiteral("[WindowDrag]"), QStringLiteral("move failed windowId=") +
                                                             QString::number(windowId) + QStringLiteral(" error=") +
                                                             error.description());
        return;
    }
    m_quaylineService.moveWindow(std::uint32_t(windowId), point, space);
}

} // namespace quayline
