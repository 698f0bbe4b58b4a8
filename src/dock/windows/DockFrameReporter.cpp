/*
 * Collects the bar's rectangles and hands them on in the coordinates that others need: the resting
 * band to the displays, strip and background frames to the services, hit regions to the window's
 * mouse tracker. Layout reports enter through iconsFrameChanged and dockGeometryChanged, which
 * store the rectangle and then run reportDockFrames and updateMouseTrackerRegions. The state of
 * the dock is not kept here but asked through the hooks in m_inputs at the time of use. A change
 * of host window moves the tracker's callbacks and coordinator to the new window before the
 * reports are sent again.
 */
#include "dock/windows/DockFrameReporter.h"

#include "core/ScreenIdentity.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/windows/DockFrameStore.h"
#include "dock/windows/DockIntellihideMonitor.h"
#include "dock/windows/WindowMouseTracker.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"

#include <algorithm>

namespace quayline {

namespace {

// Hooks are optional: an unset one answers with the fallback, so a missing yes/no question reads
// as no wherever false is passed.
template <class T> T ask(const std::function<T()>& question, T fallback) {
    return question ? question() : fallback;
}

// All zeros means that no frame has been reported yet. An empty rectangle elsewhere, such as (5,
// 5, 0, 0), does not count as that.
bool isZero(const QRectF& rect) {
    return rect == QRectF();
}

} // namespace

// The owner key joins the display's identifier with this object's address, so two reporters alive
// on one display hold separate reservations and the destructor withdraws its own alone.
DockFrameReporter::DockFrameReporter(platform::Platform& platform, Inputs inputs, Services services, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_ownerKey(m_inputs.screenIdentifier + u'#' + QString::number(quintptr(this), 16))
    , m_services(services)
    , m_frameRegistry(std::make_unique<DockFrameRegistry>(platform))
    , m_dockFrameStore(std::make_unique<DockFrameStore>())
    , m_reservationSettings(
          SettingsStore::changes({&SettingsKeys::avoidDockOverlap(), &SettingsKeys::enableAutoHide()}, false)) {
    connect(m_reservationSettings.get(), &SettingsChanges::changed, this, &DockFrameReporter::reserveRestingBand);
}

// The tracker's callbacks and the reserved band can outlast this object, so both are taken back
// here.
DockFrameReporter::~DockFrameReporter() {
    detachMouseTracker();
    if (m_reservedBand) m_platform.displays().reserveBand(m_ownerKey, std::nullopt);
}

// Both rectangles are in screen coordinates. The band runs from the display's edge to the far side
// of the bar, gap included: with the display's bottom at 0 and a bar at y 8 that is 60 high, 68 is
// reserved. A bar lying wholly beyond the edge gives zero or less, and so no band.
std::optional<platform::ReservedBand> DockFrameReporter::restingBand(const QRectF& display, DockPosition position,
                                                                     const QRectF& bar) {
    using Edge = platform::ReservedBand::Edge;
    std::optional<platform::ReservedBand> band;
    switch (position) {
    case DockPosition::left:
        if (const double width = bar.x() + bar.width() - display.x(); width > 0)
            band = platform::ReservedBand{Edge::left, QRectF(display.x(), display.y(), width, display.height())};
        break;
    case DockPosition::right:
        if (const double width = display.x() + display.width() - bar.x(); width > 0)
            band = platform::ReservedBand{Edge::right, QRectF(bar.x(), display.y(), width, display.height())};
        break;
    case DockPosition::bottom:
    case DockPosition::top:
        // Bottom-left origin: the bar's top edge is its largest y.
        if (const double height = bar.y() + bar.height() - display.y(); height > 0)
            band = platform::ReservedBand{Edge::bottom, QRectF(display.x(), display.y(), display.width(), height)};
        break;
    }
    // A bar that reaches across the display reserves nothing: the windows would have no room left.
    if (band && (band->rect.width() >= display.width() && band->rect.height() >= display.height())) return std::nullopt;
    return band;
}

void DockFrameReporter::reserveRestingBand() {
    // The shelf and its slide move the bar's frame, not where it rests.
    if (ask(m_inputs.isShelfOpen, false) || ask(m_inputs.isShelfTransitioning, false)) return;
    // Stays empty unless all conditions below hold, and an empty result withdraws an earlier
    // reservation. The return above is different: it leaves the present band as it is.
    std::optional<platform::ReservedBand> band;
    const QRectF resting = m_dockFrameStore->frame();
    const bool away = ask(m_inputs.isSlidOffscreen, false) || ask(m_inputs.isFullscreenHidden, false) ||
                      ask(m_inputs.isFullscreenOnThisDisplay, false) || ask(m_inputs.isManuallyHidden, false);
    if (SettingsStore::read(SettingsKeys::avoidDockOverlap()) && !SettingsStore::read(SettingsKeys::enableAutoHide()) &&
        !away && !isZero(resting) && m_hostWindow)
        band = restingBand(m_inputs.screen.frame, ask(m_inputs.position, DockPosition::bottom), toScreen(resting));
    // reportDockFrames comes through here on each report, so the displays are told of a real
    // change alone.
    if (band == m_reservedBand) return;
    m_reservedBand = band;
    m_platform.displays().reserveBand(m_ownerKey, band);
}

// Follows the row during slides too, unlike dockGeometryChanged, because this is the live frame
// and not the one the dock rests in.
void DockFrameReporter::iconsFrameChanged(const QRectF& rect) {
    if (rect == m_liveIconsFrame) return;
    m_liveIconsFrame = rect;
    reportDockFrames();
    updateMouseTrackerRegions();
}

void DockFrameReporter::dockGeometryChanged(const QRectF& rect) {
    // A running slide or transition must not move the resting frame the slides measure. A structural slide that
    // began before the dock had a frame holds none: the bar's first layout slides its row in while the window still
    // takes its size, and a dock hidden from the start places its reveal strip by this frame.
    const bool structural = ask(m_inputs.isStructuralSlideActive, false);
    // Once set, the flag lasts for the whole slide, even after the first update has given the
    // store a frame. Testing the store alone would let one rectangle through and drop the rest of
    // that first layout.
    if (!structural)
        m_structuralSlideHoldsNothing = false;
    else if (isZero(m_dockFrameStore->frame()))
        m_structuralSlideHoldsNothing = true;
    if (ask(m_inputs.isShelfTransitioning, false) || (structural && !m_structuralSlideHoldsNothing) ||
        ask(m_inputs.autoHideSlideGate, false))
        return;
    // The store comes first: reserveRestingBand, called from the report, reads the resting frame
    // from it.
    m_dockFrameStore->update(rect);
    reportDockFrames();
    updateMouseTrackerRegions();
}

// Catches up from the registry without the checks of dockGeometryChanged, which drops rectangles
// during slides. If nothing is registered the stored frame stays, and the reports still go out.
void DockFrameReporter::syncDockFrameStore() {
    if (!ask(m_inputs.isStructuralSlideActive, false)) m_structuralSlideHoldsNothing = false;
    if (const std::optional<QRectF> registered = m_frameRegistry->frame(QString::fromLatin1(dockFrameId)))
        m_dockFrameStore->update(*registered);
    reportDockFrames();
    updateMouseTrackerRegions();
}

// Bottom-left origin, s the icon size and p the edge padding; the strip is 10 thicker than the
// icons. In an area (0, 0, 1920, 1040) with s 48 and p 4, the bottom gives (0, 4, 1920, 58) and
// the right side starts at x 1920 - 4 - 58 = 1858.
QRectF DockFrameReporter::dockStripFrame(const QRectF& f, DockPosition position, double s, double p) {
    const double t = s + 10;
    switch (position) {
    case DockPosition::left:
        return {f.x() + p, f.y(), t, f.height()};
    case DockPosition::right:
        return {f.x() + f.width() - p - t, f.y(), t, f.height()};
    case DockPosition::bottom:
    case DockPosition::top:
        break;
    }
    return {f.x(), f.y() + p, f.width(), t};
}

QRectF DockFrameReporter::dockStripFrame() const {
    // An effective size of zero or less gives way to the configured icon size, and that to 48 when
    // its hook is unset.
    const double effective = ask(m_inputs.effectiveIconSize, 0.0);
    const double size = effective > 0 ? effective : ask(m_inputs.iconSize, 48.0);
    // The area the dock's window rests in: the visible frame leaves other panels free, the manager's own too.
    const bool fullArea = SettingsStore::read(SettingsKeys::dockStyle()) == DockStyle::taskbar ||
                          SettingsStore::read(SettingsKeys::nativeDockDisabled());
    const QRectF area = fullArea ? ScreenIdentity::frameBelowMenuBar(m_inputs.screen) : m_inputs.screen.visibleFrame;
    return dockStripFrame(area, ask(m_inputs.position, DockPosition::bottom), size, ask(m_inputs.edgePadding, 4.0));
}

// The extra room a magnified icon needs beyond its resting size s. With s 48 and scale 1.5 it is
// 24; the wave style adds 0.35 × 48 = 16.8, which makes 40.8.
double DockFrameReporter::magnificationOverflow(double s) {
    if (!SettingsStore::read(SettingsKeys::enableMagnification())) return 0;
    double overflow = (SettingsStore::read(SettingsKeys::magnificationScale()) - 1) * s;
    if (SettingsStore::read(SettingsKeys::magnificationStyle()) == MagnificationStyle::wave) overflow += 0.35 * s;
    return overflow;
}

double DockFrameReporter::anchorPadding() {
    const double padding = SettingsStore::read(SettingsKeys::dockEdgePadding());
    return SettingsStore::read(SettingsKeys::widgetStackStyle()) == WidgetStackStyle::dot ? padding * 2 : padding;
}

DockFrameReporter::Regions DockFrameReporter::pointerRegions(DockPosition position, const QRectF& d,
                                                             const QRectF& liveFrame, const QRectF& k,
                                                             double backingScale, double iconSize, bool shelfOpen) {
    // Until the icons have reported a frame, the resting one stands in for it.
    const QRectF l = isZero(liveFrame) ? d : liveFrame;
    // Margin around the resting bar. A pixel ratio of 2 and icons of 48 give 0.5 + 16 + 4 = 20.5;
    // ratios below 1 count as 1.
    const double m = 1 / std::max(1.0, backingScale) + iconSize / 3 + 4;
    QRectF guard;
    switch (position) {
    case DockPosition::left:
        guard = QRectF(d.left() - m, d.top() - m, l.right() - d.left() + m, d.height() + 2 * m);
        break;
    case DockPosition::right:
        guard = QRectF(l.left(), d.top() - m, d.right() + m - l.left(), d.height() + 2 * m);
        break;
    case DockPosition::bottom:
    case DockPosition::top:
        // Coordinates run y down here. The side facing the desktop follows the live frame without
        // a margin, the other sides the resting frame with one. For a resting bar (100, 940, 800,
        // 60), live top 900 and margin 20.5, the guard is (79.5, 900, 841, 120.5).
        guard = QRectF(d.left() - m, l.top(), d.width() + 2 * m, d.bottom() + m - l.top());
        break;
    }
    QRectF hit = guard;
    if (!shelfOpen) {
        // The strip between the dock and the screen edge counts too, under the bar only: the window spans the
        // screen, and clicks beside the bar belong to the windows there.
        switch (position) {
        case DockPosition::left:
            if (hit.left() > k.left()) hit.setLeft(k.left());
            break;
        case DockPosition::right:
            if (hit.right() < k.right()) hit.setRight(k.right());
            break;
        case DockPosition::bottom:
        case DockPosition::top:
            // Moves the lower side alone: a guard ending at 1020.5 in a container ending at 1040
            // gives a hit area down to 1040. The guard itself stays as it was.
            if (hit.bottom() < k.bottom()) hit.setBottom(k.bottom());
            break;
        }
    }
    return {guard, hit};
}

// Needs a host window, which the callers check. A FloatingNSWindow already reports a bottom-left
// frame, other widgets are flipped first. In a window at y 0 that is 1080 high, a rectangle at y
// 1000 with height 60 lands at 1080 - 1000 - 60 = 20.
QRectF DockFrameReporter::toScreen(const QRectF& r) const {
    QRectF frame;
    if (auto* floating = qobject_cast<FloatingNSWindow*>(m_hostWindow.data()))
        frame = floating->frame();
    else
        frame = paneforge::ScreenCoordinates::flip(m_platform.displays(), QRectF(m_hostWindow->geometry()));
    return {frame.x() + r.x(), frame.y() + frame.height() - r.y() - r.height(), r.width(), r.height()};
}

void DockFrameReporter::reportDockFrames() {
    const QString& id = m_inputs.screenIdentifier;
    const QRectF strip = dockStripFrame();
    // Runs before the return for a hidden dock, so that hiding also gives up the reserved band.
    reserveRestingBand();
    // Overlap detection goes on while the dock is away.
    if (m_services.intellihideMonitor) m_services.intellihideMonitor->setDockFrame(id, strip);
    const bool slidOff = ask(m_inputs.isSlidOffscreen, false);
    if (slidOff || ask(m_inputs.isFullscreenHidden, false)) {
        // Empty rectangles replace the earlier entries; otherwise the last visible frames would
        // stay published.
        if (m_services.quaylineService) m_services.quaylineService->dockScreenFrames[id] = QRectF();
        if (m_services.panelCoordinator) m_services.panelCoordinator->dockBackgroundFrames[id] = QRectF();
        return;
    }
    // An open shelf leaves the strip last published in place.
    if (!ask(m_inputs.isShelfOpen, false) && m_services.quaylineService) {
        const bool away = ask(m_inputs.shouldAutoHide, false) || ask(m_inputs.isManuallyHidden, false) ||
                          ask(m_inputs.isFullscreenOnThisDisplay, false);
        m_services.quaylineService->dockScreenFrames[id] = away ? QRectF() : strip;
    }
    if (!m_services.panelCoordinator) return;
    // The published background is 5 larger on each side than the row, so 400 × 60 becomes 410 ×
    // 70. Without icons or a window the previous entry stays.
    if (!isZero(m_liveIconsFrame) && m_hostWindow)
        m_services.panelCoordinator->dockBackgroundFrames[id] = toScreen(m_liveIconsFrame.adjusted(-5, -5, 5, 5));
    m_services.panelCoordinator->dockAnchorPaddings[id] = anchorPadding();
}

// Looked up anew at each use, since the host window can change or go. Null unless the host is a
// FloatingNSWindow with a WindowMouseTracker as its content view.
WindowMouseTracker* DockFrameReporter::tracker() const {
    auto* floating = qobject_cast<FloatingNSWindow*>(m_hostWindow.data());
    return floating ? qobject_cast<WindowMouseTracker*>(floating->contentView()) : nullptr;
}

void DockFrameReporter::updateMouseTrackerRegions() {
    WindowMouseTracker* target = tracker();
    if (!target) return;
    const std::optional<QRectF> registered = m_frameRegistry->frame(QString::fromLatin1(dockFrameId));
    // Empty rectangles leave a hidden or not yet laid out dock without a hit area.
    if (ask(m_inputs.isSlidOffscreen, false) || ask(m_inputs.isFullscreenHidden, false) || !registered) {
        target->setBaseHitRect(QRectF());
        target->setEdgeGuardRect(QRectF());
        return;
    }
    const DockPosition position = ask(m_inputs.position, DockPosition::bottom);
    const bool shelfOpen = ask(m_inputs.isShelfOpen, false);
    const QRectF live = isZero(m_liveIconsFrame) ? *registered : m_liveIconsFrame;
    const Regions regions = pointerRegions(position, *registered, live, QRectF(target->rect()),
                                           m_inputs.screen.devicePixelRatio, ask(m_inputs.iconSize, 48.0), shelfOpen);
    target->setEdgeGuardRect(regions.edgeGuard);
    target->setDockContentRect(live);
    target->setDockPosition(position);
    target->setRemapEdgeClicks(!shelfOpen);
    // With the shelf or a popover open, the pointer is also wanted outside the bar's rectangle, so
    // the restriction is lifted.
    target->setRestrictsHitTestToRect(!shelfOpen && !ask(m_inputs.hasOpenPopover, false));
    target->setMagnificationOverflow(magnificationOverflow(ask(m_inputs.magnificationIconSize, 48.0)));
    target->setBaseHitRect(regions.baseHit);
    // Sends the stored rows again, because a tracker attached since then has not received them.
    drawnBackgroundChanged(m_drawnBackground);
}

void DockFrameReporter::drawnBackgroundChanged(const QList<QRectF>& rows) {
    // Kept even without a tracker, for updateMouseTrackerRegions to deliver later.
    m_drawnBackground = rows;
    WindowMouseTracker* target = tracker();
    if (!target) return;
    // Rows arrive in window coordinates: with the tracker 20 below the window's top, a row at y 50
    // becomes y 30.
    const QPointF offset = target->mapTo(target->window(), QPointF(0, 0));
    QList<QRectF> inTracker = rows;
    for (QRectF& row : inTracker)
        row.translate(-offset);
    target->setDrawnBackground(inTracker);
}

bool DockFrameReporter::isPointerInDockRegion() const {
    const QRectF latest = m_dockFrameStore->latest();
    WindowMouseTracker* target = tracker();
    // Without a frame or a tracker there is nothing to measure against, so the last known hover
    // state answers.
    if (isZero(latest) || !target) return ask(m_inputs.hoverState, false);
    const std::optional<QPointF> pointer = m_platform.input().pointerPosition();
    if (!pointer) return false;
    const QPointF inTracker = *pointer - QPointF(m_hostWindow->geometry().topLeft()) - QPointF(target->pos());
    // Tolerance around the bar: padding 4 and icons of 48 give max(4, 16) + 4 = 20.
    const double grow = std::max(ask(m_inputs.edgePadding, 4.0), ask(m_inputs.iconSize, 48.0) / 3) + 4;
    return latest.adjusted(-grow, -grow, grow, grow).contains(inTracker);
}

void DockFrameReporter::windowChanged(QWidget* window) {
    if (window == m_hostWindow) return;
    // A guarded pointer, so a window destroyed in the meantime arrives as null and its clean-up is
    // skipped.
    QPointer<QWidget> previous = m_hostWindow;
    m_hostWindow = window;
    m_frameRegistry->setWindow(window);
    hostWindowChanged(previous);
}

void DockFrameReporter::hostWindowChanged(QWidget* previous) {
    if (auto* floating = qobject_cast<FloatingNSWindow*>(previous))
        if (auto* old = qobject_cast<WindowMouseTracker*>(floating->contentView())) {
            old->onHoverChange = nullptr;
            old->barDrawsAt = nullptr;
            old->setDrawnBackground({});
            // The old tracker may be linked to another dock's coordinator by now, and that link
            // must stay.
            if (old->coordinator() && old->coordinator() == ask<QObject*>(m_inputs.magnificationCoordinator, nullptr))
                old->attach(nullptr);
        }
    m_frameRegistry->setWindow(m_hostWindow);
    attachMouseTracker();
    if (m_inputs.onHostWindowRebound) m_inputs.onHostWindowRebound();
    // Comes after attaching, so that regions and stored rows reach the new window's tracker.
    reportDockFrames();
    updateMouseTrackerRegions();
}

void DockFrameReporter::attachMouseTracker() {
    WindowMouseTracker* target = tracker();
    if (!target) return;
    target->attach(qobject_cast<MagnificationCoordinator*>(ask<QObject*>(m_inputs.magnificationCoordinator, nullptr)));
    // Remembered for detachMouseTracker, which can then recognise its own link without asking the
    // hook again.
    m_linkedCoordinator = target->coordinator();
    QPointer<DockFrameReporter> self(this);
    target->onHoverChange = [self](bool hovered) {
        // The tracker may call after this object is gone, hence the guarded pointer. Hover changes
        // of a dock that has slid away are dropped.
        if (!self || ask(self->m_inputs.isSlidOffscreen, false)) return;
        if (self->m_inputs.hoverChanged) self->m_inputs.hoverChanged(hovered);
    };
    QPointer<WindowMouseTracker> tracked(target);
    // The hook expects window coordinates, so the tracker's point is mapped before it is asked.
    target->barDrawsAt = [self, tracked](QPointF point) {
        if (!self || !tracked || !self->m_inputs.barDrawsAt) return false;
        return self->m_inputs.barDrawsAt(tracked->mapTo(tracked->window(), point));
    };
}

void DockFrameReporter::detachMouseTracker() {
    if (WindowMouseTracker* target = tracker()) {
        target->onHoverChange = nullptr;
        target->barDrawsAt = nullptr;
        target->setDrawnBackground({});
        // Another dock's coordinator may have linked itself since.
        if (target->coordinator() == m_linkedCoordinator) target->attach(nullptr);
    }
}

} // namespace quayline
