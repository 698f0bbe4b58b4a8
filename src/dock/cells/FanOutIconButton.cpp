/*
 * Turns pointer events into hover, press, click, drag and context-menu calls, and shows the first
 * two by scaling the button about its centre. pointerEvent() owns the state: a press arms the
 * click, and a leave or a drag past the start distance disarms it before the release can run the
 * action. The drag object exists only when a URL was given, and gets the left button's events
 * beside the button's own handling. paint() draws just the shadow; the icon is a child node.
 */
#include "dock/cells/FanOutIconButton.h"

#include <QApplication>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

namespace quayline {
namespace {

// The corner radius as a share of the icon's side, about 8.9 for a side of 40. The hit test and
// the shadow both use it, so that the shape clicked matches the shape drawn.
constexpr double cornerFactor = 0.2237;

} // namespace

FanOutIconButton::FanOutIconButton(Inputs inputs, std::unique_ptr<DockNode> content)
    : m_inputs(std::move(inputs)) {
    setFrame(QRectF(0, 0, m_inputs.iconSize, m_inputs.iconSize));
    if (content) {
        content->setFrame(bounds());
        m_content = &addChild(std::move(content));
    }
    if (m_inputs.dragURL) {
        m_drag = std::make_unique<DraggableURL>(*m_inputs.dragURL, m_inputs.onDragStarted, m_inputs.dragStarter);
        m_drag->setBounds(bounds());
    }
}

FanOutIconButton::~FanOutIconButton() = default;

double FanOutIconButton::pressScale() const {
    return m_pressed ? 0.92 : m_hovered ? 1.06 : 1;
}

bool FanOutIconButton::contains(const QPointF& point) const {
    // Points in the square's cut-off corners are outside; the release also asks this, so letting
    // go there is no click.
    return roundedRectContains(bounds(), m_inputs.iconSize * cornerFactor, point);
}

void FanOutIconButton::applyScale() {
    const QPointF centre = bounds().center();
    const double s = pressScale();
    // Built afresh from the current state, so repeated changes never add up.
    setTransform(QTransform::fromTranslate(centre.x(), centre.y()).scale(s, s).translate(-centre.x(), -centre.y()));
    update();
}

bool FanOutIconButton::pointerEvent(const DockPointerEvent& event) {
    using Kind = DockPointerEvent::Kind;
    switch (event.kind) {
    case Kind::enter:
    case Kind::leave: {
        const bool hovered = event.kind == Kind::enter;
        // A repeated enter or leave ends here, so onHoverChanged hears only real changes.
        if (hovered == m_hovered) return true;
        m_hovered = hovered;
        // Leaving gives up the press: coming back with the button still down and releasing runs no
        // action.
        if (!hovered) m_pressed = false;
        applyScale();
        if (m_inputs.onHoverChanged) m_inputs.onHoverChanged(hovered);
        return true;
    }
    case Kind::press:
        if (event.button == Qt::RightButton) {
            if (m_inputs.onContextMenu) m_inputs.onContextMenu(mapToRoot(event.position));
            // Without a menu handler the right press is reported as not handled.
            return bool(m_inputs.onContextMenu);
        }
        if (event.button != Qt::LeftButton) return false;
        m_pressed = true;
        // Clears what an earlier drag left, or this press could never become a click.
        m_dragged = false;
        m_pressedAt = event.position;
        if (m_drag) m_drag->pointerEvent(event);
        applyScale();
        return true;
    case Kind::move:
        // Without a drag URL, moving never cancels the click. With a start distance of 10, going
        // from (5, 5) to (11, 13) is a length of exactly 10 and already counts as a drag.
        if (m_pressed && m_drag && !m_dragged &&
            QLineF(m_pressedAt, event.position).length() >= QApplication::startDragDistance()) {
            // The drag carries the URL out; the release that ends it is no click.
            m_dragged = true;
            m_pressed = false;
            applyScale();
        }
        if (m_drag) m_drag->pointerEvent(event);
        return true;
    case Kind::release: {
        if (event.button != Qt::LeftButton) return false;
        if (m_drag) m_drag->pointerEvent(event);
        // Worked out before m_pressed is cleared, which it depends on.
        const bool click = m_pressed && !m_dragged && contains(event.position);
        m_pressed = false;
        applyScale();
        // The caller's code runs last, when the button is already drawn as released, and no member
        // is touched after it.
        if (click && m_inputs.action) m_inputs.action();
        return true;
    }
    default:
        return false;
    }
}

void FanOutIconButton::paint(QPainter& painter) const {
    // A soft shadow under the icon, deeper while hovered.
    const double opacity = m_hovered ? 0.32 : 0.18;
    const double radius = m_hovered ? 10 : 8;
    const double dy = m_hovered ? 4 : 2;
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF shape = bounds().translated(0, dy);
    constexpr int layers = 4;
    for (int i = layers; i >= 1; --i) {
        // The layers reach out by 5, 3.75, 2.5 and 1.25 while hovered. They overlap, so the shadow
        // is darkest near the icon and fades outwards; each has an alpha of 20 while hovered, else
        // 11.
        const double grow = radius * i / layers / 2;
        painter.setBrush(QColor(0, 0, 0, int(255 * opacity / layers)));
        const QRectF r = shape.adjusted(-grow, -grow, grow, grow);
        painter.drawRoundedRect(r, m_inputs.iconSize * cornerFactor + grow, m_inputs.iconSize * cornerFactor + grow);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

} // namespace quayline
