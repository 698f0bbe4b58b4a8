#include "dock/magnification/MagnificationCoordinator.h"

#include "dock/magnification/MagnificationPauses.h"
#include "dock/magnification/MagnificationPointerInput.h"
#include "platform/Platform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace quayline {
namespace {

constexpr double hoverEntryWindow = 0.14;
constexpr double sweepSpeed = 1000;

} // namespace

MagnificationCoordinator::MagnificationCoordinator(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_positionRecomputeWork(platform.scheduler())
    , m_pauses(std::make_unique<MagnificationPauses>(*this))
    , m_pointerInput(std::make_unique<MagnificationPointerInput>(*this)) {}

MagnificationCoordinator::~MagnificationCoordinator() = default;

double MagnificationCoordinator::now() const {
    return std::chrono::duration<double>(m_platform.clock().monotonicNow()).count();
}

void MagnificationCoordinator::configure(const Configuration& configuration) {
    m_iconSize = configuration.iconSize;
    m_enabled = configuration.enabled;
    m_maxScale = configuration.maxScale;
    m_effectDistance = configuration.effectDistance;
    m_dockPosition = configuration.dockPosition;
    m_style = configuration.style;
    m_bounceMotion = configuration.bounceMotion;
    m_mergedHoverSpansDirty = true;
    m_hasBounceActivity = false;
    m_state.reset();
    if (isPaused()) m_state.markPaused();
    resortSlots();
}

// MARK: Registry

quint64 MagnificationCoordinator::registerSlot(const QString& id, const QUuid& ownerID, double centerAxis,
                                               double halfWidth, SlotRegion region, bool magnifies,
                                               bool anchorTracksTransform, UpdateCallback onUpdate,
                                               BounceCallback onBounceUpdate, EaseToRestCallback onEaseToRest) {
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
    slot.onUpdate = std::move(onUpdate);
    slot.onBounceUpdate = std::move(onBounceUpdate);
    slot.onEaseToRest = std::move(onEaseToRest);
    m_slotOwners[id].insert_or_assign(ownerID, slot);
    if (const auto index = indexOfSlot(id)) {
        // The newest registration of an id wins, whoever held it before.
        m_slots[*index] = std::move(slot);
    } else {
        m_slots.push_back(std::move(slot));
        m_slotIndex.insert(id, int(m_slots.size()) - 1);
        m_lastSlotChurnTime = now();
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
    if (active.ownerID != ownerID || active.generation != generation) return;
    if (m_nearestSlotIndex == *index) m_nearestSlotIndex = -1;
    if (othersRemain) {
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
    entry->second.centerAxis = centerAxis;

    const auto index = indexOfSlot(id);
    if (!index) return;
    IconSlot& active = m_slots[*index];
    if (active.ownerID != ownerID || std::abs(centerAxis - active.centerAxis) < positionStep) return;
    active.centerAxis = centerAxis;
    const int i = *index;
    const bool needsSort = (i > 0 && m_slots[i - 1].centerAxis > centerAxis) ||
                           (i + 1 < int(m_slots.size()) && centerAxis > m_slots[i + 1].centerAxis);
    if (hasPauseReason(PauseReason::scroll)) {
        // The end of the scroll pause applies it.
        m_deferredPositionRecompute = true;
        m_pendingPositionNeedsSort = m_pendingPositionNeedsSort || needsSort;
        return;
    }
    if (!m_enabled || !m_state.contentPosition() || m_state.isPaused()) {
        schedulePositionRecompute(needsSort);
        return;
    }
    if (needsSort)
        resortSlots();
    else
        recomputeSlotSpans();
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
    if (active.ownerID != ownerID || std::abs(halfWidth - active.halfWidth) < positionStep) return;
    active.halfWidth = halfWidth;
    rebuildWideSlotIndices();
    if (hasPauseReason(PauseReason::scroll)) {
        m_deferredPositionRecompute = true;
        return;
    }
    if (!m_enabled || !m_state.contentPosition() || m_state.isPaused()) {
        schedulePositionRecompute(false);
        return;
    }
    recomputeSlotSpans();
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

const MagnificationCoordinator::IconSlot* MagnificationCoordinator::newestRegistration(const QString& id) const {
    const auto owners = m_slotOwners.constFind(id);
    if (owners == m_slotOwners.constEnd()) return nullptr;
    const IconSlot* newest = nullptr;
    for (const auto& [owner, slot] : *owners)
        if (!newest || slot.generation > newest->generation) newest = &slot;
    return newest;
}

void MagnificationCoordinator::retireSlot(const QString& id) {
    m_retiredSlotTombstones.insert(id);
    const auto index = indexOfSlot(id);
    if (!index) return;
    if (m_nearestSlotIndex == *index) m_nearestSlotIndex = -1;
    removeSlot(*index);
}

void MagnificationCoordinator::reviveSlots(const QStringList& ids) {
    bool revived = false;
    for (const QString& id : ids) {
        if (!m_retiredSlotTombstones.remove(id) || m_slotIndex.contains(id)) continue;
        const IconSlot* newest = newestRegistration(id);
        if (!newest) continue;
        m_slots.push_back(*newest);
        m_slotIndex.insert(id, int(m_slots.size()) - 1);
        m_lastSlotChurnTime = now();
        revived = true;
    }
    if (revived) resortSlots();
}

void MagnificationCoordinator::keepSlots(const QSet<QString>& ids) {
    QStringList retired;
    for (const QString& id : m_retiredSlotTombstones)
        if (ids.contains(id)) retired << id;
    if (!retired.isEmpty()) reviveSlots(retired);
}

void MagnificationCoordinator::resortSlots() {
    m_deferredPositionRecompute = false;
    m_pendingPositionNeedsSort = false;
    const QString nearestId = m_nearestSlotIndex >= 0 && m_nearestSlotIndex < int(m_slots.size())
                                  ? m_slots[m_nearestSlotIndex].id
                                  : QString();
    std::stable_sort(m_slots.begin(), m_slots.end(),
                     [](const IconSlot& a, const IconSlot& b) { return a.centerAxis < b.centerAxis; });
    m_slotIndex.clear();
    for (int i = 0; i < int(m_slots.size()); ++i)
        m_slotIndex.insert(m_slots[i].id, i);
    if (m_nearestSlotIndex >= 0) m_nearestSlotIndex = nearestId.isNull() ? -1 : m_slotIndex.value(nearestId, -1);
    rebuildWideSlotIndices();
    recomputeSlotSpans();
}

void MagnificationCoordinator::removeSlot(int index) {
    const QString id = m_slots[index].id;
    m_slots.erase(m_slots.begin() + index);
    m_slotIndex.remove(id);
    for (int i = index; i < int(m_slots.size()); ++i)
        m_slotIndex.insert(m_slots[i].id, i);
    if (m_nearestSlotIndex > index) --m_nearestSlotIndex;
    rebuildWideSlotIndices();
    recomputeSlotSpans();
    m_lastSlotChurnTime = now();
}

void MagnificationCoordinator::rebuildWideSlotIndices() {
    m_wideSlotIndices.clear();
    for (int i = 0; i < int(m_slots.size()); ++i)
        if (m_slots[i].halfWidth > 0) m_wideSlotIndices.push_back(i);
}

void MagnificationCoordinator::recomputeSlotSpans() {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    AxisSpan content{infinity, -infinity}, leading{infinity, -infinity}, trailing{infinity, -infinity},
        magnifying{infinity, -infinity};
    const auto widen = [](AxisSpan& span, double low, double high) {
        span.min = std::min(span.min, low);
        span.max = std::max(span.max, high);
    };
    for (const IconSlot& slot : m_slots) {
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
    m_mergedHoverSpansDirty = true;
}

void MagnificationCoordinator::schedulePositionRecompute(bool needsSort) {
    m_deferredPositionRecompute = true;
    m_pendingPositionNeedsSort = m_pendingPositionNeedsSort || needsSort;
    if (m_positionRecomputeScheduled) return;
    m_positionRecomputeScheduled = true;
    // Many moves in one turn of the main loop cost one recompute; the work item dies with the coordinator.
    m_positionRecomputeWork.schedule(0, [this] {
        m_positionRecomputeScheduled = false;
        applyDeferredPositionRecompute();
    });
}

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

// MARK: Delivery

void MagnificationCoordinator::deliverSlotUpdate(const QString& id, double scale, double nudge, double tilt,
                                                 bool isNearest) {
    const auto index = indexOfSlot(id);
    if (!index) return;
    IconSlot& slot = m_slots[*index];
    slot.lastScale = scale;
    slot.lastNudge = nudge;
    slot.lastTilt = tilt;
    if (isNearest) {
        if (m_nearestSlotIndex >= 0 && m_nearestSlotIndex < int(m_slots.size()) && m_nearestSlotIndex != *index)
            m_slots[m_nearestSlotIndex].isNearest = false;
        m_nearestSlotIndex = *index;
    } else if (m_nearestSlotIndex == *index) {
        m_nearestSlotIndex = -1;
    }
    slot.isNearest = isNearest;
    // A copy: the callback may withdraw the slot.
    const UpdateCallback callback = slot.onUpdate;
    if (callback) callback(scale, nudge, tilt, isNearest);
    publishNearestState();
}

void MagnificationCoordinator::deliverBounce(const QString& id, double offset, double rotation) {
    const auto index = indexOfSlot(id);
    if (!index) return;
    IconSlot& slot = m_slots[*index];
    slot.lastBounceOffset = offset;
    slot.lastBounceRotation = rotation;
    const BounceCallback callback = slot.onBounceUpdate;
    if (callback) callback(offset, rotation);
}

void MagnificationCoordinator::easeToRest() {
    std::vector<EaseToRestCallback> callbacks;
    for (IconSlot& slot : m_slots) {
        slot.lastScale = 1;
        slot.lastNudge = 0;
        slot.lastTilt = 0;
        slot.lastBounceOffset = 0;
        slot.lastBounceRotation = 0;
        slot.isNearest = false;
        if (slot.onEaseToRest) callbacks.push_back(slot.onEaseToRest);
    }
    m_nearestSlotIndex = -1;
    m_lastEaseToRestTime = now();
    for (const EaseToRestCallback& callback : callbacks)
        callback();
    m_state.setElasticEaseSession(m_state.elasticEaseSession() + 1);
    publishNearestState();
}

void MagnificationCoordinator::publishNearestState() {
    double scale = 1;
    double nudge = 0;
    std::optional<QString> id;
    std::optional<double> center;
    if (m_nearestSlotIndex >= 0 && m_nearestSlotIndex < int(m_slots.size())) {
        const IconSlot& slot = m_slots[m_nearestSlotIndex];
        scale = slot.lastScale;
        nudge = slot.lastNudge;
        id = slot.id;
        center = slot.centerAxis + slot.lastNudge;
    }
    // Rest values always land exactly.
    if (std::abs(m_state.nearestScale() - scale) > 0.004 || (scale == 1 && m_state.nearestScale() != 1))
        m_state.setNearestScale(scale);
    if (std::abs(m_state.nearestNudge() - nudge) > 0.08 || (nudge == 0 && m_state.nearestNudge() != 0))
        m_state.setNearestNudge(nudge);
    m_state.setNearestSlotId(id);
    const std::optional<double>& old = m_state.nearestSlotCenter();
    const bool keep = (!old && !center) || (old && center && std::abs(*old - *center) <= 0.5);
    if (!keep) m_state.setNearestSlotCenter(center);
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
    m_mergedHoverSpansDirty = true;
}

bool MagnificationCoordinator::noteHoverEntry() {
    const double time = now();
    m_recentHoverEntryTimes.push_back(time);
    std::erase_if(m_recentHoverEntryTimes, [time](double entry) { return time - entry > hoverEntryWindow; });
    return m_recentHoverEntryTimes.size() > 2 || m_smoothedCursorSpeed > sweepSpeed;
}

void MagnificationCoordinator::setVisualHover(const QString& id, std::function<void()> clear) {
    if (m_visualHoverClear && m_visualHoverClear->first != id) {
        const std::function<void()> previous = std::move(m_visualHoverClear->second);
        m_visualHoverClear.reset();
        if (previous) previous();
    }
    m_visualHoverClear = std::make_pair(id, std::move(clear));
}

void MagnificationCoordinator::clearVisualHover(const QString& id) {
    if (m_visualHoverClear && m_visualHoverClear->first == id) m_visualHoverClear.reset();
}

} // namespace quayline
