#include "kit/WidgetMouseCapture.h"

#include <QApplication>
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
    // While a gesture runs the whole application is watched, for the ways the pointer is lost without a release
    // reaching the capture.
    if (m_capturing && watched != this) {
        const auto lost = [&] {
            switch (event->type()) {
            case QEvent::MouseButtonRelease:
                return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            case QEvent::Show: {
                const auto* widget = qobject_cast<QWidget*>(watched);
                return widget && widget->isWindow() && widget->windowType() == Qt::Popup;
            }
            default:
                return false;
            }
        };
        if (lost()) end();
    }
    return QWidget::eventFilter(watched, event);
}

bool WidgetMouseCapture::event(QEvent* event) {
    if (event->type() == QEvent::UngrabMouse && m_capturing) end();
    return QWidget::event(event);
}

void WidgetMouseCapture::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // A gesture still running lost its release somewhere: it ends before this one starts.
    if (m_capturing) end();
    begin();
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

void WidgetMouseCapture::begin() {
    m_capturing = true;
    // Held until the release, also when the pointer leaves the panel.
    grabMouse();
    qApp->installEventFilter(this);
}

void WidgetMouseCapture::end() {
    m_capturing = false;
    qApp->removeEventFilter(this);
    if (QWidget::mouseGrabber() == this) releaseMouse();
    if (m_onEnded) m_onEnded();
}

} // namespace quayline
