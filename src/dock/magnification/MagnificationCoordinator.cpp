/*
 * Keeps the bar's slots ordered by their centre along the dock axis and moves them frame by frame
 * between rest and magnified, handing scale, nudge, tilt and bounce to each slot's callbacks. The
 * id index, the spring list, the wide-slot list and the nearest index all hold positions in
 * m_slots, so a change of order or a removal must renew them together. stepFrame applies pending
 * slot moves, advances the springs, runs the style's own motion and then signals once. A callback
 * may change the slots during a pass; m_slotsVersion tells the pass that its positions no longer
 * hold.
 */
#include "dock/magnification/MagnificationCoordinator.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/DockMath.h"
#include "dock/magnification/MagnificationPauses.h"
#include "dock/magnification/MagnificationPointerInput.h"
#include "dock/windows/WindowMouseTracker.h"
#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numbers>

namespace quayline {
namespace {

constexpr double hoverEntryWindow = 0.14;
constexpr double sweepSpeed = 1000;
// A rate per second for 1 - exp(-rate * dt). At 60 frames a second one frame closes about 74
// percent of the remaining distance.
constexpr double occlusionSmoothing = 80;
constexpr double tiltPerspective = 500;

bool nearZero(double value) {
    return std::abs(value) <= MagnificationCoordinator::idleExpansion;
}

} // namespace

MagnificationCoordinator::MagnificationCoordinator(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_displayLink(platform,
                    [this] {
                        stepFrame();
                        return true;
                    })
    , m_positionRecomputeWork(platform.scheduler())
    , m_pauses(std::make_unique<MagnificationPauses>(*this))
    , m_pointerInput(std::make_unique<MagnificationPointerInput>(*this)) {}

// Defined here because destroying the pauses and pointer input objects needs their complete types,
// which the includes above supply.
MagnificationCoordinator::~MagnificationCoordinator() = default;

double MagnificationCoordinator::now() const {
    return m_platform.clock().monotonicSeconds();
}

void MagnificationCoordinator::configure(const Configuration& configuration) {
    // The settings come from a file other processes may write: a value that is not finite is the default.
    const Configuration defaults;
    m_iconSize = finiteOr(configuration.iconSize, defaults.iconSize);
    m_enabled = configuration.enabled;
    // A finite but absurd scale or reach would magnify the whole row out of the screen or nothing at all.
    m_maxScale = std::clamp(finiteOr(configuration.maxScale, defaults.maxScale), smallestMaxScale, largestMaxScale);
    m_effectDistance = std::clamp(finiteOr(configuration.effectDistance, defaults.effectDistance),
                                  smallestEffectDistance, largestEffectDistance);
    m_dockPosition = configuration.dockPosition;
    m_style = configuration.style;
    m_bounceMotion = configuration.bounceMotion;
    m_hoverSpans.invalidate();
    m_hasBounceActivity = false;
    // Minus infinity stands for no earlier position: every finite position is infinitely far from
    // it.
    m_lastRecalcPosition = -std::numeric_limits<double>::infinity();
    m_state.reset();
    // Asked after the reset, so that a pause still in force is marked in the fresh state as well.
    if (isPaused()) m_state.markPaused();
    resortSlots();
    recalculateTargets();
}

void MagnificationCoordinator::setScreen(const QString& displayName) {
    if (displayName == m_configuredScreen) return;
    m_configuredScreen = displayName;
    // A running loop goes on at the new display's frames.
    m_displayLink.setClock(m_platform.frameClock(m_configuredScreen));
}

platform::FrameClock& MagnificationCoordinator::frameClock() const {
    // The loop is always on the configured display's clock (asked for on every repaint of the bar).
    return m_displayLink.clock();
}

// MARK: Registry

quint64 MagnificationCoordinator::registerSlot(const QString& id, const QUuid& ownerID, double centerAxis,
                                               double halfWidth, SlotRegion region, bool magnifies,
                                               bool anchorTracksTransform, UpdateCallback onUpdate,
                                               BounceCallback onBounceUpdate, EaseToRestCallback onEaseToRest,
                                               HitWhereDrawnCallback hitWhereDrawn) {
    // Clears out slots withdrawn by a finished batch before positions are looked up. Inside an
    // open batch it does nothing, and the withdrawn slots keep their places.
    settleRemovals();
    // Generations only grow, so among several owners of one id the largest number marks the latest
    // registration. The caller needs the number to unregister.
    const quint64 generation = ++m_nextGeneration;
    m_retiredSlotTombstones.remove(id);
    IconSlot slot;
    slot.id = id;
    slot.ownerID = ownerID;
    slot.centerAxis = centerAxis;
    slot.halfWidth = halfWidth;
    slot.region = region;
    slot.magnifies = magnifies;
    slot.anchorTracksTransform = anchorTracksTransform;
    slot.generation = generation;
    slot.callbacks = std::make_shared<const SlotCallbacks>(SlotCallbacks{
        std::move(onUpdate), std::move(onBounceUpdate), std::move(onEaseToRest), std::move(hitWhereDrawn)});
    // Each owner's registration is kept here beside the one active slot in m_slots. When the
    // active owner withdraws, another owner's copy can take its place without that owner
    // registering again.
    m_slotOwners[id].insert_or_assign(ownerID, slot);
    if (const auto index = indexOfSlot(id)) {
        // The newest registration of an id wins, whoever held it before; it learns it is nearest afresh.
        if (m_nearestSlotIndex == *index) m_nearestSlotIndex = -1;
        m_slots[*index] = std::move(slot);
    } else {
        // Compared before the push, while back() is still the previous last slot. Equal centres
        // count as in order.
        const bool inOrder = m_slots.empty() || m_slots.back().centerAxis <= centerAxis;
        m_slots.push_back(std::move(slot));
        const int last = int(m_slots.size()) - 1;
        indexSlot(id, last);
        m_lastSlotChurnTime = now();
        if (inOrder) {
            // A row registers front to back: one more slot at the end needs no re-sort.
            if (halfWidth > 0) m_wideSlotIndices.push_back(last);
            // One added slot can only enlarge the spans, so widening them gives the same result as
            // a full pass. m_slotsVersion stays as it is on this path, because an append leaves
            // every existing position valid.
            widenCachedSpans(m_slots.back());
            m_hoverSpans.invalidate();
            return generation;
        }
    }
    resortSlots();
    return generation;
}

void MagnificationCoordinator::unregisterSlot(const QString& id, const QUuid& ownerID, quint64 generation) {
    const auto owners = m_slotOwners.find(id);
    if (owners == m_slotOwners.end()) return;
    const auto entry = owners->find(ownerID);
    // A late withdrawal of an older registration leaves the newer one alone.
    if (entry == owners->end() || entry->second.generation != generation) return;
    owners->erase(entry);
    const bool othersRemain = !owners->empty();
    if (!othersRemain) m_slotOwners.erase(owners);

    const auto index = indexOfSlot(id);
    if (!index) return;
    const IconSlot& active = m_slots[*index];
    // The withdrawn owner may not be the one shown in m_slots; then only its stored copy goes and
    // the active slot stays untouched.
    if (active.ownerID != ownerID || active.generation != generation) return;
    if (m_nearestSlotIndex == *index) m_nearestSlotIndex = -1;
    if (othersRemain) {
        // The stored copy replaces the whole slot, so callbacks, region and motion values become
        // those of the other owner. Its centre may differ, which is why a sort follows.
        m_slots[*index] = *newestRegistration(id);
        resortSlots();
    } else {
        removeSlot(*index);
    }
}

bool MagnificationCoordinator::isSlotRegistered(const QString& id, const QUuid& ownerID) const {
    const auto owners = m_slotOwners.constFind(id);
    return owners != m_slotOwners.constEnd() && owners->contains(ownerID);
}

bool MagnificationCoordinator::hasSlotOwners(const QString& id) const {
    const auto owners = m_slotOwners.constFind(id);
    return owners != m_slotOwners.constEnd() && !owners->empty();
}

void MagnificationCoordinator::updateSlotCenter(const QString& id, const QUuid& ownerID, double centerAxis) {
    const auto owners = m_slotOwners.find(id);
    if (owners == m_slotOwners.end()) return;
    const auto entry = owners->find(ownerID);
    if (entry == owners->end()) return;
    // The stored copy is updated even when another owner is active, so that this owner stands at
    // its current place if it takes over later.
    entry->second.centerAxis = centerAxis;

    const auto index = indexOfSlot(id);
    if (!index) return;
    IconSlot& active = m_slots[*index];
    // Moves smaller than positionStep measured from the active centre are dropped. The negated
    // comparison is also true for NaN, so such a centre returns here as well.
    if (active.ownerID != ownerID || !(std::abs(centerAxis - active.centerAxis) >= positionStep)) return;
    active.centerAxis = centerAxis;
    m_hoverSpans.slotMoved(active);
    const int i = *index;
    // In a sorted row one moved slot is out of order only if it has passed a neighbour, so two
    // comparisons are enough. With centres 24, 76 and 128, moving the middle one to 100 needs no
    // sort, while moving it to 130 does.
    const bool needsSort = (i > 0 && m_slots[i - 1].centerAxis > centerAxis) ||
                           (i + 1 < int(m_slots.size()) && centerAxis > m_slots[i + 1].centerAxis);
    if (hasPauseReason(PauseReason::scroll)) {
        // The end of the scroll pause applies it.
        m_deferredPositionRecompute = true;
        // Combined with the earlier flag, because a later move that is in order by itself must not
        // cancel a sort that an earlier one asked for.
        m_pendingPositionNeedsSort = m_pendingPositionNeedsSort || needsSort;
        return;
    }
    if (!m_enabled || !m_state.contentPosition() || m_state.isPaused()) {
        schedulePositionRecompute(needsSort);
        return;
    }
    if (isDisplayLinkRunning()) {
        // The next frame recalculates; many moves in one turn cost one recompute.
        schedulePositionRecompute(needsSort);
        m_positionsDirty = true;
        return;
    }
    if (needsSort)
        resortSlots();
    else
        recomputeSlotSpans();
    if (!m_state.isPaused()) refreshAfterSlotChange();
}

void MagnificationCoordinator::updateSlotHalfWidth(const QString& id, const QUuid& ownerID, double halfWidth) {
    const auto owners = m_slotOwners.find(id);
    if (owners == m_slotOwners.end()) return;
    const auto entry = owners->find(ownerID);
    if (entry == owners->end()) return;
    entry->second.halfWidth = halfWidth;

    const auto index = indexOfSlot(id);
    if (!index) return;
    IconSlot& active = m_slots[*index];
    if (active.ownerID != ownerID || !(std::abs(halfWidth - active.halfWidth) >= positionStep)) return;
    active.halfWidth = halfWidth;
    // Done at once, even if the spans wait, since the width may have crossed zero and so changed
    // which slots are listed. A width never alters the order by centre, so the recomputes below
    // ask for no sort.
    rebuildWideSlotIndices();
    if (hasPauseReason(PauseReason::scroll)) {
        m_deferredPositionRecompute = true;
        return;
    }
    if (!m_enabled || !m_state.contentPosition() || m_state.isPaused()) {
        schedulePositionRecompute(false);
        return;
    }
    if (isDisplayLinkRunning()) {
        schedulePositionRecompute(false);
        m_positionsDirty = true;
        return;
    }
    recomputeSlotSpans();
    if (!m_state.isPaused()) refreshAfterSlotChange();
}

std::optional<MagnificationCoordinator::SlotTransform>
MagnificationCoordinator::slotTransform(const QString& id) const {
    const auto index = indexOfSlot(id);
    if (!index) return std::nullopt;
    const IconSlot& slot = m_slots[*index];
    return SlotTransform{slot.lastScale, slot.lastNudge};
}

std::optional<int> MagnificationCoordinator::indexOfSlot(const QString& id) const {
    const auto found = m_slotIndex.constFind(id);
    if (found == m_slotIndex.constEnd() || *found < 0 || *found >= int(m_slots.size())) return std::nullopt;
    return *found;
}

// Picks the owner with the largest generation. The pointer leads into m_slotOwners and holds only
// until that registry changes, so callers copy the slot at once.
const IconSlot* MagnificationCoordinator::newestRegistration(const QString& id) const {
    const auto owners = m_slotOwners.constFind(id);
    if (owners == m_slotOwners.constEnd()) return nullptr;
    const IconSlot* newest = nullptr;
    for (const auto& [owner, slot] : *owners)
        if (!newest || slot.generation > newest->generation) newest = &slot;
    return newest;
}

// Takes the slot out of the row but leaves its owners registered, which lets reviveSlots restore
// it. The tombstone is set even when no slot is active, and registering the id again removes it.
void MagnificationCoordinator::retireSlot(const QString& id) {
    settleRemovals();
    m_retiredSlotTombstones.insert(id);
    const auto index = indexOfSlot(id);
    if (!index) return;
    if (m_nearestSlotIndex == *index) m_nearestSlotIndex = -1;
    m_slots[*index].hasSpring = false;
    removeSlot(*index);
    refreshAfterRetireOrRevive();
}

void MagnificationCoordinator::reviveSlots(const QStringList& ids) {
    settleRemovals();
    bool revived = false;
    for (const QString& id : ids) {
        // The tombstone is taken away first, so it is gone even when there is nothing to restore.
        // An id that already has an active slot is skipped, which also keeps a repeated id from
        // adding a second slot.
        if (!m_retiredSlotTombstones.remove(id) || m_slotIndex.contains(id)) continue;
        const IconSlot* newest = newestRegistration(id);
        if (!newest) continue;
        m_slots.push_back(*newest);
        indexSlot(id, int(m_slots.size()) - 1);
        m_lastSlotChurnTime = now();
        revived = true;
    }
    if (!revived) return;
    // The restored slots were appended at the end, so a single sort places all of them.
    resortSlots();
    refreshAfterRetireOrRevive();
}

void MagnificationCoordinator::refreshAfterRetireOrRevive() {
    if (!m_enabled || !m_state.contentPosition() || m_state.isPaused()) return;
    if (isDisplayLinkRunning())
        m_positionsDirty = true;
    else
        recalculateTargets();
}

// The matching ids are gathered first because reviveSlots removes entries from the very set this
// loop walks.
void MagnificationCoordinator::keepSlots(const QSet<QString>& ids) {
    QStringList retired;
    for (const QString& id : m_retiredSlotTombstones)
        if (ids.contains(id)) retired << id;
    if (!retired.isEmpty()) reviveSlots(retired);
}

// Brings m_slots into order and renews everything that refers to it by position. A waiting
// recompute is covered by this pass, so its flags are cleared here and the scheduled work finds
// nothing left to do.
void MagnificationCoordinator::resortSlots() {
    settleRemovals();
    m_deferredPositionRecompute = false;
    m_pendingPositionNeedsSort = false;
    ++m_slotsVersion;
    // The nearest slot is remembered by id, because its position may be another one after the
    // sort.
    const QString nearestId = m_nearestSlotIndex >= 0 && m_nearestSlotIndex < int(m_slots.size())
                                  ? m_slots[size_t(m_nearestSlotIndex)].id
                                  : QString();
    // Only when out of order: the registry is re-sorted after every registration, mostly of one more slot at
    // the end.
    const auto byCentre = [](const IconSlot& a, const IconSlot& b) { return a.centerAxis < b.centerAxis; };
    if (!std::is_sorted(m_slots.begin(), m_slots.end(), byCentre)) {
        std::stable_sort(m_slots.begin(), m_slots.end(), byCentre);
        m_slotIndex.clear();
    }
    // The index is rewritten when a sort cleared it, when its size shows missing entries, or when
    // withdrawn slots still hold places in the row; those get no entry, so lookups by id pass them
    // over.
    if (m_slotIndex.size() != qsizetype(m_slots.size()) || m_slotIndex.isEmpty() || m_hasWithdrawnSlots) {
        m_slotIndex.clear();
        for (int i = 0; i < int(m_slots.size()); ++i)
            if (!m_slots[size_t(i)].withdrawn) indexSlot(m_slots[size_t(i)].id, i);
    }
    rebuildActiveSprings();
    if (m_nearestSlotIndex >= 0) m_nearestSlotIndex = nearestId.isNull() ? -1 : m_slotIndex.value(nearestId, -1);
    rebuildWideSlotIndices();
    recomputeSlotSpans();
}

void MagnificationCoordinator::rebuildActiveSprings() {
    m_activeSpringIndices.clear();
    for (int i = 0; i < int(m_slots.size()); ++i)
        if (m_slots[size_t(i)].hasSpring) m_activeSpringIndices.push_back(i);
}

// Outside a batch the slot is erased and all later positions shift down by one. Callers clear
// m_nearestSlotIndex beforehand if it points at this slot, so only a larger value needs correcting
// here.
void MagnificationCoordinator::removeSlot(int index) {
    ++m_slotsVersion;
    if (m_removalBatchDepth > 0) {
        // Stays in place, so every other index holds, until the batch ends.
        IconSlot& slot = m_slots[size_t(index)];
        m_slotIndex.remove(slot.id);
        slot.withdrawn = true;
        slot.hasSpring = false;
        // Its owner may be going away: nothing is delivered to it any more.
        slot.callbacks.reset();
        std::erase(m_activeSpringIndices, index);
        if (m_nearestSlotIndex == index) m_nearestSlotIndex = -1;
        m_hasWithdrawnSlots = true;
        return;
    }
    // Copied, because the erase below destroys the slot that holds the string.
    const QString id = m_slots[size_t(index)].id;
    m_slots.erase(m_slots.begin() + index);
    m_slotIndex.remove(id);
    for (int i = index; i < int(m_slots.size()); ++i)
        indexSlot(m_slots[size_t(i)].id, i);
    std::erase(m_activeSpringIndices, index);
    // Removing position 2 turns a spring at 4 into 3 and leaves one at 1 alone; without this the
    // springs would drive their neighbours.
    for (int& spring : m_activeSpringIndices)
        if (spring > index) --spring;
    if (m_nearestSlotIndex > index) --m_nearestSlotIndex;
    rebuildWideSlotIndices();
    recomputeSlotSpans();
    m_lastSlotChurnTime = now();
    if (isIdle()) stopDisplayLink();
}

void MagnificationCoordinator::indexSlot(const QString& id, int index) {
    m_slotIndex.insert(id, index);
    ++m_slotIndexWrites;
}

// Erases all slots withdrawn in a batch in one go and rebuilds the lists once, instead of shifting
// positions for each removal. The flag is cleared first, and the early return makes the call cheap
// for methods that begin with it.
void MagnificationCoordinator::settleRemovals() {
    if (!m_hasWithdrawnSlots || m_removalBatchDepth > 0) return;
    m_hasWithdrawnSlots = false;
    ++m_slotsVersion;
    const QString nearestId = m_nearestSlotIndex >= 0 && m_nearestSlotIndex < int(m_slots.size())
                                  ? m_slots[size_t(m_nearestSlotIndex)].id
                                  : QString();
    std::erase_if(m_slots, [](const IconSlot& slot) { return slot.withdrawn; });
    m_slotIndex.clear();
    for (int i = 0; i < int(m_slots.size()); ++i)
        indexSlot(m_slots[size_t(i)].id, i);
    rebuildActiveSprings();
    m_nearestSlotIndex = nearestId.isNull() ? -1 : m_slotIndex.value(nearestId, -1);
    rebuildWideSlotIndices();
    recomputeSlotSpans();
    m_lastSlotChurnTime = now();
    if (isIdle()) stopDisplayLink();
}

MagnificationCoordinator::RemovalBatch::RemovalBatch(MagnificationCoordinator* coordinator)
    : m_coordinator(coordinator) {
    if (m_coordinator) ++m_coordinator->m_removalBatchDepth;
}

// Batches may nest: each one only lowers the depth, and settleRemovals acts when the outermost
// brings it to zero.
MagnificationCoordinator::RemovalBatch::~RemovalBatch() {
    if (!m_coordinator) return;
    --m_coordinator->m_removalBatchDepth;
    m_coordinator->settleRemovals();
}

void MagnificationCoordinator::rebuildWideSlotIndices() {
    m_hoverSpans.invalidate();
    m_wideSlotIndices.clear();
    for (int i = 0; i < int(m_slots.size()); ++i)
        if (m_slots[size_t(i)].halfWidth > 0 && !m_slots[size_t(i)].withdrawn) m_wideSlotIndices.push_back(i);
}

// Grows the spans by one slot and never shrinks them, so it suits a slot just added; a slot that
// moved, narrowed or left needs recomputeSlotSpans. With 48 point icons, a centre of 100 and a
// half width of 26 the slot covers 50 to 150, and a span of 0 to 48 becomes 0 to 150.
void MagnificationCoordinator::widenCachedSpans(const IconSlot& slot) {
    const double half = m_iconSize / 2 + slot.halfWidth;
    const AxisSpan extent{slot.centerAxis - half, slot.centerAxis + half};
    const auto widen = [&extent](std::optional<AxisSpan>& span) {
        if (!std::isfinite(extent.min) || !std::isfinite(extent.max)) return;
        span = span ? AxisSpan{std::min(span->min, extent.min), std::max(span->max, extent.max)} : extent;
    };
    switch (slot.region) {
    case SlotRegion::content:
        widen(m_cachedContentSlotSpan);
        break;
    case SlotRegion::leadingAccessory:
        widen(m_cachedLeadingAccessorySlotSpan);
        break;
    case SlotRegion::trailingAccessory:
        widen(m_cachedTrailingAccessorySlotSpan);
        break;
    }
    if (slot.magnifies) widen(m_cachedMagnifyingSlotBounds);
}

void MagnificationCoordinator::recomputeSlotSpans() {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Each span starts inverted, so the first slot sets both edges. A region without slots stays
    // infinite and is turned into an empty optional below, which keeps it distinct from a span at
    // 0.
    AxisSpan content{infinity, -infinity}, leading{infinity, -infinity}, trailing{infinity, -infinity},
        magnifying{infinity, -infinity};
    const auto widen = [](AxisSpan& span, double low, double high) {
        span.min = std::min(span.min, low);
        span.max = std::max(span.max, high);
    };
    for (const IconSlot& slot : m_slots) {
        if (slot.withdrawn) continue;
        const double half = m_iconSize / 2 + slot.halfWidth;
        const double low = slot.centerAxis - half;
        const double high = slot.centerAxis + half;
        switch (slot.region) {
        case SlotRegion::content:
            widen(content, low, high);
            break;
        case SlotRegion::leadingAccessory:
            widen(leading, low, high);
            break;
        case SlotRegion::trailingAccessory:
            widen(trailing, low, high);
            break;
        }
        if (slot.magnifies) widen(magnifying, low, high);
    }
    const auto finite = [](const AxisSpan& span) -> std::optional<AxisSpan> {
        if (!std::isfinite(span.min) || !std::isfinite(span.max)) return std::nullopt;
        return span;
    };
    m_cachedContentSlotSpan = finite(content);
    m_cachedLeadingAccessorySlotSpan = finite(leading);
    m_cachedTrailingAccessorySlotSpan = finite(trailing);
    m_cachedMagnifyingSlotBounds = finite(magnifying);
    m_hoverSpans.invalidate();
}

void MagnificationCoordinator::schedulePositionRecompute(bool needsSort) {
    m_deferredPositionRecompute = true;
    m_pendingPositionNeedsSort = m_pendingPositionNeedsSort || needsSort;
    // The flags above are set before this return, so a move that finds the work already scheduled
    // still adds its need for a sort to it.
    if (m_positionRecomputeScheduled) return;
    m_positionRecomputeScheduled = true;
    // Many moves in one turn of the main loop cost one recompute; the work item dies with the coordinator.
    m_positionRecomputeWork.schedule(0, [this] {
        m_positionRecomputeScheduled = false;
        applyDeferredPositionRecompute();
        if (m_state.contentPosition() && !m_state.isPaused()) m_positionsDirty = true;
    });
}

// The work may run after resortSlots has already done the job; the flag is then down and nothing
// is computed twice. Both flags are lowered here because recomputeSlotSpans does not touch them.
void MagnificationCoordinator::applyDeferredPositionRecompute() {
    if (!m_deferredPositionRecompute) return;
    const bool sort = m_pendingPositionNeedsSort;
    m_deferredPositionRecompute = false;
    m_pendingPositionNeedsSort = false;
    if (sort)
        resortSlots();
    else
        recomputeSlotSpans();
}

void MagnificationCoordinator::refreshAfterSlotChange() {
    // Slots moved under a magnified dock: the pointer now lies over another icon.
    if (m_state.contentPosition() && !m_state.isPaused())
        if (WindowMouseTracker* tracker = m_pointerInput->mouseTracker()) tracker->resyncWithCursor(false);
    recalculateTargets();
}

// MARK: Delivery

bool MagnificationCoordinator::deliver(int index, double scale, double nudge, double tilt) {
    IconSlot& slot = m_slots[size_t(index)];
    // Stored before the call, so code reached from the callback already sees the new values.
    slot.lastScale = scale;
    slot.lastNudge = nudge;
    slot.lastTilt = tilt;
    if (!slot.callbacks || !slot.callbacks->onUpdate) return true;
    // Held, not copied: the call may withdraw the slot and with it the last other owner of the callbacks.
    const std::shared_ptr<const SlotCallbacks> callbacks = slot.callbacks;
    const quint64 version = m_slotsVersion;
    callbacks->onUpdate(scale, nudge, tilt, slot.isNearest);
    // False means the row was changed during the call. The caller must then drop its positions and
    // its references into m_slots.
    return version == m_slotsVersion;
}

void MagnificationCoordinator::deliverSlotUpdate(const QString& id, double scale, double nudge, double tilt,
                                                 bool isNearest) {
    const auto index = indexOfSlot(id);
    if (!index) return;
    IconSlot& slot = m_slots[size_t(*index)];
    if (isNearest) {
        // At most one slot is to carry the flag, so the previous holder loses it here. That slot's
        // callback is not called for it in this method.
        if (m_nearestSlotIndex >= 0 && m_nearestSlotIndex < int(m_slots.size()) && m_nearestSlotIndex != *index)
            m_slots[size_t(m_nearestSlotIndex)].isNearest = false;
        m_nearestSlotIndex = *index;
    } else if (m_nearestSlotIndex == *index) {
        m_nearestSlotIndex = -1;
    }
    slot.isNearest = isNearest;
    // The result can be ignored: no position is used afterwards, and publishNearestState checks
    // the nearest index itself.
    deliver(*index, scale, nudge, tilt);
    publishNearestState();
}

void MagnificationCoordinator::deliverBounce(const QString& id, double offset, double rotation) {
    const auto index = indexOfSlot(id);
    if (!index) return;
    IconSlot& slot = m_slots[size_t(*index)];
    slot.lastBounceOffset = offset;
    slot.lastBounceRotation = rotation;
    if (!slot.callbacks || !slot.callbacks->onBounceUpdate) return;
    const std::shared_ptr<const SlotCallbacks> callbacks = slot.callbacks;
    callbacks->onBounceUpdate(offset, rotation);
}

// Copies the nearest slot's values into the observable state, or rest values and no id when there
// is none. Small changes are held back so that observers are not woken for them: a scale going
// from 1.500 to 1.503 is not published, one going to 1.505 is.
void MagnificationCoordinator::publishNearestState() {
    double scale = 1;
    double nudge = 0;
    std::optional<QString> id;
    std::optional<double> center;
    if (m_nearestSlotIndex >= 0 && m_nearestSlotIndex < int(m_slots.size())) {
        const IconSlot& slot = m_slots[size_t(m_nearestSlotIndex)];
        scale = slot.lastScale;
        nudge = slot.lastNudge;
        id = slot.id;
        // The centre as displayed, that is, the resting centre moved by the nudge.
        center = slot.centerAxis + slot.lastNudge;
    }
    // Rest values always land exactly.
    if (std::abs(m_state.nearestScale() - scale) > 0.004 || (scale == 1 && m_state.nearestScale() != 1))
        m_state.setNearestScale(scale);
    if (std::abs(m_state.nearestNudge() - nudge) > 0.08 || (nudge == 0 && m_state.nearestNudge() != 0))
        m_state.setNearestNudge(nudge);
    if (m_state.nearestSlotId() != id) m_state.setNearestSlotId(std::move(id));
    const std::optional<double>& old = m_state.nearestSlotCenter();
    const bool keep = (!old && !center) || (old && center && std::abs(*old - *center) <= 0.5);
    if (!keep) m_state.setNearestSlotCenter(center);
}

// MARK: Frame loop

void MagnificationCoordinator::startDisplayLink() {
    if (m_displayLink.isRunning()) return;
    m_displayLink.start();
    // Zero marks the first frame, which then takes firstFrameStep instead of the time that passed
    // while the loop stood still.
    m_lastFrameTime = 0;
}

// Stopping this way also puts the bar back at rest: smoothed and published expansions go to zero
// and the hosts are told without animation. Use it only when nothing is to stay magnified.
void MagnificationCoordinator::stopDisplayLink() {
    m_displayLink.stop();
    m_smoothedLeadingExpansion = m_smoothedTrailingExpansion = 0;
    m_smoothedLeadingInnerOcclusion = m_smoothedTrailingInnerOcclusion = 0;
    m_state.setLeadingExpansion(0);
    m_state.setTrailingExpansion(0);
    m_state.setLeadingInnerOcclusion(0);
    m_state.setTrailingInnerOcclusion(0);
    applyStretch(false, 0, 0);
    applyNudge(0, 0);
}

// The springs alone do not decide this: icons held under a resting pointer have no active spring,
// but their expansions keep the coordinator from counting as idle.
bool MagnificationCoordinator::isIdle() const {
    return nearZero(m_smoothedLeadingExpansion) && nearZero(m_smoothedTrailingExpansion) &&
           nearZero(m_smoothedLeadingInnerOcclusion) && nearZero(m_smoothedTrailingInnerOcclusion) &&
           m_activeSpringIndices.empty() && !m_hasBounceActivity;
}

// Slot changes are settled and targets refreshed before the springs move, so the frame works with
// current positions. The cursor check comes after the motion, and a single signal at the end
// stands for all that moved.
void MagnificationCoordinator::stepFrame() {
    settleRemovals();
    if (m_positionsDirty) {
        m_positionsDirty = false;
        refreshAfterSlotChange();
    }
    m_isSteppingFrame = true;
    m_easedInFrame = false;
    // The springs run even while paused, so icons can finish their way to the target; only the
    // style's own motion is held back.
    bool moved = advanceSprings();
    if (!m_state.isPaused()) {
        // A style moves icons only while it has activity; its last frame puts them back at rest.
        moved = moved || m_hasBounceActivity;
        if (m_style == MagnificationStyle::wave)
            advanceWave();
        else if (m_style == MagnificationStyle::bounce)
            advanceBounce();
    }
    m_isSteppingFrame = false;
    m_pointerInput->reconcileCursorIfDue();
    if (moved || m_easedInFrame) Q_EMIT displayedIconsChanged();
}

bool MagnificationCoordinator::advanceSprings() {
    const double time = now();
    const double previous = m_lastFrameTime;
    m_lastFrameTime = time;
    // The cap keeps a long gap between frames from turning into one large jump.
    const double dt = previous > 0 ? std::min(largestFrameStep, time - previous) : firstFrameStep;
    // A clock that has not advanced, or a step that is not a number, ends the frame here before
    // any spring moves.
    if (!(dt > 0)) return false;
    // The speed gains topSpeed per second, so from zero it takes one second of frame time to reach
    // the top, and motion starts gently.
    if (m_currentSpeed < MagnificationSpring::topSpeed)
        m_currentSpeed = std::min(MagnificationSpring::topSpeed, m_currentSpeed + MagnificationSpring::topSpeed * dt);
    // While this is set, a call to easeToRest from a callback is only noted, because it would
    // clear the spring list under the loop below.
    m_isAdvancingSprings = true;
    // The share of the remaining distance covered in this frame. With a steady speed, two frames
    // of half the length cover as much as one whole frame, so the motion does not depend on the
    // refresh rate.
    const double alpha = 1 - std::exp(-m_currentSpeed * dt);

    bool changed = false;
    bool slotsChanged = false;
    // Counts the springs still moving, which are written back to the front of the list. If 1, 3
    // and 5 are listed and 3 has settled, the list becomes 1 and 5. The write place never passes
    // the read place, so no unread entry is lost.
    size_t kept = 0;
    // Compacted in place; a callback that changes the slots ends the pass, and the list is taken again from
    // the slots' own flags.
    for (size_t read = 0; read < m_activeSpringIndices.size(); ++read) {
        const int i = m_activeSpringIndices[read];
        if (i < 0 || i >= int(m_slots.size()) || !m_slots[size_t(i)].hasSpring) continue;
        IconSlot& slot = m_slots[size_t(i)];
        // Taken before the step: a settled spring goes to its target, leaves the list and may
        // still deliver once in this same frame.
        const bool settled = slot.spring.isSettled();
        if (settled) {
            slot.spring.snapToTarget();
            slot.hasSpring = false;
        } else {
            slot.spring.step(alpha);
            m_activeSpringIndices[kept++] = i;
        }
        const MagnificationSpring& spring = slot.spring;
        if (MagnificationSpring::exceeds(spring.currentScale, spring.currentNudge, spring.currentTilt, slot.lastScale,
                                         slot.lastNudge, slot.lastTilt, settled)) {
            changed = true;
            // After a false result the references slot and spring may point at moved or freed
            // memory, so the loop ends without touching them again.
            if (!deliver(i, spring.currentScale, spring.currentNudge, spring.currentTilt)) {
                slotsChanged = true;
                break;
            }
        }
    }
    if (slotsChanged)
        rebuildActiveSprings();
    else
        m_activeSpringIndices.resize(kept);

    if (isIdle()) stopDisplayLink(); // the rest of the frame still runs
    bool warmingUp = false;
    if (changed) {
        publishNearestState();
        if (m_onTransformsAdvanced) m_onTransformsAdvanced();
        // During the first frames after entry the metrics are advanced but not published, and the
        // magnifying state is left alone. Only frames in which something was delivered use up this
        // count.
        if (m_entryWarmupFrames > 0) {
            advanceElasticMetrics(false, dt);
            --m_entryWarmupFrames;
            warmingUp = true;
        } else {
            // One slot clearly away from rest is enough. The tracker and the callback hear of it
            // only when the answer changes, not in every frame.
            bool magnifying = false;
            for (const IconSlot& slot : m_slots)
                if (std::abs(slot.lastScale - 1) > 0.005 || std::abs(slot.lastNudge) > 0.1 ||
                    std::abs(slot.lastTilt) > 0.1) {
                    magnifying = true;
                    break;
                }
            if (magnifying != m_state.isMagnifying()) {
                m_state.setMagnifying(magnifying);
                if (WindowMouseTracker* tracker = m_pointerInput->mouseTracker())
                    tracker->setMagnificationActive(magnifying);
                if (m_onMagnificationActiveChanged) m_onMagnificationActiveChanged(magnifying);
            }
        }
    }
    // Compared exactly further down, so one value still creeping toward its goal keeps the frames
    // coming.
    const std::array<double, 4> elasticBefore{m_smoothedLeadingExpansion, m_smoothedTrailingExpansion,
                                              m_smoothedLeadingInnerOcclusion, m_smoothedTrailingInnerOcclusion};
    // Warm-up frames have already advanced the metrics above; a second call would smooth twice in
    // one frame.
    if (!warmingUp) advanceElasticMetrics(true, dt);
    m_isAdvancingSprings = false;
    // Icons held magnified under a pointer that rests leave the expansions steady but not zero: once a frame
    // changes nothing and the speed has climbed to its top, the frames stop (the next target starts them again)
    // and only the cursor check goes on, at its own pace.
    const std::array<double, 4> elasticAfter{m_smoothedLeadingExpansion, m_smoothedTrailingExpansion,
                                             m_smoothedLeadingInnerOcclusion, m_smoothedTrailingInnerOcclusion};
    if (!changed && m_activeSpringIndices.empty() && !m_hasBounceActivity &&
        m_currentSpeed >= MagnificationSpring::topSpeed && elasticAfter == elasticBefore) {
        // Stops the link directly, because stopDisplayLink would zero the expansions that the held
        // icons still need.
        m_displayLink.stop();
        m_pointerInput->keepCheckingCursorWhileStill();
    }
    // Carried out only now, when the spring list is whole again and the flag that postpones the
    // call is down.
    if (m_pendingEaseToRest) {
        m_pendingEaseToRest = false;
        easeToRest();
    }
    return changed;
}

// Half the length the slot takes up on the axis as drawn, from which the expansions are measured.
// Tilt is applied first, then the scale, then the wave's turn.
double MagnificationCoordinator::displayedHalfExtent(const IconSlot& slot) const {
    const double half = m_iconSize / 2 + slot.halfWidth;
    const bool tilted = std::abs(slot.lastTilt) > 0.01 && half > 0;
    // Most slots stand untilted and, on the wave, unmagnified: their extent is only scaled.
    if (!tilted && !(m_style == MagnificationStyle::wave && slot.lastScale > 1)) return half * slot.lastScale;
    double shown = half;
    if (tilted) {
        // Foreshortens the half length by the cosine and enlarges it by perspective. A half of 24
        // tilted by 30 degrees gives 24 * 0.866 / (1 - 24 * 0.5 / 500), about 21.3. The floor of
        // 0.5 limits the enlargement to double and keeps the divisor above zero.
        const double t = std::abs(slot.lastTilt) * std::numbers::pi / 180;
        shown = half * std::cos(t) / std::max(0.5, 1 - half * std::sin(t) / tiltPerspective);
    }
    shown *= slot.lastScale;
    if (m_style == MagnificationStyle::wave) {
        const double k = m_maxScale - 1;
        // The turn in degrees, growing with the share of the full magnification: at a maximum of 2
        // and a scale of 1.5 the share is 0.5 and r is 2. A maximum scale close to 1 gives 0
        // instead of a division by almost nothing.
        const double r = k > 0.001 ? 4 * std::max(0.0, (slot.lastScale - 1) / k) : 0;
        const double phi = r * slot.bounceScaleCurrent * std::numbers::pi / 180;
        // The reach of a box turned about the middle of its base: its half width times the cosine
        // plus its full height times the sine. With 48 point icons at scale 1.5 and 2 degrees, 36
        // becomes about 35.98 + 2.51 = 38.49.
        if (phi > 0.0005) shown = shown * std::cos(phi) + m_iconSize * slot.lastScale * std::sin(phi);
    }
    return shown;
}

// Measures how far the drawn row reaches beyond its resting edges and passes that on as
// expansions. The inner occlusions are how far the accessories reach inward over the content. With
// publish false the observable state stays as it was, but the hosts still receive the values.
void MagnificationCoordinator::advanceElasticMetrics(bool publish, double dt) {
    if (hasPauseReason(PauseReason::autoHideSlide)) return;
    const bool pointerOver = m_state.contentPosition() && !m_state.isPaused();
    // With the pointer away and everything at rest already there is nothing to measure, so the
    // walk over the slots is saved. Both sets of values must be near zero, or a published
    // remainder would stay behind.
    if (!pointerOver && nearZero(m_state.leadingExpansion()) && nearZero(m_state.trailingExpansion()) &&
        nearZero(m_state.leadingInnerOcclusion()) && nearZero(m_state.trailingInnerOcclusion()) &&
        nearZero(m_smoothedLeadingExpansion) && nearZero(m_smoothedTrailingExpansion) &&
        nearZero(m_smoothedLeadingInnerOcclusion) && nearZero(m_smoothedTrailingInnerOcclusion))
        return;

    // Gathers the outermost edges of a group of slots, at rest and as drawn. A first slot with
    // centre 24 and half 24 starts at 0; at scale 1.5 and nudge -10 it is drawn from 14 - 36 =
    // -22, a leading expansion of 22.
    struct Extremes {
        double restStart = std::numeric_limits<double>::infinity();
        double restEnd = -std::numeric_limits<double>::infinity();
        double shownStart = std::numeric_limits<double>::infinity();
        double shownEnd = -std::numeric_limits<double>::infinity();
        bool any = false;
        void add(double c, double rest, double shownCentre, double shown) {
            restStart = std::min(restStart, c - rest);
            restEnd = std::max(restEnd, c + rest);
            shownStart = std::min(shownStart, shownCentre - shown);
            shownEnd = std::max(shownEnd, shownCentre + shown);
            any = true;
        }
    };
    Extremes all, leading, trailing, content;
    const AccessoryCover cover = m_hoverSpans.accessoryCover();
    for (const IconSlot& slot : m_slots) {
        const double rest = m_iconSize / 2 + slot.halfWidth;
        const double shown = displayedHalfExtent(slot);
        const double shownCentre = slot.centerAxis + slot.lastNudge;
        all.add(slot.centerAxis, rest, shownCentre, shown);
        if (slot.region == SlotRegion::leadingAccessory) leading.add(slot.centerAxis, rest, shownCentre, shown);
        if (slot.region == SlotRegion::trailingAccessory) trailing.add(slot.centerAxis, rest, shownCentre, shown);
        // Content counts only under an active pointer, and slots hidden by an accessory are left
        // out, because they cannot push the visible edge.
        if (pointerOver && slot.region == SlotRegion::content && !cover.hides(slot))
            content.add(slot.centerAxis, rest, shownCentre, shown);
    }
    const double rawLeadingOcclusion = leading.any ? leading.shownEnd - leading.restEnd : 0;
    const double rawTrailingOcclusion = trailing.any ? trailing.restStart - trailing.shownStart : 0;
    double rawLeading = 0;
    double rawTrailing = 0;
    bool fallback = true;
    // Content can only push the edges outward here, hence the floor at zero; the accessory and
    // fallback values below may be negative.
    if (content.any) {
        rawLeading = std::max(0.0, content.restStart - content.shownStart);
        rawTrailing = std::max(0.0, content.shownEnd - content.restEnd);
        fallback = false;
    }
    // An accessory stands at the outer edge and so decides its own side alone. Without one the
    // content's value holds, and the whole row is used only when no content slot was counted.
    if (leading.any)
        rawLeading = leading.restStart - leading.shownStart;
    else if (fallback)
        rawLeading = all.any ? all.restStart - all.shownStart : 0;
    if (trailing.any)
        rawTrailing = trailing.shownEnd - trailing.restEnd;
    else if (fallback)
        rawTrailing = all.any ? all.shownEnd - all.restEnd : 0;

    // The expansions follow the icons directly, as the springs have smoothed them already. Only
    // the inner occlusions go through the filter below.
    m_smoothedLeadingExpansion = rawLeading;
    m_smoothedTrailingExpansion = rawTrailing;
    const double alpha = 1 - std::exp(-occlusionSmoothing * dt);
    const auto smooth = [alpha](double& current, double raw) {
        // A value growing on the same side is taken at once, while shrinking or changing sign is
        // eased. At 60 frames a second, 10 with a raw value of 14 jumps to 14, and 10 with a raw
        // value of 4 goes to about 5.6.
        const bool opposite = current != 0 && raw != 0 && (current < 0) != (raw < 0);
        if (!opposite && std::abs(raw) > std::abs(current))
            current = raw; // growth is immediate
        else
            current += (raw - current) * alpha;
    };
    smooth(m_smoothedLeadingInnerOcclusion, rawLeadingOcclusion);
    smooth(m_smoothedTrailingInnerOcclusion, rawTrailingOcclusion);
    // Exponential easing only approaches zero, so a tiny rest is cut off once the raw value is
    // zero; otherwise the loop would take long to find itself still.
    const auto snap = [](double& value, double raw) {
        if (std::abs(value) < idleExpansion && raw == 0) value = 0;
    };
    snap(m_smoothedLeadingExpansion, rawLeading);
    snap(m_smoothedTrailingExpansion, rawTrailing);
    snap(m_smoothedLeadingInnerOcclusion, rawLeadingOcclusion);
    snap(m_smoothedTrailingInnerOcclusion, rawTrailingOcclusion);

    if (publish) {
        // Differences within idleExpansion are held back, except that a smoothed value of exactly
        // zero always replaces a published one that is not. If one of the four is stale, all are
        // published together so that they belong to the same frame.
        const auto stale = [](double published, double smoothed) {
            return std::abs(smoothed - published) > idleExpansion || (published != 0 && smoothed == 0);
        };
        if (stale(m_state.leadingExpansion(), m_smoothedLeadingExpansion) ||
            stale(m_state.trailingExpansion(), m_smoothedTrailingExpansion) ||
            stale(m_state.leadingInnerOcclusion(), m_smoothedLeadingInnerOcclusion) ||
            stale(m_state.trailingInnerOcclusion(), m_smoothedTrailingInnerOcclusion)) {
            m_state.setLeadingExpansion(m_smoothedLeadingExpansion);
            m_state.setTrailingExpansion(m_smoothedTrailingExpansion);
            m_state.setLeadingInnerOcclusion(m_smoothedLeadingInnerOcclusion);
            m_state.setTrailingInnerOcclusion(m_smoothedTrailingInnerOcclusion);
        }
    }
    applyStretch(false, m_smoothedLeadingExpansion, m_smoothedTrailingExpansion);
    applyNudge(m_smoothedLeadingExpansion, m_smoothedTrailingExpansion);
}

// Sends every slot to rest at once instead of letting the springs carry it there; drawing the way
// back is left to the slots' ease callbacks and to the hosts. The speed and the nearest slot are
// reset even when nothing turns out to be displaced.
void MagnificationCoordinator::easeToRest() {
    settleRemovals();
    if (m_isAdvancingSprings) {
        m_pendingEaseToRest = true;
        return;
    }
    m_currentSpeed = MagnificationSpring::speedAfterEaseToRest;
    clearNearestSlot();

    const auto displaced = [](const IconSlot& slot) {
        return std::abs(slot.lastScale - 1) > 0.001 || std::abs(slot.lastNudge) > 0.01 ||
               std::abs(slot.lastTilt) > 0.01;
    };
    const auto bouncing = [](const IconSlot& slot) {
        return std::abs(slot.lastBounceOffset) > 0.01 || std::abs(slot.lastBounceRotation) > 0.01;
    };
    bool anything = !m_activeSpringIndices.empty() || m_hasBounceActivity || !expansionsAtZero();
    for (size_t i = 0; !anything && i < m_slots.size(); ++i) {
        const IconSlot& slot = m_slots[i];
        const MagnificationSpring& spring = slot.spring;
        anything = displaced(slot) || bouncing(slot) || std::abs(spring.currentScale - 1) > 0.001 ||
                   std::abs(spring.currentNudge) > 0.01 || std::abs(spring.currentTilt) > 0.01;
    }
    // With nothing away from rest there is no new ease session, no callback and no signal, so
    // repeated calls are harmless.
    if (!anything) return;
    m_lastEaseToRestTime = now();

    for (const int i : m_activeSpringIndices)
        if (i >= 0 && i < int(m_slots.size())) {
            m_slots[size_t(i)].spring.rest();
            m_slots[size_t(i)].hasSpring = false;
        }
    m_activeSpringIndices.clear();
    // A slot is told only once it is at rest, so a callback that changes the slots lets the walk start over.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        IconSlot& slot = m_slots[i];
        slot.spring.currentScale = 1;
        slot.spring.currentNudge = 0;
        slot.spring.currentTilt = 0;
        slot.hopStartTime = 0;
        slot.hopEnvelope = 0;
        slot.hopSustained = false;
        // Taken before the bounce callback, so that a change made by either callback for this slot
        // is noticed.
        const quint64 version = m_slotsVersion;
        if (bouncing(slot)) {
            slot.lastBounceOffset = 0;
            slot.lastBounceRotation = 0;
            if (slot.callbacks && slot.callbacks->onBounceUpdate) {
                const std::shared_ptr<const SlotCallbacks> callbacks = slot.callbacks;
                callbacks->onBounceUpdate(0, 0);
            }
        }
        if (version == m_slotsVersion && i < m_slots.size() && displaced(m_slots[i])) {
            // Fetched again, because the bounce callback may have appended a slot. That leaves the
            // version unchanged but can move the whole vector, and the earlier reference would
            // dangle.
            IconSlot& still = m_slots[i];
            still.lastScale = 1;
            still.lastNudge = 0;
            still.lastTilt = 0;
            if (still.callbacks && still.callbacks->onEaseToRest) {
                const std::shared_ptr<const SlotCallbacks> callbacks = still.callbacks;
                callbacks->onEaseToRest();
            }
        }
        // Starting over does not tell a slot twice: its last values were set to rest before its
        // callback ran, so it no longer counts as displaced or bouncing.
        if (version != m_slotsVersion) i = size_t(-1); // the loop's ++ starts it at 0
    }
    m_hasBounceActivity = false;
    m_state.setLeadingExpansion(0);
    m_state.setTrailingExpansion(0);
    m_state.setLeadingInnerOcclusion(0);
    m_state.setTrailingInnerOcclusion(0);
    m_smoothedLeadingExpansion = m_smoothedTrailingExpansion = 0;
    m_smoothedLeadingInnerOcclusion = m_smoothedTrailingInnerOcclusion = 0;
    m_state.setElasticEaseSession(m_state.elasticEaseSession() + 1);
    // The hosts are asked to animate this step, because no further frames lead them to zero; the
    // values sent frame by frame go without animation.
    applyStretch(true, 0, 0);
    applyNudge(0, 0);
    publishNearestState();
    if (m_onTransformsAdvanced) m_onTransformsAdvanced();
    // Inside a frame the frame's end tells.
    if (m_isSteppingFrame)
        m_easedInFrame = true;
    else
        Q_EMIT displayedIconsChanged();
}

// Compares with exact zero rather than a tolerance, so that even a tiny remaining expansion makes
// easeToRest clear it.
bool MagnificationCoordinator::expansionsAtZero() const {
    return m_state.leadingExpansion() == 0 && m_state.trailingExpansion() == 0 &&
           m_state.leadingInnerOcclusion() == 0 && m_state.trailingInnerOcclusion() == 0 &&
           m_smoothedLeadingExpansion == 0 && m_smoothedTrailingExpansion == 0 &&
           m_smoothedLeadingInnerOcclusion == 0 && m_smoothedTrailingInnerOcclusion == 0;
}

// MARK: Hosts

std::function<void()> MagnificationCoordinator::registerStretchHost(ElasticHost& host, DockPosition dockPosition) {
    // The returned function may outlive the coordinator and then does nothing. The host is held by
    // plain pointer, so it has to be unregistered before it is destroyed.
    QPointer<MagnificationCoordinator> self(this);
    const auto unregister = [self, &host] {
        if (self) std::erase_if(self->m_stretchHosts, [&host](const HostEntry& entry) { return entry.host == &host; });
    };
    // A host already listed is not added again; it keeps the dock position of its first
    // registration and receives no new values here.
    for (const HostEntry& entry : m_stretchHosts)
        if (entry.host == &host) return unregister;
    m_stretchHosts.push_back(HostEntry{&host, dockPosition});
    // A host that joins while the row is magnified gets the current stretch at once instead of
    // waiting for the next frame.
    host.applyElasticStretch(m_smoothedLeadingExpansion, m_smoothedTrailingExpansion, dockPosition, false);
    return unregister;
}

void MagnificationCoordinator::applyStretch(bool animated, double leading, double trailing) {
    for (const HostEntry& entry : m_stretchHosts)
        entry.host->applyElasticStretch(leading, trailing, entry.dockPosition, animated);
}

// MARK: Pauses

bool MagnificationCoordinator::hasPauseReason(const PauseReason& reason) const {
    return std::find(m_pauseReasons.begin(), m_pauseReasons.end(), reason) != m_pauseReasons.end();
}

// MARK: Bar inputs and hover

void MagnificationCoordinator::setViewportFrame(const QRectF& frame, std::optional<double> contentEntryInset) {
    m_viewportFrame = frame;
    m_contentEntryInsetOverride = contentEntryInset;
}

void MagnificationCoordinator::setActiveHoverRegions(const QSet<SlotRegion>& regions) {
    if (regions == m_activeHoverRegions) return;
    m_activeHoverRegions = regions;
    m_hoverSpans.invalidate();
}

// Reports a pointer that is sweeping across the icons: the third entry within 0.14 seconds, or a
// cursor speed above the limit. Entries at 0, 0.05 and 0.10 give true at the third. At 0, 0.10 and
// 0.20 the first has expired by then, two remain, and the speed alone decides.
bool MagnificationCoordinator::noteHoverEntry() {
    const double time = now();
    m_recentHoverEntryTimes.push_back(time);
    std::erase_if(m_recentHoverEntryTimes, [time](double entry) { return time - entry > hoverEntryWindow; });
    return m_recentHoverEntryTimes.size() > 2 || m_smoothedCursorSpeed > sweepSpeed;
}

// One element at a time holds the visual hover. A new id makes the previous holder clear itself,
// while the same id only replaces its function and the old one is not called.
void MagnificationCoordinator::setVisualHover(const QString& id, std::function<void()> clear) {
    if (m_visualHoverClear && m_visualHoverClear->first != id) {
        // Moved out and the entry reset before the call, so a callback that comes back into these
        // methods does not find the holder being cleared.
        const std::function<void()> previous = std::move(m_visualHoverClear->second);
        m_visualHoverClear.reset();
        if (previous) previous();
    }
    m_visualHoverClear = std::make_pair(id, std::move(clear));
}

// For an element that has ended its hover itself: the entry is forgotten and its function is not
// called. An id that has lost the hover to another changes nothing.
void MagnificationCoordinator::clearVisualHover(const QString& id) {
    if (m_visualHoverClear && m_visualHoverClear->first == id) m_visualHoverClear.reset();
}

} // namespace quayline
