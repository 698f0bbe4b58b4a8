#include "paneforge/TopmostWindow.h"

#include <QMouseEvent>
#include <QWindow>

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
    // The widget attribute alone still lets the window system hand the window clicks and focus: give it no
    // input region and no focus there too, and keep the window manager out of it (its frame would catch the
    // clicks). Setting the flags on the native window keeps it shown (the widget's own setter would hide it);
    // the widget is told without telling the window system. Whether the window manager manages a window is
    // settled when it is mapped: set this before showing.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowTransparentForInput, !interactive);
    flags.setFlag(Qt::WindowDoesNotAcceptFocus, !interactive);
    flags.setFlag(Qt::BypassWindowManagerHint, !interactive);
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle()) window->setFlags(flags);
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
