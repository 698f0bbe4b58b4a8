/*
 * Hosts a node tree in one widget: painting starts at the root, and pointer events go through a
 * router over that same root.
 */
#include "dock/bar/DockNodeCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace quayline {

DockNodeCanvas::DockNodeCanvas(QWidget* parent)
    : QWidget(parent)
    , m_router(m_root) {
    // Without tracking, Qt sends moves only while a button is held, so hover would not follow.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // An area from x 10.4 to 20.2 aligns to 10–21, then repaints 8–23.
    m_root.setUpdateHook([this](const QRectF& area) { QWidget::update(area.toAlignedRect().adjusted(-2, -2, 2, 2)); });
}

DockNodeCanvas::~DockNodeCanvas() {
    // The router is destroyed before the root, so the children go while both still exist.
    m_root.clearChildren();
}

void DockNodeCanvas::setContentSize(const QSizeF& size) {
    m_root.setFrame(QRectF(QPointF(0, 0), size));
    setFixedSize(size.toSize());
    update();
}

void DockNodeCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_root.paintTree(painter);
}

void DockNodeCanvas::mousePressEvent(QMouseEvent* event) {
    // Ignored presses pass to the parent widget.
    if (!m_router.mousePress(*event)) event->ignore();
}

void DockNodeCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_router.mouseRelease(*event)) event->ignore();
}

void DockNodeCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!m_router.mouseMove(*event)) event->ignore();
}

void DockNodeCanvas::leaveEvent(QEvent*) {
    m_router.leave();
}

void DockNodeCanvas::wheelEvent(QWheelEvent* event) {
    if (!m_router.wheel(*event)) event->ignore();
}

} // namespace quayline
