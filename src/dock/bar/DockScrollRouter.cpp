#include "dock/bar/DockScrollRouter.h"

#include "platform/Clock.h"

#include <QWheelEvent>

#include <chrono>
#include <cmath>

namespace quayline {

namespace {
// A run of wheel steps that reaches the end of the icon row stays with the row this long after its last step.
constexpr double iconRowRunSeconds = 0.6;

bool hasMomentum(const ScrollInput& input) {
    return input.momentumPhase != ScrollPhase::none;
}
} // namespace

ScrollEvent ScrollEvent::fromWheelEvent(const QWheelEvent& event, std::optional<double> windowHeight) {
    ScrollEvent scroll;
    if (!event.pixelDelta().isNull()) {
        scroll.scrollingDeltaX = event.pixelDelta().x();
        scroll.scrollingDeltaY = event.pixelDelta().y();
    } else {
        // 120 eighths of a degree per notch; a notch counts as one line.
        scroll.scrollingDeltaX = event.angleDelta().x() / 120.0;
        scroll.scrollingDeltaY = event.angleDelta().y() / 120.0;
    }
    scroll.isDirectionInvertedFromDevice = event.inverted();
    switch (event.phase()) {
    case Qt::ScrollBegin:
        scroll.phase = ScrollPhase::began;
        break;
    case Qt::ScrollUpdate:
        scroll.phase = ScrollPhase::changed;
        break;
    case Qt::ScrollEnd:
        scroll.phase = ScrollPhase::ended;
        break;
    case Qt::ScrollMomentum:
        scroll.momentumPhase = ScrollPhase::changed;
        break;
    case Qt::NoScrollPhase:
        break;
    }
    scroll.windowHeight = windowHeight;
    if (windowHeight) scroll.locationInWindow = QPointF(event.position().x(), *windowHeight - event.position().y());
    return scroll;
}

double ScrollInput::crossDelta(const ScrollEvent& event, DockPosition position) {
    double delta = isVertical(position) ? event.scrollingDeltaX : event.scrollingDeltaY;
    if (event.isDirectionInvertedFromDevice) delta = -delta;
    if (position == DockPosition::top || position == DockPosition::left) delta = -delta;
    return delta;
}

double ScrollInput::lateralDeltaOf(const ScrollEvent& event, DockPosition position) {
    const double delta = isVertical(position) ? event.scrollingDeltaY : event.scrollingDeltaX;
    return event.isDirectionInvertedFromDevice ? -delta : delta;
}

DockScrollRouter::DockScrollRouter(const platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {}

double DockScrollRouter::mediaNow() const {
    return m_clock.monotonicSeconds();
}

bool DockScrollRouter::route(const ScrollEvent& event, DockPosition position, const Fallback& fallback) {
    ScrollInput input;
    input.device = (event.phase != ScrollPhase::none || event.momentumPhase != ScrollPhase::none)
                       ? ScrollInput::Device::fluidGesture
                       : ScrollInput::Device::wheel;
    input.delta = ScrollInput::crossDelta(event, position);
    input.lateralDelta = ScrollInput::lateralDeltaOf(event, position);
    input.phase = event.phase;
    input.momentumPhase = event.momentumPhase;
    input.rawEvent = event;

    if (input.device == ScrollInput::Device::wheel && isVertical(position) && event.scrollingDeltaY != 0 &&
        std::abs(event.scrollingDeltaY) >= std::abs(event.scrollingDeltaX))
        return routeVerticalWheel(event, fallback);

    // Copies: a handler may clear the overlay.
    if (const OverlayHandler overlay = m_overlayHandler) {
        if (!hasMomentum(input)) overlay(input);
        return true;
    }
    if (const SelectiveOverlayHandler selective = m_selectiveOverlayHandler) {
        if (hasMomentum(input)) return true;
        if (selective(input)) return true;
    }
    if (!fallback) return false;
    fallback(input);
    return true;
}

bool DockScrollRouter::routeVerticalWheel(const ScrollEvent& event, const Fallback& fallback) {
    ScrollInput input;
    input.device = ScrollInput::Device::wheel;
    input.delta = event.isDirectionInvertedFromDevice ? -event.scrollingDeltaY : event.scrollingDeltaY;
    input.lateralDelta = -input.delta;
    input.phase = event.phase;
    input.momentumPhase = event.momentumPhase;
    input.rawEvent = event;

    if (m_overlayAcceptsWheelFallback) {
        if (const OverlayHandler overlay = m_overlayHandler) {
            overlay(input);
            return true;
        }
        if (const SelectiveOverlayHandler selective = m_selectiveOverlayHandler; selective && selective(input))
            return true;
    }
    if (iconRowTakesWheelStep(event)) {
        lastIconRowWheelPassthrough = mediaNow();
        return false;
    }
    if (!fallback) return false;
    fallback(input);
    return true;
}

bool DockScrollRouter::iconRowTakesWheelStep(const ScrollEvent& event) const {
    if (iconRowViewportFrame.isEmpty() || !event.windowHeight || *event.windowHeight <= 0) return false;
    const QPointF pointer(event.locationInWindow.x(), *event.windowHeight - event.locationInWindow.y());
    if (!iconRowViewportFrame.contains(pointer)) return false;
    const bool towardLeading = event.scrollingDeltaY > 0;
    const bool canThisWay = towardLeading ? iconRowScrollEdges.canScrollLeading : iconRowScrollEdges.canScrollTrailing;
    const bool canOtherWay = towardLeading ? iconRowScrollEdges.canScrollTrailing : iconRowScrollEdges.canScrollLeading;
    if (canThisWay) return true;
    if (canOtherWay) return mediaNow() - lastIconRowWheelPassthrough < iconRowRunSeconds;
    return false;
}

bool DockScrollRouter::clearOverlay(const std::optional<QString>& owner) {
    if (owner && (!m_overlayOwner || *m_overlayOwner != *owner)) return false;
    const bool hadHandler = hasOverlay();
    setOverlayHandler(nullptr);
    setSelectiveOverlayHandler(nullptr);
    setOverlayOwner(std::optional<QString>());
    setOverlayBlocksScroll(false);
    setOverlayAcceptsWheelFallback(false);
    return hadHandler;
}

void DockScrollRouter::setOverlayHandler(OverlayHandler handler) {
    m_overlayHandler = std::move(handler);
    Q_EMIT overlayHandlerChanged();
}

void DockScrollRouter::setSelectiveOverlayHandler(SelectiveOverlayHandler handler) {
    m_selectiveOverlayHandler = std::move(handler);
    Q_EMIT selectiveOverlayHandlerChanged();
}

void DockScrollRouter::setOverlayOwner(const QString& owner) {
    setOverlayOwner(owner.isEmpty() ? std::nullopt : std::optional<QString>(owner));
}

void DockScrollRouter::setOverlayOwner(std::optional<QString> owner) {
    if (owner == m_overlayOwner) return;
    m_overlayOwner = std::move(owner);
    Q_EMIT overlayOwnerChanged();
}

void DockScrollRouter::setOverlayBlocksScroll(bool blocks) {
    if (blocks == m_overlayBlocksScroll) return;
    m_overlayBlocksScroll = blocks;
    Q_EMIT overlayBlocksScrollChanged(blocks);
}

void DockScrollRouter::setOverlayAcceptsWheelFallback(bool accepts) {
    if (accepts == m_overlayAcceptsWheelFallback) return;
    m_overlayAcceptsWheelFallback = accepts;
    Q_EMIT overlayAcceptsWheelFallbackChanged(accepts);
}

} // namespace quayline
