/*
 * Passes a widget's paint, pointer and tooltip events on to the face it owns. Each pointer handler
 * goes through forward(), which packs the event for the face and turns its answer into accept or
 * ignore. In the other direction, the face's repaint signal schedules an update of the widget.
 */
#include "widgets/framework/BuiltInWidgetFaceHost.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace quayline {

BuiltInWidgetFaceHost::BuiltInWidgetFaceHost(std::unique_ptr<BuiltInWidgetFace> face, QSize size, QWidget* parent)
    : QWidget(parent)
    , m_face(std::move(face))
    , m_size(size) {
    // Without tracking, moves would arrive only while a button is held, and the face could not
    // follow a hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    connect(m_face.get(), &BuiltInWidgetFace::repaintRequested, this, qOverload<>(&QWidget::update));
}

BuiltInWidgetFaceHost::~BuiltInWidgetFaceHost() = default;

bool BuiltInWidgetFaceHost::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const std::optional<QString> text = m_face->tooltip(help->pos()); text && !text->isEmpty()) {
        QToolTip::showText(help->globalPos(), *text, this);
    } else {
        // Takes down a text still showing from an earlier point; an empty text ends up here too.
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

void BuiltInWidgetFaceHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_face->paint(painter, QSizeF(size()));
}

void BuiltInWidgetFaceHost::forward(BuiltInWidgetFaceEvent::Type type, QPointF position, Qt::MouseButtons buttons,
                                    Qt::KeyboardModifiers modifiers, QEvent* event) {
    BuiltInWidgetFaceEvent faceEvent;
    faceEvent.type = type;
    faceEvent.position = position;
    faceEvent.buttons = buttons;
    faceEvent.modifiers = modifiers;
    // An ignored mouse event goes on to the parent widget, so a press the face declines can still
    // serve the panel around it.
    if (m_face->handleEvent(faceEvent))
        event->accept();
    else
        event->ignore();
}

void BuiltInWidgetFaceHost::mousePressEvent(QMouseEvent* event) {
    forward(BuiltInWidgetFaceEvent::Type::press, event->position(), event->buttons(), event->modifiers(), event);
}

void BuiltInWidgetFaceHost::mouseReleaseEvent(QMouseEvent* event) {
    // buttons() no longer holds the button just let go: releasing the left one alone gives the
    // face NoButton.
    forward(BuiltInWidgetFaceEvent::Type::release, event->position(), event->buttons(), event->modifiers(), event);
}

void BuiltInWidgetFaceHost::mouseMoveEvent(QMouseEvent* event) {
    forward(BuiltInWidgetFaceEvent::Type::move, event->position(), event->buttons(), event->modifiers(), event);
}

void BuiltInWidgetFaceHost::enterEvent(QEnterEvent* event) {
    forward(BuiltInWidgetFaceEvent::Type::enter, event->position(), Qt::NoButton, event->modifiers(), event);
}

void BuiltInWidgetFaceHost::leaveEvent(QEvent* event) {
    // A leave has no position, so the face gets (0, 0) and must go by the type alone.
    forward(BuiltInWidgetFaceEvent::Type::leave, QPointF(), Qt::NoButton, Qt::NoModifier, event);
}

} // namespace quayline
