/*
 * Reduces Qt's enter, leave and drag events to two on/off states, hovered and targeted. The
 * private setters compare with the stored state first, so onHover and onDropTargeted run once per
 * change, however many events arrive.
 */
#include "dock/windows/DockEdgeStrip.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace quayline {

namespace {

// File URL, URL, image, data: every drag that carries anything.
bool carriesDockDropType(const QMimeData* mime) {
    return mime && (mime->hasUrls() || mime->hasImage() || !mime->formats().isEmpty());
}

} // namespace

DockEdgeStrip::DockEdgeStrip(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

void DockEdgeStrip::setTakesHits(bool takesHits) {
    if (takesHits == m_takesHits) return;
    m_takesHits = takesHits;
    setAttribute(Qt::WA_TransparentForMouseEvents, !takesHits);
    // With mouse events switched off a leave event may not come, so both states end here and the
    // callbacks hear of it.
    if (!takesHits) {
        setHovered(false);
        setTargeted(false);
    }
}

void DockEdgeStrip::setAcceptsDrags(bool accepts) {
    setAcceptDrops(accepts);
    if (!accepts) setTargeted(false);
}

void DockEdgeStrip::enterEvent(QEnterEvent*) {
    if (m_takesHits) setHovered(true);
}

void DockEdgeStrip::leaveEvent(QEvent*) {
    setHovered(false);
}

void DockEdgeStrip::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_takesHits || !carriesDockDropType(event->mimeData())) {
        event->ignore();
        return;
    }
    // Accepting the enter is what makes Qt send the later leave or drop here, which clears the
    // targeted state.
    event->acceptProposedAction();
    setTargeted(true);
}

void DockEdgeStrip::dragLeaveEvent(QDragLeaveEvent*) {
    setTargeted(false);
}

void DockEdgeStrip::dropEvent(QDropEvent* event) {
    // Not consumed here: the dock takes drops on its own views.
    event->ignore();
    // Qt sends a drop in place of a leave, so the state has to end here too.
    setTargeted(false);
}

void DockEdgeStrip::setHovered(bool hovered) {
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    if (onHover) onHover(hovered);
}

void DockEdgeStrip::setTargeted(bool targeted) {
    if (targeted == m_targeted) return;
    m_targeted = targeted;
    if (onDropTargeted) onDropTargeted(targeted);
}

} // namespace quayline
