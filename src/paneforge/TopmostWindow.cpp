#include "paneforge/TopmostWindow.h"

#include <QMouseEvent>

namespace paneforge {

TopmostWindow::TopmostWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TopmostWindow::setInteractive(bool interactive) {
    if (m_interactive == interactive) return;
    m_interactive = interactive;
    m_dragOffset.reset();
    // A disabled window takes no keys or clicks, and clicks pass through it.
    setEnabled(interactive);
    setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
}

void TopmostWindow::mousePressEvent(QMouseEvent* event) {
    if (m_movable && m_interactive && event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void TopmostWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragOffset && m_movable && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void TopmostWindow::mouseReleaseEvent(QMouseEvent* event) {
    m_dragOffset.reset();
    QWidget::mouseReleaseEvent(event);
}

} // namespace paneforge
