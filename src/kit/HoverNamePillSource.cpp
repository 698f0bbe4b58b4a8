/*
 * Follows a widget's hover through an event filter and builds its tooltip data on demand. Enter
 * and leave events set the hover state, whose change signal runs published(); that tells listeners
 * and asks the nearest collector to refresh.
 */
#include "kit/HoverNamePillSource.h"

#include "kit/DockHoverTooltipAnchor.h"
#include "kit/TooltipAnchorCollector.h"

#include <QEvent>

namespace quayline {

HoverNamePillSource::HoverNamePillSource(QWidget* view, QString name)
    : QObject(view)
    , m_view(view)
    , m_name(std::move(name)) {
    // Qt sends HoverEnter and HoverLeave only to widgets with this attribute.
    view->setAttribute(Qt::WA_Hover);
    view->installEventFilter(this);
    connect(&m_hoverState, &DockIconHoverState::isHoveredChanged, this, &HoverNamePillSource::published);
}

void HoverNamePillSource::setName(QString name) {
    if (name == m_name) return;
    m_name = std::move(name);
    // Without hover the new name is just stored; tooltip() reads it at the next request.
    if (m_hoverState.isHovered()) published();
}

std::optional<TooltipData> HoverNamePillSource::tooltip(const QWidget* relativeTo) const {
    // The QPointer turns null once the widget is destroyed.
    if (!m_view) return std::nullopt;
    DockHoverTooltipAnchor anchor;
    anchor.name = m_name;
    anchor.isFocused = false;
    anchor.isSubdued = false;
    anchor.iconSize = 0;
    anchor.maxScale = 1;
    anchor.mediaInfo = std::nullopt;
    anchor.isEnabled = true;
    anchor.anchorId = m_name;
    anchor.isMagnified = [] { return false; };
    QRectF bounds(m_view->rect());
    // Only the position changes, not the size. mapTo expects relativeTo to be an ancestor of the
    // view.
    if (relativeTo && relativeTo != m_view) bounds.moveTopLeft(m_view->mapTo(relativeTo, QPoint(0, 0)));
    return anchor.tooltip(m_hoverState.isHovered(), bounds);
}

bool HoverNamePillSource::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
            m_hoverState.setHovered(true);
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
        // Hiding counts as leaving, so a widget hidden under the pointer does not keep its pill.
        case QEvent::Hide:
            m_hoverState.setHovered(false);
            break;
        case QEvent::ToolTip:
            // Where a panel shows the name pill, the plain tooltip would only repeat it.
            if (TooltipAnchorCollector::above(m_view)) return true;
            break;
        default:
            break;
        }
    }
    // Hover events are observed, not consumed, so the widget still receives them.
    return QObject::eventFilter(watched, event);
}

void HoverNamePillSource::published() {
    Q_EMIT tooltipChanged();
    if (TooltipAnchorCollector* collector = TooltipAnchorCollector::above(m_view)) collector->refresh();
}

} // namespace quayline
