#include "panelhost/PinnedPanelWindow.h"

#include "kit/DockBackgroundView.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/PanelMenuTracking.h"
#include "panelhost/PinnedPanelChrome.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>

namespace quayline {

PinnedPanelWindow::PinnedPanelWindow(platform::Platform& platform)
    : FloatingNSWindow(platform, QRectF())
    , m_platform(platform) {}

PinnedPanelWindow::~PinnedPanelWindow() {
    if (m_drag) releaseDrag();
}

void PinnedPanelWindow::setAppearance(std::optional<platform::ColorScheme> appearance) {
    if (appearance == m_appearance) return;
    m_appearance = appearance;
    if (auto* chrome = qobject_cast<PinnedPanelChrome*>(contentView())) chrome->setColorScheme(appearance);
}

bool PinnedPanelWindow::isOnGrip(QPointF windowPoint) const {
    const QWidget* content = contentView();
    if (!content) return false;
    const QRectF bounds(content->geometry());
    return std::abs(windowPoint.x() - bounds.center().x()) <= gripZoneHalfWidth &&
           windowPoint.y() - bounds.top() <= gripZoneHeight;
}

bool PinnedPanelWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != windowHandle()) return FloatingNSWindow::eventFilter(watched, event);
    const auto type = event->type();
    const bool mouse = type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (m_drag && mouse) {
        const auto& pointer = static_cast<const QMouseEvent&>(*event);
        if (type == QEvent::MouseMove && (pointer.buttons() & Qt::LeftButton))
            dragTo(pointer.globalPosition());
        else if (type == QEvent::MouseMove ||
                 (type == QEvent::MouseButtonRelease && pointer.button() == Qt::LeftButton))
            endDrag(); // a move without the button: its release went elsewhere
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        const auto& pointer = static_cast<const QMouseEvent&>(*event);
        if (pointer.button() == Qt::LeftButton && isOnGrip(pointer.position())) {
            beginDrag(pointer.globalPosition());
            return true;
        }
    }
    return FloatingNSWindow::eventFilter(watched, event);
}

QPointF PinnedPanelWindow::screenPoint(QPointF globalPosition) const {
    return paneforge::ScreenCoordinates::flipPoint(m_platform.displays(), globalPosition);
}

void PinnedPanelWindow::beginDrag(QPointF globalPosition) {
    const QRectF start = frame();
    m_drag = Drag{screenPoint(globalPosition), QPointF(start.x(), start.y())};
    QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
    PanelMenuTracking::begin();
    // The pointer is ours until the release, wherever it goes.
    grabMouse();
}

void PinnedPanelWindow::dragTo(QPointF globalPosition) {
    const QPointF origin = m_drag->originStart + (screenPoint(globalPosition) - m_drag->pointerStart);
    setFrame(QRectF(origin, frame().size()), true);
}

void PinnedPanelWindow::releaseDrag() {
    m_drag.reset();
    releaseMouse();
    QGuiApplication::restoreOverrideCursor();
    PanelMenuTracking::end();
}

void PinnedPanelWindow::endDrag() {
    releaseDrag();
    if (onDragEnded) onDragEnded();
}

void PinnedPanelWindow::hideEvent(QHideEvent* event) {
    // Hidden in the middle of a drag: the grab is gone with the window.
    if (m_drag) endDrag();
    FloatingNSWindow::hideEvent(event);
}

void PinnedPanelWindow::resizeEvent(QResizeEvent* event) {
    FloatingNSWindow::resizeEvent(event);
    // Without a compositing manager only the rounded background is drawn.
    setContentShape(DockBackgroundView::shapeRegion(rect(), SettingsStore::read(SettingsKeys::panelCornerRadius())));
}

} // namespace quayline
