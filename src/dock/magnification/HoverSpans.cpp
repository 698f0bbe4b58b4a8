/*
 * Works out how much a row of dock slots grows for a position x along the dock's axis, and which
 * stretches of that axis count as hovered. Slots, spans, sizes and scale are read from the
 * coordinator; what is derived from them (wide extents with running lengths, gaps at the last x,
 * pitch and ideal sum, merged spans) is cached here. The caches do not notice changes in the
 * coordinator, so invalidate() has to run after one. For growth, distances are shortened by the
 * wide-slot gaps and put through the falloff; blendedGrowth then moves a given total towards
 * steadyGrowth the deeper x lies in its span.
 */
#include "dock/magnification/HoverSpans.h"

#include "dock/magnification/MagnificationCoordinator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quayline {
namespace {

// At or below this pitch steadyGrowth does not divide by the pitch but sums the real slots.
constexpr double pitchFloor = 0.001;
// Neighbouring centres count towards the pitch only when further apart than this share of the icon
// size: over 36 for icons of 48.
constexpr double pitchGapShare = 0.75;
// Share of a wide slot's half width that displaces ideal icons in steadyGrowth. A half width of
// 100 with icons of 48 covers 35 + 24 = 59 to each side.
constexpr double wideShareInSteadyRow = 0.35;
// Up to this many ideal icons the sum is walked; beyond, it is taken in closed form.
constexpr double walkedIdealIcons = 1024;

// The gap between x and a slot, from the lengths of the wide extents before each of them. A slot's own extra
// width is no gap, unless the slot is hidden and so none of the extents.
double gapFrom(const IconSlot& own, bool hidden, double x, double wideBeforeX, double wideBeforeCentre) {
    const double lo = std::min(own.centerAxis, x);
    const double hi = std::max(own.centerAxis, x);
    // The length before a point never shrinks as the point moves up the axis, so subtracting the
    // lower point's value from the higher one's gives the wide length between them.
    double sum = own.centerAxis <= x ? wideBeforeX - wideBeforeCentre : wideBeforeCentre - wideBeforeX;
    // Example: own centre 100, half width 40, x = 200, another extent from 150 to 180. The lengths
    // differ by 40 + 30 = 70, the overlap with the slot itself is 40, and 30 is left. A hidden
    // slot was skipped by rebuildWideExtents, so there is nothing of it to take out.
    if (own.halfWidth > 0 && !hidden) {
        const double overlap =
            std::min(hi, own.centerAxis + own.halfWidth) - std::max(lo, own.centerAxis - own.halfWidth);
        if (overlap > 0) sum -= overlap;
    }
    return HoverSpans::wideSlotShare * std::max(0.0, sum);
}

} // namespace

HoverSpans::HoverSpans(const MagnificationCoordinator& coordinator)
    : m_coordinator(coordinator) {}

// Only drops flags; each cache is rebuilt by the next query that needs it. The gaps must be reset
// too, since wideSlotGaps compares just x and the slot count and would otherwise return old gaps
// for slots that moved.
void HoverSpans::invalidate() {
    m_dirty = true;
    m_steadyKnown = false;
    m_wideKnown = false;
    m_gapsAt.reset();
}

AccessoryCover HoverSpans::accessoryCover() const {
    AccessoryCover cover;
    if (const auto& leading = m_coordinator.leadingAccessorySlotSpan()) cover.leadingEnd = leading->max;
    if (const auto& trailing = m_coordinator.trailingAccessorySlotSpan()) cover.trailingStart = trailing->min;
    return cover;
}

GrowthRule HoverSpans::growthRule() const {
    return {accessoryCover(), m_coordinator.effectDistance()};
}

bool HoverSpans::isHiddenUnderAccessory(const IconSlot& slot) const {
    return accessoryCover().hides(slot);
}

// The stricter test, used for the pitch, the steady row and the fallback span. totalGrowth instead
// checks only `magnifies` and leaves the accessory cover to the growth rule.
bool HoverSpans::isConsidered(const IconSlot& slot) const {
    return slot.magnifies && !isHiddenUnderAccessory(slot);
}

// A raised cosine: 1 at distance 0, 0.5 at half the effect distance, 0 from the effect distance
// on. Negative distances, which arise when x is inside a slot, count as 0.
double HoverSpans::falloff(double distance) const {
    const double reach = m_coordinator.effectDistance();
    const double d = std::max(0.0, distance);
    // Since d is at least 0, this also leaves before the division when the effect distance is 0.
    if (!(d < reach)) return 0;
    return (1 + std::cos(std::numbers::pi * d / reach)) / 2;
}

// Builds the extents and their running lengths, with one entry more than there are extents:
// lengths 10 and 30 give 0, 10, 40.
void HoverSpans::rebuildWideExtents() const {
    m_wideKnown = true;
    m_wideOverlap = false;
    m_wideExtents.clear();
    m_wideLengthsBefore.clear();
    const std::vector<IconSlot>& slots = m_coordinator.slots();
    for (const int m : m_coordinator.wideSlotIndices()) {
        const IconSlot& slot = slots[size_t(m)];
        if (isHiddenUnderAccessory(slot)) continue;
        m_wideExtents.push_back({slot.centerAxis - slot.halfWidth, 2 * slot.halfWidth, m});
    }
    double sum = 0;
    double end = -std::numeric_limits<double>::infinity();
    for (const WideExtent& extent : m_wideExtents) {
        m_wideLengthsBefore.push_back(sum);
        sum += extent.length;
        // An extent that starts before the furthest end so far either overlaps or is out of order.
        // While the flag stays false the extents are sorted and apart, which the binary search and
        // the running lengths rely on; extents that merely touch do not set it.
        if (extent.start < end) m_wideOverlap = true;
        end = std::max(end, extent.start + extent.length);
    }
    m_wideLengthsBefore.push_back(sum);
}

// The wide length lying before t. With extents 0 to 10 and 50 to 80, t = 60 gives 10 + 10 = 20.
// When extents overlap, each is counted for itself.
double HoverSpans::wideLengthBefore(double t) const {
    if (m_wideOverlap) {
        double sum = 0;
        for (const WideExtent& extent : m_wideExtents)
            sum += std::clamp(t - extent.start, 0.0, extent.length);
        return sum;
    }
    // An extent that starts exactly at t counts as started, the same rule by which wideSlotGaps
    // advances its own count.
    const auto after = std::upper_bound(m_wideExtents.begin(), m_wideExtents.end(), t,
                                        [](double value, const WideExtent& extent) { return value < extent.start; });
    return wideLengthBefore(t, size_t(after - m_wideExtents.begin()));
}

inline double HoverSpans::wideLengthBefore(double t, size_t starting) const {
    // Apart from each other, only the last extent that starts before t can be cut by it.
    if (starting == 0) return 0;
    // `starting` is the number of extents that start at or before t. The ones before the last are
    // taken whole from the running lengths; the clamp keeps the last from adding more than its own
    // length when t is past its end.
    const WideExtent& last = m_wideExtents[starting - 1];
    return m_wideLengthsBefore[starting - 1] + std::clamp(t - last.start, 0.0, last.length);
}

// The gap for one slot, searched for on each call. wideSlotGaps gives the same for the whole row
// and keeps it for the last x.
double HoverSpans::wideSlotGap(int index, double x) const {
    if (m_coordinator.wideSlotIndices().empty()) return 0;
    if (!m_wideKnown) rebuildWideExtents();
    if (m_wideExtents.empty()) return 0;
    const IconSlot& own = m_coordinator.slots()[size_t(index)];
    return gapFrom(own, isHiddenUnderAccessory(own), x, wideLengthBefore(x), wideLengthBefore(own.centerAxis));
}

// Returns a reference to the cached member, indexed like the slots; a later call with another x
// overwrites it.
const std::vector<double>& HoverSpans::wideSlotGaps(double x) const {
    const std::vector<IconSlot>& slots = m_coordinator.slots();
    // A breathing icon takes the targets again every frame, at the same x.
    if (m_gapsAt == x && m_gaps.size() == slots.size()) return m_gaps;
    m_gapsAt = x;
    if (!m_wideKnown && !m_coordinator.wideSlotIndices().empty()) rebuildWideExtents();
    // Both tests are needed: without wide slots the extents are not rebuilt and may be left from
    // an earlier layout, and with wide slots all of them may be hidden.
    if (m_coordinator.wideSlotIndices().empty() || m_wideExtents.empty()) {
        m_gaps.assign(slots.size(), 0.0);
        return m_gaps;
    }
    // Every entry is written below.
    m_gaps.resize(slots.size());
    const AccessoryCover cover = accessoryCover();
    const double beforeX = wideLengthBefore(x);
    // With overlaps more than one extent can be cut by a centre, so each slot walks all the
    // extents.
    if (m_wideOverlap) {
        for (size_t i = 0; i < slots.size(); ++i) {
            const IconSlot& slot = slots[i];
            m_gaps[i] = gapFrom(slot, cover.hides(slot), x, beforeX, wideLengthBefore(slot.centerAxis));
        }
        return m_gaps;
    }
    // The slots are in axis order: the extents that start before each centre are counted on from the last
    // centre's, not searched for again.
    const size_t extents = m_wideExtents.size();
    size_t starting = 0;
    double previous = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < slots.size(); ++i) {
        const IconSlot& slot = slots[i];
        const double centre = slot.centerAxis;
        if (!(centre >= previous)) starting = 0; // out of order: counted from the first extent
        previous = centre;
        while (starting < extents && !(centre < m_wideExtents[starting].start))
            ++starting;
        const double beforeCentre = wideLengthBefore(centre, starting);
        if (slot.halfWidth > 0) {
            m_gaps[i] = gapFrom(slot, cover.hides(slot), x, beforeX, beforeCentre);
        } else {
            // A plain slot: the extents between it and x, all of them.
            const double sum = centre <= x ? beforeX - beforeCentre : beforeCentre - beforeX;
            m_gaps[i] = wideSlotShare * std::max(0.0, sum);
        }
    }
    return m_gaps;
}

// Half of what the slot gains in length. An icon of 48 at scale 1.5 and falloff 1 gains 24, so
// this gives 12.
double HoverSpans::growthOf(const IconSlot& slot, double falloff) const {
    const double growth = m_coordinator.maxScale() - 1;
    return growth * falloff * std::max(0.0, m_coordinator.iconSize() + 2 * slot.halfWidth) / 2;
}

double HoverSpans::totalGrowth(double x) const {
    const std::vector<IconSlot>& slots = m_coordinator.slots();
    const GrowthRule rule = growthRule();
    double sum = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        const IconSlot& slot = slots[i];
        if (!slot.magnifies) continue;
        // Measured from the slot's edge, not its centre, and shortened by the wide slots in
        // between, so that icons beyond a wide slot still grow.
        const double distance = std::abs(x - slot.centerAxis) - slot.halfWidth - wideSlotGap(int(i), x);
        // A slot for which the rule yields no distance adds nothing.
        if (const std::optional<double> d = rule.distance(slot, distance)) sum += growthOf(slot, falloff(*d));
    }
    return sum;
}

// The median distance between neighbouring considered slots, so a few odd gaps do not shift it.
// The result is cached by steadyGrowth, not here; until then each call computes it afresh.
double HoverSpans::rowPitch() {
    if (m_steadyKnown) return m_pitch;
    const std::vector<IconSlot>& slots = m_coordinator.slots();
    const double gapMinimum = pitchGapShare * m_coordinator.iconSize();
    m_scratchPitchDistances.clear();
    const IconSlot* previous = nullptr;
    for (const IconSlot& slot : slots) {
        if (!isConsidered(slot)) continue;
        if (previous && slot.centerAxis - previous->centerAxis > gapMinimum)
            m_scratchPitchDistances.push_back(slot.centerAxis - previous->centerAxis);
        // Moves on even when the distance was too small, so each distance is between direct
        // neighbours. Icons of 48 at 0, 56, 64 and 120 give 56, 8 and 56, of which the 8 is
        // dropped.
        previous = &slot;
    }
    // Fewer than two considered slots, or only close ones, leave no distance to take.
    if (m_scratchPitchDistances.empty()) return m_coordinator.iconSize();
    // For an even number this is the upper of the two middle values: 50 and 60 give 60.
    const auto middle = m_scratchPitchDistances.begin() + std::ptrdiff_t(m_scratchPitchDistances.size() / 2);
    std::nth_element(m_scratchPitchDistances.begin(), middle, m_scratchPitchDistances.end());
    return *middle;
}

// The sum over the ideal icons at pitch, 2p, 3p, ... short of the effect distance of 2 f(a), per unit of
// half growth.
double HoverSpans::idealRowSum(double pitch) const {
    const double reach = m_coordinator.effectDistance();
    if (!(reach > pitch)) return 0;
    const double ratio = reach / pitch;
    // Counts the multiples of the pitch strictly below the reach. With reach 120 and pitch 40 the
    // third lands on the reach, where the falloff is 0, so the count is 2.
    const double count = ratio == std::floor(ratio) ? ratio - 1 : std::floor(ratio);
    if (count <= walkedIdealIcons) {
        double sum = 0;
        for (double a = pitch; a < reach; a += pitch)
            sum += 2 * falloff(a);
        return sum;
    }
    // 2 f(kp) = 1 + cos(k theta): the cosines sum in closed form, so a huge distance costs nothing.
    const double theta = std::numbers::pi * pitch / reach;
    // Reach 120 and pitch 40 would give theta = 60 degrees and cosines 0.5 - 0.5 = 0, so 2 in all,
    // the same as walking 2 * 0.75 + 2 * 0.25.
    const double cosines = std::sin(count * theta / 2) * std::cos((count + 1) * theta / 2) / std::sin(theta / 2);
    return count + cosines;
}

// The growth of an endless even row with an icon centred on x, in which every considered wide slot
// replaces the ideal icons it covers. Without wide slots it does not depend on x, so the total
// holds still as the pointer moves. `gaps`, when given, must be the gaps for this same x.
double HoverSpans::steadyGrowth(double x, const std::vector<double>* gaps) {
    const std::vector<IconSlot>& slots = m_coordinator.slots();
    if (!m_steadyKnown) {
        m_pitch = rowPitch();
        m_idealRowSum = m_pitch > pitchFloor ? idealRowSum(m_pitch) : 0;
        // Set last, because rowPitch returns the stored pitch once this is true.
        m_steadyKnown = true;
    }
    const double p = m_pitch;
    if (p <= pitchFloor) return slots.empty() ? 0 : totalGrowth(slots.front().centerAxis);
    const double iconSize = m_coordinator.iconSize();
    const double growth = m_coordinator.maxScale() - 1;
    // The half growth of one plain icon at full falloff: the icon on x adds c, its ideal
    // neighbours c times the cached sum.
    const double c = growth * iconSize / 2;
    if (c <= 0) return 0;
    double sum = c + c * m_idealRowSum;

    const double reach = m_coordinator.effectDistance();
    // The area under the falloff from 0 to t, negative for negative t. It holds only up to the
    // reach, where it is reach / 2, hence the clamps below. Divided by the pitch, an area becomes
    // the summed falloff of the ideal icons standing there.
    const auto integral = [reach](double t) {
        const double a = std::abs(t);
        const double value = a / 2 + reach / (2 * std::numbers::pi) * std::sin(std::numbers::pi * a / reach);
        return t < 0 ? -value : value;
    };
    for (const int m : m_coordinator.wideSlotIndices()) {
        const IconSlot& slot = slots[size_t(m)];
        if (!isConsidered(slot)) continue;
        const double gap = gaps ? (*gaps)[size_t(m)] : wideSlotGap(m, x);
        // The distance from x to the slot's near edge, 0 while x is over the slot.
        const double w = std::max(0.0, std::abs(x - slot.centerAxis) - slot.halfWidth - gap);
        const double s = x <= slot.centerAxis ? w : -w;
        const double extent = wideShareInSteadyRow * slot.halfWidth + iconSize / 2;
        const double upper = std::clamp(s + extent, -reach, reach);
        const double lower = std::clamp(s - extent, -reach, reach);
        // Beyond the reach on one side both ends are cut to it: the slot covers no ideal icon.
        if (upper != lower) sum -= std::max(0.0, integral(upper) - integral(lower)) * c / p;
        // The slot's own growth, as growthOf would give it, in place of the icons taken out above.
        if (w < reach) sum += falloff(w) * std::max(0.0, 2 * slot.halfWidth + iconSize) * growth / 2;
    }
    return std::max(0.0, sum);
}

// Near the ends of a span the given total stands; further in it gives way to the steady growth.
// The caller's `gaps` are passed on, so they too must belong to x.
double HoverSpans::blendedGrowth(double total, double x, const std::vector<double>* gaps) {
    rebuildMergedHoverSpans();
    const double iconSize = m_coordinator.iconSize();
    std::optional<AxisSpan> span;
    if (!m_mergedHoverSpans.empty()) {
        double best = std::numeric_limits<double>::infinity();
        for (const MergedHoverSpan& merged : m_mergedHoverSpans) {
            // Negative inside a span, so a span that holds x beats the others; otherwise the
            // nearest wins. For spans 0 to 100 and 150 to 300, x = 140 gives 40 and 10 and picks
            // the second.
            const double outside = std::max(merged.min - x, x - merged.max);
            if (outside < best) {
                best = outside;
                span = AxisSpan{merged.min, merged.max};
            }
        }
    } else {
        const std::vector<IconSlot>& slots = m_coordinator.slots();
        const auto first =
            std::find_if(slots.begin(), slots.end(), [this](const IconSlot& s) { return isConsidered(s); });
        const auto last =
            std::find_if(slots.rbegin(), slots.rend(), [this](const IconSlot& s) { return isConsidered(s); });
        // No considered slot from the front means none from the back either, so this one test
        // guards both dereferences.
        if (first == slots.end()) return total;
        span = AxisSpan{first->centerAxis, last->centerAxis};
    }
    // How far x is past the centre of an icon standing at the nearer end. For a span from 0 to
    // 600, icons of 48 and reach 120, x = 84 gives 60, so t = 0.5 and the result is midway between
    // both growths.
    const double g = std::min(x - (span->min + iconSize / 2), (span->max - iconSize / 2) - x);
    if (g <= 0) return total;
    const double reach = m_coordinator.effectDistance();
    // With a reach of 1 or less the blend runs over one unit instead, which avoids dividing by a
    // tiny or zero reach.
    const double t = reach <= 1 ? std::min(1.0, g) : std::clamp(g / reach, 0.0, 1.0);
    return total + (steadyGrowth(x, gaps) - total) * t;
}

// Joins the spans of the active regions, cuts them to the bounds of the magnifying slots, and
// marks the ends behind which nothing magnifies as dead, with the grace up to the nearest slot
// that does not magnify.
void HoverSpans::rebuildMergedHoverSpans() {
    if (!m_dirty) return;
    m_dirty = false;
    const std::vector<IconSlot>& slots = m_coordinator.slots();
    const double iconSize = m_coordinator.iconSize();
    const auto& regions = m_coordinator.activeHoverRegions();
    m_hoverSpanScratch.clear();
    const auto add = [&](SlotRegion region, const std::optional<AxisSpan>& span) {
        if (span && regions.contains(region)) m_hoverSpanScratch.push_back(*span);
    };
    add(SlotRegion::leadingAccessory, m_coordinator.leadingAccessorySlotSpan());
    add(SlotRegion::content, m_coordinator.contentSlotSpan());
    add(SlotRegion::trailingAccessory, m_coordinator.trailingAccessorySlotSpan());
    // With no active span the whole row serves, from the first slot's outer edge to the last
    // one's; this counts on the slots being in axis order.
    if (m_hoverSpanScratch.empty() && !slots.empty())
        m_hoverSpanScratch.push_back({slots.front().centerAxis - slots.front().halfWidth - iconSize / 2,
                                      slots.back().centerAxis + slots.back().halfWidth + iconSize / 2});
    std::sort(m_hoverSpanScratch.begin(), m_hoverSpanScratch.end(),
              [](const AxisSpan& a, const AxisSpan& b) { return a.min < b.min; });
    // The widest gap that is still bridged: 24 for icons of 48, 40 for icons of 80, but no more
    // than the effect distance unless that is below 1.
    const double gap = std::min(std::max(24.0, iconSize / 2), std::max(1.0, m_coordinator.effectDistance()));
    // Merged in place: the scratch keeps its storage.
    size_t merged = 0;
    for (size_t i = 0; i < m_hoverSpanScratch.size(); ++i) {
        const AxisSpan span = m_hoverSpanScratch[i];
        // Sorted by start, a span can only join the last merged one. The larger end is kept
        // because a span may lie wholly inside the one before it.
        if (merged > 0 && span.min <= m_hoverSpanScratch[merged - 1].max + gap)
            m_hoverSpanScratch[merged - 1].max = std::max(m_hoverSpanScratch[merged - 1].max, span.max);
        else
            m_hoverSpanScratch[merged++] = span;
    }
    m_hoverSpanScratch.resize(merged);

    m_mergedHoverSpans.clear();
    const auto& bounds = m_coordinator.magnifyingSlotBounds();
    // The list stays empty until the next invalidate(): isInHoverSpan then answers false, and
    // blendedGrowth falls back to the considered slots.
    if (!bounds) return;
    for (const AxisSpan& span : m_hoverSpanScratch) {
        const double lo = std::max(span.min, bounds->min);
        const double hi = std::min(span.max, bounds->max);
        if (hi <= lo) continue;
        MergedHoverSpan out{lo, hi};
        // The bounds cut this end. If the nearest slot outside that does not magnify ends at 90
        // and the span now starts at 100, the grace is 10; with no such slot it is 0.
        if (span.min + boundaryTolerance < lo) {
            out.minIsDeadBoundary = true;
            double edge = -std::numeric_limits<double>::infinity();
            for (const IconSlot& slot : slots) {
                const double end = slot.centerAxis + slot.halfWidth + iconSize / 2;
                if (!slot.magnifies && end <= lo + boundaryTolerance) edge = std::max(edge, end);
            }
            out.minDeadGrace = std::isfinite(edge) ? std::max(0.0, lo - edge) : 0;
        }
        if (hi < span.max - boundaryTolerance) {
            out.maxIsDeadBoundary = true;
            double edge = std::numeric_limits<double>::infinity();
            for (const IconSlot& slot : slots) {
                const double start = slot.centerAxis - slot.halfWidth - iconSize / 2;
                if (!slot.magnifies && start >= hi - boundaryTolerance) edge = std::min(edge, start);
            }
            out.maxDeadGrace = std::isfinite(edge) ? std::max(0.0, edge - hi) : 0;
        }
        m_mergedHoverSpans.push_back(out);
    }
    // Ends that face another span are dead even where nothing was cut from them. This has to
    // follow the loop above, as dropped spans are no neighbours.
    if (m_mergedHoverSpans.size() >= 2) {
        for (size_t i = 0; i < m_mergedHoverSpans.size(); ++i) {
            if (i > 0) m_mergedHoverSpans[i].minIsDeadBoundary = true;
            if (i + 1 < m_mergedHoverSpans.size()) m_mergedHoverSpans[i].maxIsDeadBoundary = true;
        }
    }
}

const std::vector<MergedHoverSpan>& HoverSpans::mergedHoverSpans() {
    rebuildMergedHoverSpans();
    return m_mergedHoverSpans;
}

// Whether x is in a span widened by `tolerance`. At a dead end the grace can only narrow the
// tolerance: with a tolerance of 20, a grace of 6 allows 6 and a grace of 30 still allows 20.
bool HoverSpans::isInHoverSpan(double x, double tolerance) {
    rebuildMergedHoverSpans();
    if (m_mergedHoverSpans.empty()) return false;
    const DockMagnificationState& state = m_coordinator.state();
    const bool live = tolerance > 0 && state.contentPosition() && !state.isPaused();
    const std::vector<IconSlot>& slots = m_coordinator.slots();
    const double iconSize = m_coordinator.iconSize();
    for (const MergedHoverSpan& span : m_mergedHoverSpans) {
        double below = tolerance;
        double above = tolerance;
        if (!live) {
            if (span.minIsDeadBoundary && span.minDeadGrace < tolerance) below = span.minDeadGrace;
            if (span.maxIsDeadBoundary && span.maxDeadGrace < tolerance) above = span.maxDeadGrace;
        } else if (span.minIsDeadBoundary || span.maxIsDeadBoundary) {
            // While live, icons are drawn larger and shifted, so a dead end also yields as far as
            // an icon of this span is shown past it.
            double reachBelow = 0;
            double reachAbove = 0;
            for (const IconSlot& slot : slots) {
                if (!slot.magnifies) continue;
                const double half = iconSize / 2 + slot.halfWidth;
                // Tested on the slot at rest, so a grown icon widens only the spans it belongs to.
                if (slot.centerAxis + half < span.min - boundaryTolerance ||
                    slot.centerAxis - half > span.max + boundaryTolerance)
                    continue;
                const double shown = m_coordinator.displayedHalfExtent(slot);
                const double centre = slot.centerAxis + slot.lastNudge;
                // For a span starting at 100, an icon shown around 130 with a half extent of 40
                // begins at 90 and reaches 10 below it.
                reachBelow = std::max(reachBelow, span.min - (centre - shown));
                reachAbove = std::max(reachAbove, (centre + shown) - span.max);
            }
            if (span.minIsDeadBoundary) {
                const double grace = std::max(span.minDeadGrace, reachBelow);
                if (grace < tolerance) below = grace;
            }
            if (span.maxIsDeadBoundary) {
                const double grace = std::max(span.maxDeadGrace, reachAbove);
                if (grace < tolerance) above = grace;
            }
        }
        if (span.min - below <= x && x <= span.max + above) return true;
    }
    return false;
}

bool HoverSpans::isOverAccessorySpan(double x) const {
    const auto& regions = m_coordinator.activeHoverRegions();
    const auto within = [x](const std::optional<AxisSpan>& span) { return span && span->min <= x && x <= span->max; };
    return (regions.contains(SlotRegion::leadingAccessory) && within(m_coordinator.leadingAccessorySlotSpan())) ||
           (regions.contains(SlotRegion::trailingAccessory) && within(m_coordinator.trailingAccessorySlotSpan()));
}

// The visible part of the content in the slots' axis coordinates: the content frame relative to
// the dock's viewport, moved by scrolling less the centring inset. A content frame from 100 to 500
// in a viewport at 20, scrolled by 50 with no inset, gives 130 to 530.
std::optional<std::pair<double, double>> HoverSpans::visibleContentRange() const {
    const QRectF& content = m_coordinator.contentViewportFrame();
    const QRectF& viewport = m_coordinator.viewportFrame();
    if (content.isEmpty() || viewport.isEmpty()) return std::nullopt;
    const double offset = m_coordinator.scrollOffset() - m_coordinator.contentCenteringInset();
    if (isHorizontal(m_coordinator.dockPosition()))
        return std::make_pair(content.left() - viewport.left() + offset, content.right() - viewport.left() + offset);
    return std::make_pair(content.top() - viewport.top() + offset, content.bottom() - viewport.top() + offset);
}

bool HoverSpans::isOverHiddenContent(double x) const {
    if (!m_coordinator.activeHoverRegions().contains(SlotRegion::content)) return false;
    const auto& span = m_coordinator.contentSlotSpan();
    const auto visible = visibleContentRange();
    if (!span || !visible) return false;
    // Content has to be longer than the visible range by more than 1, so rounding alone does not
    // make it count as scrollable.
    if (!(span->max - span->min > visible->second - visible->first + 1)) return false;
    if (x < span->min || x > span->max) return false;
    if (x >= visible->first && x <= visible->second) return false;
    // An active accessory at x takes precedence over content scrolled out of view there.
    return !isOverAccessorySpan(x);
}

} // namespace quayline
