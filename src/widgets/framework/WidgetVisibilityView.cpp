/*
 * Merges the state of one watched window with three flags from the caller into a single visible or
 * hidden report. Window signals, filtered events and the setters all lead to evaluate, which alone
 * emits, and only when the result differs from the last one. With no window, the setters just
 * store their flag, and the next attach takes it into account.
 */
#include "widgets/framework/WidgetVisibilityView.h"

#include <QEvent>

namespace quayline {

WidgetVisibilityView::WidgetVisibilityView(QObject* parent)
    : QObject(parent) {}

WidgetVisibilityView::~WidgetVisibilityView() {
    detach();
}

void WidgetVisibilityView::attach(QWindow* window) {
    // Dropping the old watch first also keeps a repeated attach of the same window from connecting
    // twice.
    detach();
    if (!window) return;
    m_window = window;
    window->installEventFilter(this);
    m_visibleConnection = connect(window, &QWindow::visibleChanged, this, [this] { evaluate(); });
    // The QPointer already reads null when destroyed is emitted, so detach then drops the
    // connections without touching the window.
    m_destroyedConnection = connect(window, &QObject::destroyed, this, [this] { detach(); });
    evaluate();
}

void WidgetVisibilityView::detach() {
    // Disconnecting an empty or already dropped connection does nothing, so detach may run before
    // any attach, or twice.
    disconnect(m_visibleConnection);
    disconnect(m_destroyedConnection);
    if (m_window) m_window->removeEventFilter(this);
    m_window = nullptr;
}

void WidgetVisibilityView::setOnScreen(bool onScreen) {
    if (m_onScreen == onScreen) return;
    m_onScreen = onScreen;
    if (m_window) evaluate();
}

void WidgetVisibilityView::setDockAutoHidden(bool autoHidden) {
    if (m_dockAutoHidden == autoHidden) return;
    m_dockAutoHidden = autoHidden;
    if (m_window) evaluate();
}

void WidgetVisibilityView::setScrolledOut(bool scrolledOut) {
    if (m_scrolledOut == scrolledOut) return;
    m_scrolledOut = scrolledOut;
    if (m_window) evaluate();
}

bool WidgetVisibilityView::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the window takes it in: look once the window has.
    const bool slid = event->type() == QEvent::DynamicPropertyChange &&
                      static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == dockSlidOffscreenProperty;
    if (watched == m_window && (event->type() == QEvent::Expose || event->type() == QEvent::Hide || slid))
        QMetaObject::invokeMethod(this, [this] { if (m_window) evaluate(); }, Qt::QueuedConnection);
    // Returning false passes the event on, so the window still handles it.
    return false;
}

void WidgetVisibilityView::evaluate() {
    const bool visible = m_window && m_window->isVisible() && m_window->isExposed() && m_onScreen &&
                         !m_dockAutoHidden && !m_window->property(dockSlidOffscreenProperty).toBool() && !m_scrolledOut;
    // An empty optional equals neither true nor false, so the first evaluation reports even when
    // the result is false.
    if (m_lastReported == visible) return;
    m_lastReported = visible;
    Q_EMIT visibilityChanged(visible);
}

} // namespace quayline
