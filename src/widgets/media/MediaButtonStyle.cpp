/*
 * Turns pointer events into hover, press and click for a media button, and paints the square
 * behind it. Each change of hover or press sends a spring towards its new target, and every step
 * of either spring is passed on as changed(), which the owner uses to repaint. The owner supplies
 * the hit area with each event and reads the scale when it paints.
 */
#include "widgets/media/MediaButtonStyle.h"

#include "kit/DockAccentColor.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace quayline {

MediaButtonStyle::MediaButtonStyle(double hoverSize, bool showBackground, QObject* parent)
    : QObject(parent)
    , m_hoverSize(hoverSize)
    , m_showBackground(showBackground) {
    connect(&m_scale, &SpringValueAnimation::valueChanged, this, &MediaButtonStyle::changed);
    connect(&m_hover, &SpringValueAnimation::valueChanged, this, &MediaButtonStyle::changed);
}

MediaButtonStyle::Outcome MediaButtonStyle::handle(const BuiltInWidgetFaceEvent& event, const QRectF& bounds,
                                                   bool enabled) {
    using Type = BuiltInWidgetFaceEvent::Type;
    if (!enabled) {
        // A button disabled in mid-press lets go of it here, so a release after it is enabled
        // again cannot count as a click.
        setPressed(false);
        setHovering(false);
        return Outcome::ignored;
    }
    const bool inside = bounds.contains(event.position);
    switch (event.type) {
    case Type::enter:
    case Type::move:
        setHovering(inside);
        // While pressed, moves outside are still taken: the press survives them, and coming back
        // in before the release makes a click.
        return inside || m_pressed ? Outcome::handled : Outcome::ignored;
    case Type::leave:
        setHovering(false);
        // Leaving ends the press for good, unlike a move outside the bounds.
        setPressed(false);
        return Outcome::handled;
    case Type::press:
        if (!inside) return Outcome::ignored;
        setHovering(true);
        setPressed(true);
        return Outcome::handled;
    case Type::release: {
        const bool wasPressed = m_pressed;
        setPressed(false);
        if (!wasPressed) return Outcome::ignored;
        return inside ? Outcome::clicked : Outcome::handled;
    }
    default:
        return Outcome::ignored;
    }
}

void MediaButtonStyle::setHovering(bool hovering) {
    if (m_hovering == hovering) return;
    m_hovering = hovering;
    m_hover.animateTo(hovering ? 1 : 0, SpringValueAnimation::scaledResponse(0.2), 0.7);
    Q_EMIT changed();
}

void MediaButtonStyle::setPressed(bool pressed) {
    if (m_pressed == pressed) return;
    m_pressed = pressed;
    m_scale.animateTo(pressed ? pressScale : 1.0, SpringValueAnimation::scaledResponse(0.15), 0.6);
    Q_EMIT changed();
}

QColor MediaButtonStyle::primaryColour() {
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QColor MediaButtonStyle::highlightColour() {
    return dockAccentColor(QGuiApplication::palette());
}

void MediaButtonStyle::paintBackground(QPainter& painter, QPointF centre, const QColor& primary) const {
    if (!m_showBackground) return;
    // A spring can run past its target, so the value is held to 0…1; halfway in, at 0.5, the fill
    // has alpha 0.05.
    const double amount = std::clamp(m_hover.value(), 0.0, 1.0);
    if (amount <= 0) return;
    QColor fill = primary;
    fill.setAlphaF(0.1 * amount);
    QPainterPath square;
    square.addRoundedRect(QRectF(centre.x() - m_hoverSize / 2, centre.y() - m_hoverSize / 2, m_hoverSize, m_hoverSize),
                          10, 10);
    painter.fillPath(square, fill);
}

} // namespace quayline
