#pragma once

#include "dock/magnification/IconSlot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace quayline {

class MagnificationCoordinator;

// Where the accessories cover the row: a content slot whose centre lies under them is hidden.
struct AccessoryCover {
    std::optional<double> leadingEnd;
    std::optional<double> trailingStart;
    bool hides(const IconSlot& slot) const {
        return slot.region == SlotRegion::content &&
               ((trailingStart && slot.centerAxis >= *trailingStart) || (leadingEnd && slot.centerAxis <= *leadingEnd));
    }
};

// Which slots the growth at x counts, and at what distance: a magnifying slot not under the accessories, at
// its distance floored at 0, while that lies within the reach. A distance that is not finite (a slot without a
// finite centre or width) counts nothing. The targets' walk and the growth total both take it.
struct GrowthRule {
    AccessoryCover cover;
    double reach = 0;
    std::optional<double> distance(const IconSlot& slot, double distance) const {
        if (!slot.magnifies || cover.hides(slot) || !std::isfinite(distance)) return std::nullopt;
        const double d = std::max(0.0, distance);
        if (!(d < reach)) return std::nullopt;
        return d;
    }
};

// An axis span in which the pointer magnifies; a dead boundary faces a still element or another span.
struct MergedHoverSpan {
    double min = 0;
    double max = 0;
    bool minIsDeadBoundary = false;
    bool maxIsDeadBoundary = false;
    double minDeadGrace = 0;
    double maxDeadGrace = 0;
    bool operator==(const MergedHoverSpan&) const = default;
};

// The geometry over one coordinator's slots that the targets and the pointer handling rest on: the distance
// correction of wide slots, the growth totals, and the merged hover spans. Positions are slot coordinates
// along the dock axis. What does not depend on the pointer is kept until the slots or the configuration
// change, so a pointer move costs no walk over the effect distance.
class HoverSpans {
public:
    static constexpr double wideSlotShare = 0.65;
    static constexpr double boundaryTolerance = 0.5;

    explicit HoverSpans(const MagnificationCoordinator& coordinator);

    // The slots, their spans or the configuration changed: the merged spans and the kept sums go.
    void invalidate();
    // A slot's centre moved: the gaps taken at the last x go, and with a wide slot its extent (the rest waits
    // for invalidate).
    void slotMoved(const IconSlot& slot) {
        m_gapsAt.reset();
        if (slot.halfWidth > 0) m_wideKnown = false;
    }
    bool isDirty() const { return m_dirty; }

    // A content slot whose centre lies under the leading or trailing accessories.
    bool isHiddenUnderAccessory(const IconSlot& slot) const;
    // The same for a walk over the slots: read once before it.
    AccessoryCover accessoryCover() const;
    GrowthRule growthRule() const;
    // A magnifying slot that is not hidden under the accessories.
    bool isConsidered(const IconSlot& slot) const;
    // The raised cosine: 1 at the slot, 0 from the effect distance on.
    double falloff(double distance) const;
    double wideSlotGap(int index, double x) const;
    // wideSlotGap of every slot at x, by slot index: one walk over the row, kept for the next call at the same
    // x. Good until the next call.
    const std::vector<double>& wideSlotGaps(double x) const;
    // The half growth of a considered slot at the fall-off f, and the total of them at x.
    double growthOf(const IconSlot& slot, double falloff) const;
    double totalGrowth(double x) const;
    // The upper median of the gaps between considered slots more than 0.75 icon apart; the icon size without.
    double rowPitch();
    // The growth of an ideal row of plain icons at the pitch under x, corrected for the wide slots (with their
    // gaps at x when at hand).
    double steadyGrowth(double x, const std::vector<double>* gaps = nullptr);
    // Near the ends of the pointer's span the real growth L, deeper inside the steady growth.
    double blendedGrowth(double total, double x, const std::vector<double>* gaps = nullptr);

    void rebuildMergedHoverSpans();
    const std::vector<MergedHoverSpan>& mergedHoverSpans();
    bool isInHoverSpan(double x, double tolerance);
    bool isOverAccessorySpan(double x) const;
    std::optional<std::pair<double, double>> visibleContentRange() const;
    bool isOverHiddenContent(double x) const;

private:
    double idealRowSum(double pitch) const;
    // The wide slots' extra extents, by start, with the running sum of their lengths: the length of them that
    // lies before t is found by a binary search instead of a walk over every wide slot.
    void rebuildWideExtents() const;
    double wideLengthBefore(double t) const;
    // The length of the extents before t, of which `starting` start at or before it (apart from each other).
    double wideLengthBefore(double t, size_t starting) const;

    struct WideExtent {
        double start = 0;
        double length = 0;
        int slot = -1;
    };

    const MagnificationCoordinator& m_coordinator;
    bool m_dirty = true;
    bool m_steadyKnown = false;
    double m_pitch = 0;
    double m_idealRowSum = 0;
    mutable bool m_wideKnown = false;
    mutable bool m_wideOverlap = false; // extents that overlap: walked one by one
    mutable std::vector<WideExtent> m_wideExtents;
    mutable std::vector<double> m_wideLengthsBefore; // of the extents before each one
    mutable std::vector<double> m_gaps;
    mutable std::optional<double> m_gapsAt; // the x of m_gaps while the slots stay as they were
    std::vector<double> m_scratchPitchDistances;
    std::vector<AxisSpan> m_hoverSpanScratch;
    std::vector<MergedHoverSpan> m_mergedHoverSpans;
};

} // namespace quayline
