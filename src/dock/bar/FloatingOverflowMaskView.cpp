/*
 * Works out the rectangle and end fades of an icon row's mask and eases between two such results.
 * The view gathers its fields, the magnification state and the scroll edges into one
 * OverflowFeatherMask; refresh compares it with the current one, and drawn resolves it for a size
 * and blends it with the frozen start while an ease runs. The geometry is computed twice, at rest
 * and live, and painting stretches the rest band onto the live rectangle. An ease needs an earlier
 * call to drawn, because that call records the size its start is resolved for.
 */
#include "dock/bar/FloatingOverflowMaskView.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/DockMath.h"
#include "dock/bar/DockScrollEdgeStore.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/DockMagnificationState.h"
#include "platform/Platform.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <chrono>

namespace quayline {

namespace {

// Position and size are interpolated separately, so the far edge moves linearly with t as well.
QRectF lerpRect(const QRectF& a, const QRectF& b, double t) {
    return {lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.width(), b.width(), t),
            lerp(a.height(), b.height(), t)};
}

} // namespace

double OverflowFeatherMask::fadeLength() const {
    return 0.2 * iconSize;
}

// With an overflow of 10, a scale of 1.5 and room for dots this gives 10 * 1.5 + 5 = 20. A scale
// below 1 counts as 1, so it never shrinks the reach.
double OverflowFeatherMask::outwardReach() const {
    // The reflection lives in the icon's layer and grows with it: the most magnified icon's reaches furthest.
    const double grown = enableMagnification ? outwardOverflow * std::max(1.0, magnificationScale) : outwardOverflow;
    return reservesDotIndicatorSpace ? grown + 5 : grown;
}

// With icons of 48, a scale of 1.5, the wave style and no bounce the reach is 24 + 16.8 = 40.8.
double OverflowFeatherMask::growthReach() const {
    double reach = bounceOverflow;
    if (enableMagnification) {
        reach += iconSize * (magnificationScale - 1);
        if (magnificationStyle == MagnificationStyle::wave) reach += 0.35 * iconSize;
    }
    return reach;
}

double OverflowFeatherMask::magnificationAllowance() const {
    if (!enableMagnification || !(magnificationScale > 1)) return 0;
    return 0.5 * iconSize * (magnificationScale - 1) + iconSize * 40 / 48;
}

// Computes a start and an end along the main axis, with 0 and m as the row's own ends, then adds
// the reaches across it. Without extras, a 400 wide bottom row with icons of 48, no expansion,
// nothing left to scroll at the start and 30 at the end runs from 0 to 409.6, since the fade is
// capped at 9.6.
QRectF OverflowFeatherMask::maskRect(const QSizeF& size, bool live) const {
    const double w = size.width();
    const double h = size.height();
    const double f = fadeLength();
    const double c = outwardReach();
    const double g = growthReach();
    const double a = magnificationAllowance();
    const double gap = fixedContentGap;
    const DockScrollEdges& edges = scrollEdges;
    // Negative remainders count as nothing left, and a short remainder gives an equally short
    // fade.
    const double fadeL = std::min(std::max(edges.leadingRemaining, 0.0), f);
    const double fadeT = std::min(std::max(edges.trailingRemaining, 0.0), f);
    const double expL = live ? std::max(lateralLeading, 0.0) : 0;
    const double expT = live ? std::max(lateralTrailing, 0.0) : 0;
    const double occL = live ? leadingInnerOcclusion : 0;
    const double occT = live ? trailingInnerOcclusion : 0;

    // A free end of a row that scrolls only the other way keeps room for a magnified icon at that end.
    const double el =
        !edges.canScrollLeading && edges.canScrollTrailing ? -std::max(a - edges.leadingOverscroll, gap) : -gap;
    const double et =
        !edges.canScrollTrailing && edges.canScrollLeading ? -std::max(a - edges.trailingOverscroll, gap) : -gap;
    // Both are insets measured into the row: positive ones cut into it, negative ones reach past
    // its end. An occlusion of 20 with a gap of 4 gives 16. Without occlusion the smaller value
    // wins, which is the wider reach: -52 for a free end with an allowance of 52 and no
    // overscroll.
    const double li = !hasLeadingExtras ? 0 : (occL > 0 ? occL - gap : std::min(el, occL - gap));
    const double ti = !hasTrailingExtras ? 0 : (occT > 0 ? occT - gap : std::min(et, occT - gap));
    const double m = std::max(isHorizontal(dockPosition) ? w : h, 1.0);

    // An end without extras reaches out by its expansion and fade. With extras that are pushed it
    // reaches out by expansion and gap, otherwise the inset decides.
    const double sl = hasLeadingExtras ? (pushesLeadingExtras ? -(expL + gap) : li) : -(expL + fadeL);
    const double ee = hasTrailingExtras ? (pushesTrailingExtras ? m + expT + gap : m - ti) : m + expT + fadeT;
    const double pl = hasLeadingExtras ? std::max(expL + gap, -li) : expL + fadeL;
    const double pt = hasTrailingExtras ? std::max(expT + gap, -ti) : expT + fadeT;
    const double p = std::max({pl, pt, f});

    // Large insets could make the two ends cross on a short row. Capping the start at m - 1 and
    // keeping the end at least 1 behind it leaves a band of positive length.
    const double start = std::min(m - 1, std::max(sl, -p));
    const double end = std::max(std::min(m + p, ee), start + 1);
    const double length = std::max(end - start, 1.0);

    // Growth goes away from the screen edge and the outward reach towards it, so opposite
    // positions swap g and c at the origin while the thickness stays the same.
    switch (dockPosition) {
    case DockPosition::bottom:
        return {start, -g, length, h + g + c};
    case DockPosition::top:
        return {start, -c, length, h + g + c};
    case DockPosition::left:
        return {-c, start, w + g + c, length};
    case DockPosition::right:
        return {-g, start, w + g + c, length};
    }
    return {};
}

// The negated checks also reject NaN sizes.
std::optional<OverflowFeatherMask::Drawn> OverflowFeatherMask::resolve(const QSizeF& size) const {
    if (!(size.width() >= 1) || !(size.height() >= 1)) return std::nullopt;
    const double f = fadeLength();
    const double b = iconSize;
    // Next to extras the fade may grow by a whole icon: with icons of 48 and 30 left to scroll it
    // is 30 long there, but 9.6 at an end without extras.
    const double leading = std::min(std::max(scrollEdges.leadingRemaining, 0.0), hasLeadingExtras ? f + b : f);
    const double trailing = std::min(std::max(scrollEdges.trailingRemaining, 0.0), hasTrailingExtras ? f + b : f);
    Drawn drawn;
    drawn.mask.position = dockPosition;
    drawn.mask.fadeDistance = f;
    drawn.mask.leadingFadeDistance = leading;
    drawn.mask.trailingFadeDistance = trailing;
    drawn.mask.leadingFadeOpacity = leading > 0 ? 1 : 0;
    drawn.mask.trailingFadeOpacity = trailing > 0 ? 1 : 0;
    drawn.mask.edgeResponse = 1;
    drawn.rest = maskRect(size, false);
    drawn.live = maskRect(size, true);
    return drawn;
}

// Starting from a copy of `to` makes the position and the edge response switch at once, as neither
// is interpolated. An absent end fade stands for the common fade distance, so it is resolved
// before mixing.
OverflowFeatherMask::Drawn OverflowFeatherMask::Drawn::blend(const Drawn& from, const Drawn& to, double t) {
    Drawn result = to;
    result.mask.fadeDistance = lerp(from.mask.fadeDistance, to.mask.fadeDistance, t);
    result.mask.leadingFadeDistance = lerp(from.mask.leadingFadeDistance.value_or(from.mask.fadeDistance),
                                           to.mask.leadingFadeDistance.value_or(to.mask.fadeDistance), t);
    result.mask.trailingFadeDistance = lerp(from.mask.trailingFadeDistance.value_or(from.mask.fadeDistance),
                                            to.mask.trailingFadeDistance.value_or(to.mask.fadeDistance), t);
    result.mask.leadingFadeOpacity = lerp(from.mask.leadingFadeOpacity, to.mask.leadingFadeOpacity, t);
    result.mask.trailingFadeOpacity = lerp(from.mask.trailingFadeOpacity, to.mask.trailingFadeOpacity, t);
    result.rest = lerpRect(from.rest, to.rest, t);
    result.live = lerpRect(from.live, to.live, t);
    return result;
}

void OverflowFeatherMask::paint(QPainter& painter, const Drawn& drawn) {
    const QRectF& rest = drawn.rest;
    const QRectF& live = drawn.live;
    // An empty rest rectangle would make the scale below divide by zero.
    if (rest.width() <= 0 || rest.height() <= 0) return;
    painter.save();
    // The band is laid out at rest and stretched onto the live rectangle, so its fades stretch with it.
    painter.translate(live.topLeft());
    painter.scale(live.width() / rest.width(), live.height() / rest.height());
    drawn.mask.paint(painter, QRectF(QPointF(0, 0), rest.size()));
    painter.restore();
}

// The mask gets the unstretched length along the main axis together with the stretched pixel
// rectangle. An empty rest rectangle is passed on as an empty placement.
void OverflowFeatherMask::fill(QImage& image, const QSize& pixels, const QTransform& toPixels, const Drawn& drawn) {
    const QRectF& rest = drawn.rest;
    const QRectF placed = rest.width() > 0 && rest.height() > 0 ? toPixels.mapRect(drawn.live) : QRectF();
    drawn.mask.fill(image, pixels, isHorizontal(drawn.mask.position) ? rest.width() : rest.height(), placed);
}

FloatingOverflowMaskView::FloatingOverflowMaskView(platform::Platform& platform, Fields fields,
                                                   const DockMagnificationState* magnificationState,
                                                   const DockScrollEdgeStore* scrollEdgeStore)
    : m_platform(platform)
    , m_fields(fields)
    , m_state(magnificationState)
    , m_store(scrollEdgeStore)
    , m_ticker(std::make_unique<DockFrameTicker>(platform, [this] {
        // The listener is told before the check, so the first tick after the spring has settled
        // still reports the final state. Only then is the start dropped.
        if (m_onChange) m_onChange();
        if (isAnimating()) return true;
        m_from.reset();
        return false;
    })) {
    // Taking the target and the session directly, without refresh, lets the view begin unanimated
    // and keeps a session already under way from counting as new.
    m_current = target();
    m_easeSession = m_state ? m_state->elasticEaseSession() : 0;
    if (m_state) {
        const auto changed = [this] { refresh(); };
        m_connections << QObject::connect(m_state, &DockMagnificationState::leadingExpansionChanged, changed)
                      << QObject::connect(m_state, &DockMagnificationState::trailingExpansionChanged, changed)
                      << QObject::connect(m_state, &DockMagnificationState::leadingInnerOcclusionChanged, changed)
                      << QObject::connect(m_state, &DockMagnificationState::trailingInnerOcclusionChanged, changed)
                      << QObject::connect(m_state, &DockMagnificationState::elasticEaseSessionChanged, changed);
    }
    if (m_store) m_connections << QObject::connect(m_store, &DockScrollEdgeStore::edgesChanged, [this] { refresh(); });
}

// The connections have no context object and their lambdas hold `this`, so Qt would not end them
// with the view; a later signal would reach a destroyed object.
FloatingOverflowMaskView::~FloatingOverflowMaskView() {
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
}

// Starting, reading and ending an ease must all use this one clock.
double FloatingOverflowMaskView::now() const {
    return m_platform.clock().monotonicSeconds();
}

void FloatingOverflowMaskView::setFields(const Fields& fields) {
    if (fields == m_fields) return;
    m_fields = fields;
    refresh();
}

OverflowFeatherMask FloatingOverflowMaskView::target() const {
    OverflowFeatherMask mask;
    mask.dockPosition = m_fields.dockPosition;
    mask.iconSize = m_fields.iconSize;
    mask.enableMagnification = m_fields.enableMagnification;
    mask.magnificationScale = m_fields.magnificationScale;
    mask.magnificationStyle = m_fields.magnificationStyle;
    mask.reservesDotIndicatorSpace = m_fields.reservesDotIndicatorSpace;
    mask.bounceOverflow = m_fields.bounceOverflow;
    mask.outwardOverflow = m_fields.outwardOverflow;
    mask.fixedContentGap = m_fields.fixedContentGap;
    mask.hasLeadingExtras = m_fields.hasLeadingExtras;
    mask.hasTrailingExtras = m_fields.hasTrailingExtras;
    mask.pushesLeadingExtras = m_fields.pushesLeadingExtras;
    mask.pushesTrailingExtras = m_fields.pushesTrailingExtras;
    if (m_state) {
        mask.lateralLeading = m_state->leadingExpansion();
        mask.lateralTrailing = m_state->trailingExpansion();
        mask.leadingInnerOcclusion = m_state->leadingInnerOcclusion();
        mask.trailingInnerOcclusion = m_state->trailingInnerOcclusion();
    }
    if (m_store) mask.scrollEdges = m_store->edges();
    return mask;
}

// Scroll edges win when both changed, so the shorter response applies.
std::optional<double> FloatingOverflowMaskView::changeResponse(bool scrollEdgesChanged, bool easeSessionChanged,
                                                               double speed) {
    if (scrollEdgesChanged) return DockAnimationSpeed::response(0.15, speed);
    if (easeSessionChanged) return DockAnimationSpeed::response(0.28, speed);
    return std::nullopt;
}

// Geometry changes that call for no ease take effect at once, but they leave a running one alone:
// it keeps its start and progress and heads for the new target.
void FloatingOverflowMaskView::refresh() {
    const OverflowFeatherMask next = target();
    const int session = m_state ? m_state->elasticEaseSession() : 0;
    const bool sessionChanged = session != m_easeSession;
    m_easeSession = session;
    // A new session goes on even with equal values: the ease then starts from the present picture,
    // and expansion changes that follow are blended in while it runs.
    if (next == m_current && !sessionChanged) return;
    const bool edgesChanged = !(next.scrollEdges == m_current.scrollEdges);
    const std::optional<double> response = changeResponse(edgesChanged, sessionChanged, DockAnimationSpeed::current());
    // The size is empty until something has been drawn, and then there is no picture to start
    // from.
    if (response && !m_lastSize.isEmpty()) {
        // The change starts from what is on screen now, also in the middle of an earlier one.
        m_from = drawn(m_lastSize);
        m_progress.jumpTo(0);
        m_progress.animateTo(1, *response, 1, now());
        m_ticker->start();
    }
    // This must follow the call to drawn above, which still has to resolve the old target and read
    // the old progress.
    m_current = next;
    if (m_onChange) m_onChange();
}

bool FloatingOverflowMaskView::isAnimating() const {
    return m_from && m_progress.isMoving(now());
}

// Although const, this stores the size for the next refresh. Once the spring rests, the plain
// target is returned even if m_from is still set.
std::optional<OverflowFeatherMask::Drawn> FloatingOverflowMaskView::drawn(const QSizeF& size) const {
    m_lastSize = size;
    std::optional<OverflowFeatherMask::Drawn> to = m_current.resolve(size);
    if (!to || !m_from || !isAnimating()) return to;
    return OverflowFeatherMask::Drawn::blend(*m_from, *to, m_progress.value(now()));
}

void FloatingOverflowMaskView::paint(QPainter& painter, const QSizeF& size) const {
    if (const std::optional<OverflowFeatherMask::Drawn> mask = drawn(size)) OverflowFeatherMask::paint(painter, *mask);
}

} // namespace quayline
