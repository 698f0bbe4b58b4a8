#include "panels/kit/WidgetMouseCapture.h"

#include <QEvent>
#include <QMouseEvent>

namespace quayline {

WidgetMouseCapture::WidgetMouseCapture(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    if (!parent) return; // covers nothing until it is given a parent's place
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    raise();
}

bool WidgetMouseCapture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void WidgetMouseCapture::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_capturing) return;
    m_capturing = true;
    // Held until the release, also when the pointer leaves the panel.
    grabMouse();
    if (m_onChange) m_onChange(event->position());
}

void WidgetMouseCapture::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click starts a gesture of its own.
    mousePressEvent(event);
}

void WidgetMouseCapture::mouseMoveEvent(QMouseEvent* event) {
    if (!m_capturing || !(event->buttons() & Qt::LeftButton)) return;
    event->accept();
    if (m_onChange) m_onChange(event->position());
}

void WidgetMouseCapture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_capturing) return;
    event->accept();
    end();
}

void WidgetMouseCapture::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_capturing) end();
}

void WidgetMouseCapture::end() {
    m_capturing = false;
    if (QWidget::mouseGrabber() == this) releaseMouse();
    if (m_onEnded) m_onEnded();
}

} // namespace quayline
