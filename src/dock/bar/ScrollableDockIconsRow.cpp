/*
 * Lays out icon cells in a stack node, scrolls them by moving that stack, and tells the rest of
 * the dock where they are. relayout() measures the cells, clamps the offset and places everything;
 * scrollTo() reaches setOffset() at once or through a spring run by a frame ticker, and there only
 * the stack moves. In a scrolling row a moved offset leads to handleScrollChange(), which updates
 * the edges, holds back hover and magnification and reports visibility. Edges, frame and centring
 * inset are passed on only when they differ from the last report. The overflow mask works beside
 * this: its changes redraw as little as possible, and paint() applies it.
 */
#include "dock/bar/ScrollableDockIconsRow.h"

#include "dock/bar/DockIconHoverSuppression.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockNodeLayer.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/bar/DockScrollVisibilityModifier.h"
#include "dock/bar/FloatingOverflowMaskView.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <span>

namespace quayline {

namespace {

// A wheel notch (120 eighths of a degree) moves the row by about one icon.
constexpr double wheelPointsPerUnit = 0.5;
// Hover stays off, and magnification pauses, this long after the row last moved.
constexpr double hoverHoldSeconds = 0.16;
constexpr double magnificationScrollPause = 0.16;

double along(const QPointF& point, bool horizontal) {
    return horizontal ? point.x() : point.y();
}

double lengthOf(const QSizeF& size, bool horizontal) {
    return horizontal ? size.width() : size.height();
}

double acrossOf(const QSizeF& size, bool horizontal) {
    return horizontal ? size.height() : size.width();
}

// The faded ends of a drawn mask in the row's coordinates, where its band is stretched onto the live rectangle.
std::size_t fadedBandsOf(const OverflowFeatherMask::Drawn& drawn, std::array<QRectF, 2>& bands) {
    const QRectF& rest = drawn.rest;
    const QRectF& live = drawn.live;
    // Written as negated comparisons so that a NaN size is turned away too; the scale below
    // divides by both sides.
    if (!(rest.width() > 0) || !(rest.height() > 0)) return 0;
    // Points are scaled first and then moved. With a rest width of 400 and a live rectangle from
    // -20 to 480, the scale is 1.25 and a band from 0 to 24 lands at -20 to 10.
    const QTransform restToLive = QTransform::fromTranslate(live.left(), live.top())
                                      .scale(live.width() / rest.width(), live.height() / rest.height());
    const auto [leading, trailing] = drawn.mask.fadedBands(QRectF(QPointF(0, 0), rest.size()));
    std::size_t count = 0;
    // Bands are packed from the front, so with a count of 1 the entry at index 0 may be the
    // trailing one.
    for (const QRectF& band : {leading, trailing})
        if (!band.isEmpty()) bands[count++] = restToLive.mapRect(band);
    return count;
}

// Where the icons show differently under `after` than under `before` (row coordinates): at each end, from the nearer
// of the two ends' edges to the farther reach of their edges and faded bands. Nothing where it holds still; none when
// the masks differ across the dock (then all of it).
std::optional<std::array<QRectF, 2>> changedEnds(const OverflowFeatherMask::Drawn& before,
                                                 const OverflowFeatherMask::Drawn& after, bool horizontal) {
    const auto across = [horizontal](const QRectF& rect) {
        return horizontal ? std::pair(rect.top(), rect.bottom()) : std::pair(rect.left(), rect.right());
    };
    // The strips below take their cross range from the new mask alone, which is enough only if
    // both masks share it.
    if (across(before.live) != across(after.live)) return std::nullopt;
    const auto lead = [horizontal](const QRectF& rect) { return horizontal ? rect.left() : rect.top(); };
    const auto trail = [horizontal](const QRectF& rect) { return horizontal ? rect.right() : rect.bottom(); };
    // How far in from each end the mask is not plainly opaque.
    struct Reach {
        double leading;
        double trailing;
    };
    const auto reachOf = [&](const OverflowFeatherMask::Drawn& drawn) {
        // Starts with no fade at either end; a band that touches an end then moves that end's
        // reach inwards.
        Reach reach{lead(drawn.live), trail(drawn.live)};
        std::array<QRectF, 2> bands;
        const std::size_t count = fadedBandsOf(drawn, bands);
        for (std::size_t i = 0; i < count; ++i) {
            // The tolerance absorbs rounding from the stretching. A band that touches both ends
            // counts for both.
            if (lead(bands[i]) <= lead(drawn.live) + 1e-9) reach.leading = std::max(reach.leading, trail(bands[i]));
            if (trail(bands[i]) >= trail(drawn.live) - 1e-9) reach.trailing = std::min(reach.trailing, lead(bands[i]));
        }
        return reach;
    };
    const Reach a = reachOf(before);
    const Reach b = reachOf(after);
    const auto [low, high] = across(after.live);
    const auto span = [&](double from, double to) {
        // An end that holds still has from equal to to, which gives the empty rectangle that the
        // caller skips.
        if (!(to > from)) return QRectF();
        return horizontal ? QRectF(from, low, to - from, high - low) : QRectF(low, from, high - low, to - from);
    };
    const double leadFrom = std::min(lead(before.live), lead(after.live));
    // If the leading edge goes from 0 to -10 and its faded reach from 24 to 14, the strip runs
    // from -10 to 24: it covers the old fade as well as the new one.
    const double leadTo = lead(before.live) == lead(after.live) && a.leading == b.leading && before.mask == after.mask
                              ? leadFrom
                              : std::max(a.leading, b.leading);
    const double trailTo = std::max(trail(before.live), trail(after.live));
    const double trailFrom =
        trail(before.live) == trail(after.live) && a.trailing == b.trailing && before.mask == after.mask
            ? trailTo
            : std::min(a.trailing, b.trailing);
    return std::array<QRectF, 2>{span(leadFrom, leadTo), span(trailFrom, trailTo)};
}

} // namespace

ScrollableDockIconsRow::ScrollableDockIconsRow(platform::Platform& platform, Inputs inputs, QString identifier)
    : DockNode(std::move(identifier))
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_scrollTicker(std::make_unique<DockFrameTicker>(platform, [this] {
        // One time serves both the value and the answer. The offset is set before the answer, so
        // the tick that finds the spring at rest still places the row.
        const double t = now();
        setOffset(m_scrollSpring.value(t));
        return m_scrollSpring.isMoving(t);
    })) {
    // The row owns the stack as its child; m_stack only points to it.
    m_stack = &addChild(std::make_unique<DockNode>(QStringLiteral("iconStack")));
}

ScrollableDockIconsRow::~ScrollableDockIconsRow() = default;

double ScrollableDockIconsRow::now() const {
    return m_platform.clock().monotonicSeconds();
}

void ScrollableDockIconsRow::setInputs(Inputs inputs) {
    // Compared before the old inputs are overwritten. Other changes, such as new callbacks, need
    // no layout and are simply used from the next call on.
    const bool geometryChanged = inputs.position != m_inputs.position || inputs.spacing != m_inputs.spacing ||
                                 inputs.iconSize != m_inputs.iconSize ||
                                 inputs.centersContent != m_inputs.centersContent ||
                                 inputs.allowsScroll != m_inputs.allowsScroll;
    m_inputs = std::move(inputs);
    if (geometryChanged) relayout();
}

void ScrollableDockIconsRow::setOverflowMask(std::unique_ptr<FloatingOverflowMaskView> mask) {
    m_mask = std::move(mask);
    // With no painted mask on record, the next change redraws the whole row and the next paint
    // treats its mask as new.
    m_paintedMask.reset();
    if (m_mask) m_mask->setOnChange([this] { overflowMaskChanged(); });
    update();
}

void ScrollableDockIconsRow::overflowMaskChanged() {
    // The live expansion moves the mask's ends on every frame of a magnification: only they are drawn again.
    const std::optional<OverflowFeatherMask::Drawn> next = m_mask->drawn(frame().size());
    // m_paintedMask is what paint() last used, not the last change announced. Several changes
    // between two paints are therefore all measured against what is on screen.
    if (next && m_paintedMask && next == m_paintedMask) return;
    const std::optional<std::array<QRectF, 2>> ends =
        next && m_paintedMask ? changedEnds(*m_paintedMask, *next, isHorizontal(m_inputs.position)) : std::nullopt;
    // Either one of the masks is absent or they differ across the dock, and two end strips cannot
    // cover that.
    if (!ends) {
        update();
        return;
    }
    // Rounded outwards to whole units, so that partly covered pixels at a strip's border are
    // redrawn too.
    for (const QRectF& end : *ends)
        if (!end.isEmpty()) update(end.toAlignedRect());
}

double ScrollableDockIconsRow::magnificationHeadroom() const {
    const double size = m_inputs.iconSize;
    // The parts add up: for an icon size of 48 with bounce on, a scale of 1.5 and the wave style,
    // 7.2 + 24 + 16.8 gives 48.
    double headroom = SettingsStore::read(SettingsKeys::enableBounceAnimation()) ? 0.15 * size : 0;
    if (SettingsStore::read(SettingsKeys::enableMagnification())) {
        headroom += (SettingsStore::read(SettingsKeys::magnificationScale()) - 1) * size;
        if (SettingsStore::read(SettingsKeys::magnificationStyle()) == MagnificationStyle::wave)
            headroom += 0.35 * size;
    }
    return headroom;
}

DockScrollMetrics ScrollableDockIconsRow::metrics() const {
    return DockScrollMetrics::at(m_offset, m_viewportExtent, m_contentExtent);
}

bool ScrollableDockIconsRow::isScrollEnabled() const {
    // An overflow of half a point or less does not count as something to scroll.
    if (!m_inputs.allowsScroll || m_contentExtent - m_viewportExtent <= 0.5) return false;
    return !(m_inputs.scrollRouter && m_inputs.scrollRouter->overlayBlocksScroll());
}

double ScrollableDockIconsRow::centeringInset() const {
    // A viewport of 300 with 200 of content gives 50. Content that fills or overflows the viewport
    // gets no inset and is placed by the offset alone.
    if (m_inputs.centersContent && m_contentExtent > 0 && m_viewportExtent > m_contentExtent)
        return (m_viewportExtent - m_contentExtent) / 2;
    return 0;
}

void ScrollableDockIconsRow::place(const QRectF& frame) {
    // The frame comes first, because relayout() reads the viewport's size from it.
    setFrame(frame);
    relayout();
}

void ScrollableDockIconsRow::relayout() {
    const bool horizontal = isHorizontal(m_inputs.position);
    // Taken before the extents and the offset change, so that a moved offset can be compared with
    // where the row stood.
    const DockScrollMetrics before = metrics();
    double extent = 0;
    int count = 0;
    for (const std::unique_ptr<DockNode>& cell : m_stack->children()) {
        if (cell->isHidden()) continue;
        extent += lengthOf(cell->frame().size(), horizontal);
        ++count;
    }
    if (count > 1) extent += m_inputs.spacing * (count - 1);
    // m_laterExtent counts as one more entry behind the cells, with a gap of its own unless no
    // cell is visible. Three cells of 48 with a spacing of 8 make 160; a later extent of 100
    // brings that to 268. Nothing is placed in that room here.
    if (m_laterExtent > 0) extent += (count > 0 ? m_inputs.spacing : 0) + m_laterExtent;
    m_contentExtent = extent;
    m_viewportExtent = lengthOf(frame().size(), horizontal);

    // A row that shrank keeps its trailing end in view, as a scroll view does.
    const double maxOffset = std::max(0.0, m_contentExtent - m_viewportExtent);
    // In a viewport of 300, content that shrinks from 600 to 400 pulls an offset of 250 back to
    // 100. A row that does not scroll is put back to 0.
    const double offset = m_inputs.allowsScroll ? std::clamp(m_offset, 0.0, maxOffset) : 0.0;
    const bool offsetMoved = offset != m_offset;
    m_offset = offset;

    const double across = acrossOf(frame().size(), horizontal);
    double position = 0;
    for (const std::unique_ptr<DockNode>& cell : m_stack->children()) {
        if (cell->isHidden()) continue;
        const QSizeF size = cell->frame().size();
        const double cross = (across - acrossOf(size, horizontal)) / 2;
        // Cells keep their own size and are centred across the row; positions start at 0 in the
        // stack and ignore the offset.
        cell->setFrame(horizontal ? QRectF(QPointF(position, cross), size) : QRectF(QPointF(cross, position), size));
        position += lengthOf(size, horizontal) + m_inputs.spacing;
    }
    placeStack();

    if (m_inputs.allowsScroll) {
        // Even with the offset unchanged, new extents can bring an end into or out of reach, so
        // the edges are worked out in both cases.
        if (offsetMoved)
            handleScrollChange(before, metrics());
        else
            publishScrollEdges(DockScrollEdges::resolve(metrics(), m_reportedEdges));
    }
    // Both reports come after the placement, since visibility is measured from the new frames of
    // the stack and its cells.
    reportGeometry();
    reportVisibility();
}

void ScrollableDockIconsRow::placeStack() {
    const bool horizontal = isHorizontal(m_inputs.position);
    // Scrolling forward moves the stack backwards: an offset of 100 puts its start at -100.
    const double lead = centeringInset() - m_offset;
    const double across = acrossOf(frame().size(), horizontal);
    m_stack->setFrame(horizontal ? QRectF(lead, 0, m_contentExtent, across) : QRectF(0, lead, across, m_contentExtent));
}

void ScrollableDockIconsRow::scrollTo(double offset, double response, double dampingFraction) {
    const double maxOffset = std::max(0.0, m_contentExtent - m_viewportExtent);
    const double target = std::clamp(offset, 0.0, maxOffset);
    if (response > 0) {
        const double t = now();
        // A spring at rest may hold an outdated value, so it starts from the current offset. One
        // still moving is only given the new target and carries on from where it is.
        if (!m_scrollSpring.isMoving(t)) m_scrollSpring.jumpTo(m_offset);
        m_scrollSpring.animateTo(target, response, dampingFraction, t);
        m_scrollTicker->start();
        return;
    }
    // The ticker is stopped first so that no later tick writes a spring value over the target. The
    // spring is moved along with it to agree with the offset.
    m_scrollTicker->stop();
    m_scrollSpring.jumpTo(target);
    setOffset(target);
}

void ScrollableDockIconsRow::scrollBy(double delta) {
    // A new input takes over from an eased scroll where it stands.
    m_scrollTicker->stop();
    scrollTo(m_offset + delta);
}

void ScrollableDockIconsRow::scrollToCenter(const QString& identity, double response, double dampingFraction) {
    if (!m_inputs.allowsScroll) return;
    const DockNode* target = m_stack->findChild(identity);
    if (!target) return;
    const bool horizontal = isHorizontal(m_inputs.position);
    // The target's middle in the stack's own coordinates, which do not move with the offset.
    QTransform toStack;
    // Collects the placements from the target up to, but not including, the stack, whose own
    // placement contains the offset.
    for (const DockNode* node = target; node && node != m_stack; node = node->parent())
        toStack = toStack * DockNodeLayer::placement(*node);
    const QRectF inStack = toStack.mapRect(target->bounds());
    const double middle = along(inStack.center(), horizontal);
    // A middle at 500 in a viewport of 300 asks for an offset of 350. scrollTo() clamps it, so
    // cells near an end come only as close to the centre as the row allows.
    scrollTo(middle + centeringInset() - m_viewportExtent / 2, response, dampingFraction);
}

void ScrollableDockIconsRow::setOffset(double offset) {
    // Ends the call without any report, for instance when a scroll is clamped at an end the row
    // has already reached.
    if (offset == m_offset) return;
    const DockScrollMetrics before = metrics();
    m_offset = offset;
    placeStack();
    handleScrollChange(before, metrics());
}

void ScrollableDockIconsRow::handleScrollChange(const DockScrollMetrics& before, const DockScrollMetrics& after) {
    publishScrollEdges(DockScrollEdges::resolve(after, m_reportedEdges));
    const double delta = std::abs(after.effectiveOffset() - before.effectiveOffset());
    // A change that starts and finishes at the same end does not count as scrolling for hover and
    // magnification.
    const bool stayedAtAnEnd =
        (before.isAtLeadingEnd() && after.isAtLeadingEnd()) || (before.isAtTrailingEnd() && after.isAtTrailingEnd());
    MagnificationCoordinator* coordinator = m_inputs.magnificationCoordinator;
    if (delta > 0.5 && !stayedAtAnEnd) {
        const double current = DockIconHoverSuppression::mediaNow();
        const double target = current + hoverHoldSeconds;
        const double until = DockIconHoverSuppression::suppressUntil();
        // Skips the write while the hold has more than 0.08 s left and would grow by at most that much.
        if (target > until + 0.08 || until < current || until - current <= 0.08) {
            // The later of the two times wins, so a longer hold already in place is not cut short.
            // Resumes that are already waiting are scheduled again to match the new time.
            DockIconHoverSuppression::setSuppressUntil(std::max(until, target));
            if (DockIconHoverSuppression::hasPendingResumes()) DockIconHoverSuppression::scheduleResumeFlush();
        }
        if (coordinator) {
            coordinator->setScrollEndedPinnedToEdge(after.isAtLeadingEnd() || after.isAtTrailingEnd());
            coordinator->pauseForScroll(magnificationScrollPause);
        }
    }
    if (coordinator && m_inputs.allowsScroll) {
        // Slot centres stay put in the stack: the pointer's position along the row is corrected by the offset.
        const double maxOffset = after.contentExtent - after.viewportExtent;
        // Values beyond either end are clamped, and a row without real overflow, or one that keeps
        // its offset to itself, reports 0.
        const double v = maxOffset > 0.5 && m_inputs.reportsMagnificationScrollOffset
                             ? std::clamp(after.offset, 0.0, maxOffset)
                             : 0.0;
        // Differences of 0.05 or less are not passed on.
        if (std::abs(v - coordinator->scrollOffset()) > 0.05) coordinator->setScrollOffset(v);
    }
    // A step of more than half a point hides a displayed panel, unless the navigation controller
    // is active.
    if (after.isScrollable() && delta > 0.5 && !(m_inputs.navController && m_inputs.navController->isActive())) {
        if (PanelCoordinator* panels = PanelCoordinator::shared(); panels && panels->currentlyDisplayedID())
            panels->hide(true, false);
    }
    reportVisibility();
    if (m_inputs.onScrollOffsetChange) m_inputs.onScrollOffsetChange();
}

void ScrollableDockIconsRow::publishScrollEdges(const DockScrollEdges& edges) {
    if (edges == m_reportedEdges) return;
    // Stored before anyone is told, so a callback that leads back here with the same edges returns
    // at once.
    m_reportedEdges = edges;
    if (m_inputs.scrollRouter && !(m_inputs.scrollRouter->iconRowScrollEdges == edges))
        m_inputs.scrollRouter->iconRowScrollEdges = edges;
    if (m_inputs.onScrollEdgesChange) m_inputs.onScrollEdgesChange(edges);
}

void ScrollableDockIconsRow::reportGeometry() {
    // The reported frame grows only on the side facing away from the dock's screen edge. With a
    // headroom of 48, a bottom dock's top goes from 0 to -48 while its bottom stays put.
    const double headroom = magnificationHeadroom();
    QRectF local = bounds();
    switch (m_inputs.position) {
    case DockPosition::bottom:
        local.setTop(local.top() - headroom);
        break;
    case DockPosition::top:
        local.setBottom(local.bottom() + headroom);
        break;
    case DockPosition::left:
        local.setRight(local.right() + headroom);
        break;
    case DockPosition::right:
        local.setLeft(local.left() - headroom);
        break;
    }
    QRectF inWindow = toRootTransform().mapRect(local);
    if (m_inputs.rootToWindow) inWindow = m_inputs.rootToWindow(inWindow);
    // Compared with the router's own value and not with m_reportedFrame, so a router handed over
    // later still receives a frame that has not changed.
    if (m_inputs.allowsScroll && m_inputs.scrollRouter && m_inputs.scrollRouter->iconRowViewportFrame != inWindow)
        m_inputs.scrollRouter->iconRowViewportFrame = inWindow;
    // Must come before the early return: an added cell can change the inset of a centred row while
    // its frame stays the same.
    reportCenteringInset();
    if (m_reportedFrame == inWindow) return;
    m_reportedFrame = inWindow;
    if (m_inputs.reportsMagnificationViewport && m_inputs.magnificationCoordinator)
        m_inputs.magnificationCoordinator->setViewportFrame(inWindow, std::nullopt);
    if (m_inputs.onMagnificationContentFrameChange) m_inputs.onMagnificationContentFrameChange(inWindow);
}

void ScrollableDockIconsRow::reportCenteringInset() {
    MagnificationCoordinator* coordinator = m_inputs.magnificationCoordinator;
    if (!coordinator) return;
    const double inset = centeringInset();
    if (m_reportedCenteringInset == inset) return;
    m_reportedCenteringInset = inset;
    // A row that keeps its offset to itself reports no inset either.
    coordinator->setContentCenteringInset(m_inputs.reportsMagnificationScrollOffset ? inset : 0.0);
}

void ScrollableDockIconsRow::reportVisibility() {
    // A row that does not scroll passes no visible rectangle to its targets.
    const std::optional<QRectF> visible = m_inputs.allowsScroll ? std::optional<QRectF>(bounds()) : std::nullopt;
    // Depth first, with each node's frame in the row's coordinates.
    std::vector<std::pair<DockNode*, QTransform>> pending{{m_stack, DockNodeLayer::placement(*m_stack)}};
    while (!pending.empty()) {
        // Copied out before the pop, because adding the children below may move the vector's
        // storage.
        const auto [node, toRow] = pending.back();
        pending.pop_back();
        for (const std::unique_ptr<DockNode>& child : node->children()) {
            // With QTransform the left factor applies first: from the child into its parent, then
            // from the parent into the row.
            const QTransform childToRow = DockNodeLayer::placement(*child) * toRow;
            if (auto* target = dynamic_cast<DockScrollVisibilityTarget*>(child.get()))
                target->dockScrollVisibility().geometryChanged(childToRow.mapRect(child->bounds()), visible);
            pending.emplace_back(child.get(), childToRow);
        }
    }
}

// A wheel delta of 120 moves the row 60 points towards its leading end. The event is taken even if
// the row already stands at that end; it is passed on only when scrolling is off or both deltas
// are zero.
bool ScrollableDockIconsRow::pointerEvent(const DockPointerEvent& event) {
    if (event.kind != DockPointerEvent::Kind::wheel || !isScrollEnabled()) return false;
    const bool horizontal = isHorizontal(m_inputs.position);
    double step = along(event.wheelDelta, horizontal);
    // A plain wheel turns across a row that only scrolls along the dock.
    if (step == 0) step = along(event.wheelDelta, !horizontal);
    if (step == 0) return false;
    // Turning the wheel away from the user (or a swipe left) goes back towards the leading end.
    scrollBy(-step * wheelPointsPerUnit);
    return true;
}

void ScrollableDockIconsRow::paint(QPainter& painter) const {
    if (!m_mask) return;
    const std::optional<OverflowFeatherMask::Drawn> drawn = m_mask->drawn(frame().size());
    // A mask with nothing to draw hides the icons altogether, whereas a row without a mask leaves
    // them to the normal painting.
    if (!drawn) {
        DockNodeLayer::skipChildren(painter);
        return;
    }
    // The icons are cut to the live rectangle; only the mask's faded ends go through images.
    const QRectF& live = drawn->live;
    std::array<QRectF, 2> bands;
    const std::size_t count = fadedBandsOf(*drawn, bands);
    // Compared before the record is replaced. The record is also what overflowMaskChanged()
    // measures the next change against, so it must hold exactly the mask painted here.
    const bool maskChanged = drawn != m_paintedMask;
    m_paintedMask = drawn;
    DockNodeLayer::paintChildrenMasked(
        *this, painter, live, std::span<const QRectF>(bands.data(), count), maskChanged,
        [&drawn](QImage& image, const QSize& pixels, const QTransform& toPixels) {
            OverflowFeatherMask::fill(image, pixels, toPixels, *drawn);
        },
        m_maskedPaint);
}

} // namespace quayline
