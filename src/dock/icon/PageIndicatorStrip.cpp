/*
 * Sizes and draws the page strip beside a dock: a faint track with a thumb marking the active
 * page. The view part is stateless: its geometry function turns inputs and a measured length into
 * offsets that its paint function draws. The magnification-aware node builds those inputs from its
 * coordinator and frame store on each request, and repaints when they signal a change. When the
 * active page changes, it adds a decaying spring offset to the thumb, driven by a ticker.
 */
#include "dock/icon/PageIndicatorStrip.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/icon/DockItemIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/windows/DockFrameStore.h"
#include "platform/Platform.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quayline {
namespace {

constexpr double thickness = PageIndicatorView::indicatorThickness;

QColor primaryColor(platform::ColorScheme scheme, double opacity) {
    QColor colour = scheme == platform::ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
    colour.setAlphaF(float(opacity));
    return colour;
}

QColor secondaryColor(platform::ColorScheme scheme, double opacity) {
    QColor colour = DockItemIcon::secondaryColor(scheme);
    colour.setAlphaF(float(opacity));
    return colour;
}

// A rectangle `along` long and `across` thick, starting `offset` along the strip from `origin`.
QRectF stripRect(const QPointF& origin, double offset, double along, double across, bool isVerticalDock) {
    // The strip runs across the dock, so it lies horizontally in a vertical dock and upright in a
    // horizontal one.
    if (isVerticalDock) return {origin + QPointF(offset, 0), QSizeF(along, across)};
    return {origin + QPointF(0, offset), QSizeF(across, along)};
}

void capsule(QPainter& painter, const QRectF& rect) {
    // Half the shorter side rounds the ends fully in either orientation, and a piece as long as it
    // is thick becomes a circle.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    painter.drawRoundedRect(rect, radius, radius);
}

} // namespace

double PageIndicatorView::roundedAvailableLength(double length, const Inputs& inputs,
                                                 const std::optional<QRectF>& stripFrame) {
    // The length is shortened only if both flags are set, both frames are known and the strip's
    // centre lies inside the dock.
    if (!inputs.usesRoundedDockAvailableLength || !inputs.sizeBarsInsideDockContainer) return length;
    if (!inputs.dockFrame || inputs.dockFrame->isEmpty() || !stripFrame) return length;
    const QRectF& dock = *inputs.dockFrame;
    const QPointF centre = stripFrame->center();
    if (!dock.contains(centre)) return length;
    // A corner cannot be rounder than half the dock's shorter side, so a larger requested radius
    // is capped there.
    const double radius = std::min({dock.height() / 2, dock.width() / 2, std::max(0.0, inputs.dockBackgroundRadius)});
    if (radius <= 0) return length;
    // Distance from the strip's centre to the nearer end of the dock, measured along the dock's
    // length.
    const double gap = inputs.isVerticalDock ? std::min(dock.bottom() - centre.y(), centre.y() - dock.top())
                                             : std::min(dock.right() - centre.x(), centre.x() - dock.left());
    const double m = std::clamp(gap, 0.0, radius);
    // Takes off what the corner arcs cut away at this distance from the end, once for each side.
    // With radius 20 and a gap of 8, the root is sqrt(400 - 144) = 16, so 2 × 4 = 8 is lost. At a
    // gap of 20 or more nothing is.
    const double shrink = 2 * (radius - std::sqrt(radius * radius - (radius - m) * (radius - m)));
    return std::max(length - shrink, thickness);
}

PageIndicatorView::Geometry PageIndicatorView::geometry(const Inputs& inputs, double measured,
                                                        const std::optional<QRectF>& stripFrame) {
    Geometry g;
    const double raw = inputs.fixedAvailableLength ? *inputs.fixedAvailableLength : measured;
    // A fixed length knows no position, so it is never shortened.
    const std::optional<QRectF> frame = inputs.fixedAvailableLength ? std::nullopt : stripFrame;
    g.length = std::max(raw, thickness);
    g.available = roundedAvailableLength(g.length, inputs, frame);
    // The inset gives way on short strips, so that at least two thicknesses of track remain
    // wherever the available length has room for them.
    const double h = (g.available - 2 * thickness) / 2;
    g.inset = std::min(std::max(h, 0.0), progressLengthInset);
    g.track = std::max(g.available - 2 * g.inset, thickness);
    // Returning here also keeps the divisions by count and count - 1 below from dividing by zero.
    if (inputs.count < 2) {
        g.thumbLength = g.track;
        g.thumbOffset = 0;
        return g;
    }
    const double segment = g.track / inputs.count;
    g.thumbLength = std::max(segment, thickness);
    const int index = std::clamp(inputs.activeIndex, 0, inputs.count - 1);
    // The thumb's free travel is split into count - 1 steps, so the last page ends flush with the
    // track. A track of 40 with four pages and a thumb of 10 leaves 30, putting index 2 at 20 plus
    // the inset.
    g.thumbOffset = std::max(g.track - g.thumbLength, 0.0) * (double(index) / (inputs.count - 1)) + g.inset;
    return g;
}

void PageIndicatorView::paint(QPainter& painter, const QRectF& bounds, const Geometry& g, bool isVerticalDock,
                              platform::ColorScheme scheme) {
    // The A-long stack is centred in the Lc-long room, which is centred in the bounds.
    const double along = isVerticalDock ? bounds.width() : bounds.height();
    const double start = (along - g.available) / 2;
    const QPointF origin = isVerticalDock ? QPointF(bounds.left() + start, bounds.center().y() - thickness / 2)
                                          : QPointF(bounds.center().x() - thickness / 2, bounds.top() + start);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(secondaryColor(scheme, 0.14));
    capsule(painter, stripRect(origin, g.inset, g.track, thickness, isVerticalDock));
    const QRectF thumb = stripRect(origin, g.thumbOffset, g.thumbLength, thickness, isVerticalDock);
    painter.setBrush(primaryColor(scheme, 0.74));
    capsule(painter, thumb);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(primaryColor(scheme, 0.18), 1));
    // Drawn half a point inwards so that the 1-point outline stays within the thumb.
    capsule(painter, thumb.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

MagnificationAwarePageIndicator::MagnificationAwarePageIndicator(Inputs inputs, const platform::Platform* platform)
    : m_inputs(inputs)
    , m_platform(platform) {
    // Without a platform there is neither clock nor ticker, and page changes take effect at once.
    if (m_platform) m_ticker = std::make_unique<DockFrameTicker>(*m_platform, [this] { return animateFrame(); });
    m_shownIndex = m_inputs.activeIndex;
    observe();
}

double MagnificationAwarePageIndicator::now() const {
    return m_platform ? m_platform->clock().monotonicSeconds() : 0;
}

bool MagnificationAwarePageIndicator::animateFrame() {
    update();
    // After four responses the spring's remaining offset is less than a billionth of its start, so
    // ending there causes no visible jump.
    return now() - m_springStart < 4 * m_springResponse;
}

MagnificationAwarePageIndicator::~MagnificationAwarePageIndicator() {
    // These connections have the state or the store as context, so they would outlive this node
    // and call update on a destroyed object.
    QObject::disconnect(m_magnifying);
    QObject::disconnect(m_paused);
    QObject::disconnect(m_frame);
}

void MagnificationAwarePageIndicator::setInputs(Inputs inputs) {
    const bool sources = inputs.magnificationCoordinator != m_inputs.magnificationCoordinator ||
                         inputs.dockFrameStore != m_inputs.dockFrameStore;
    // Taken before the inputs change and including any spring still running, so a new move starts
    // where the thumb is now drawn.
    const PageIndicatorView::Geometry before = geometry();
    m_inputs = inputs;
    if (sources) observe();
    if (m_shownIndex != m_inputs.activeIndex) {
        m_shownIndex = m_inputs.activeIndex;
        const std::optional<double> response =
            m_ticker ? DockAnimationSpeed::response(PageIndicatorView::progressResponse, DockAnimationSpeed::current())
                     : std::nullopt;
        if (response && *response > 0) {
            m_springResponse = *response;
            // Zeroed first so that geometry() on the next line gives the resting place without the
            // old spring's offset. A thumb at 10 that will rest at 20 gets -10 and so starts at
            // 10.
            m_springFrom = 0;
            m_springFrom = before.thumbOffset - geometry().thumbOffset;
            m_springStart = now();
            m_ticker->start();
        }
    }
    update();
}

void MagnificationAwarePageIndicator::observe() {
    // The old connections go first; otherwise a replaced coordinator or store would keep
    // triggering repaints.
    QObject::disconnect(m_magnifying);
    QObject::disconnect(m_paused);
    QObject::disconnect(m_frame);
    if (const MagnificationCoordinator* coordinator = m_inputs.magnificationCoordinator) {
        const DockMagnificationState* state = &coordinator->state();
        m_magnifying =
            QObject::connect(state, &DockMagnificationState::isMagnifyingChanged, state, [this](bool) { update(); });
        m_paused = QObject::connect(state, &DockMagnificationState::isPausedChanged, state, [this](bool) { update(); });
    }
    if (const DockFrameStore* store = m_inputs.dockFrameStore.data())
        m_frame = QObject::connect(store, &DockFrameStore::frameChanged, store, [this] { update(); });
}

PageIndicatorView::Inputs MagnificationAwarePageIndicator::viewInputs() const {
    const MagnificationCoordinator* coordinator = m_inputs.magnificationCoordinator;
    // While the dock magnifies and is not paused, the length is held at the icon size and the
    // corner shortening is off; in the other cases the measured length counts.
    const bool idle = !coordinator || !coordinator->state().isMagnifying() || coordinator->state().isPaused();
    PageIndicatorView::Inputs view;
    view.count = m_inputs.count;
    view.activeIndex = m_inputs.activeIndex;
    view.isVerticalDock = m_inputs.isVerticalDock;
    view.dockBackgroundRadius = m_inputs.dockBackgroundRadius;
    view.sizeBarsInsideDockContainer = m_inputs.sizeBarsInsideDockContainer;
    if (m_inputs.dockFrameStore) view.dockFrame = m_inputs.dockFrameStore->frame();
    if (!idle) view.fixedAvailableLength = m_inputs.iconSize;
    view.usesRoundedDockAvailableLength = idle;
    return view;
}

PageIndicatorView::Geometry MagnificationAwarePageIndicator::geometry() const {
    const PageIndicatorView::Inputs view = viewInputs();
    const double measured = m_inputs.isVerticalDock ? frame().width() : frame().height();
    std::optional<QRectF> stripFrame;
    // The position in the root matters only for the corner shortening, so it is looked up just
    // when that can apply.
    if (view.usesRoundedDockAvailableLength && view.sizeBarsInsideDockContainer) stripFrame = rootFrame();
    PageIndicatorView::Geometry g = PageIndicatorView::geometry(view, measured, stripFrame);
    if (isAnimating()) {
        const double omega = 2 * M_PI / m_springResponse;
        const double t = std::max(0.0, now() - m_springStart);
        // A critically damped spring: the full offset at time 0 with no initial speed, then a
        // decay to zero without overshoot.
        g.thumbOffset += m_springFrom * (1 + omega * t) * std::exp(-omega * t);
    }
    return g;
}

void MagnificationAwarePageIndicator::paint(QPainter& painter) const {
    // The geometry is worked out afresh for each paint, which is why the signal handlers need only
    // ask for a repaint.
    PageIndicatorView::paint(painter, bounds(), geometry(), m_inputs.isVerticalDock, m_inputs.colorScheme);
}

} // namespace quayline
