#include "dock/cells/PagedScrollOverlay.h"

#include "dock/magnification/PagedScrollState.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace quayline {

PagedScrollOverlay::PagedScrollOverlay(platform::Scheduler& scheduler, PagedScrollState& state, QString owner,
                                       double pixelsPerItem, bool usesPagingAxisFallback)
    : m_state(state)
    , m_owner(std::move(owner))
    , m_pixelsPerItem(pixelsPerItem)
    , m_usesPagingAxisFallback(usesPagingAxisFallback)
    , m_stretchResetTask(scheduler)
    , m_idleCommitTask(scheduler) {}

PagedScrollOverlay::~PagedScrollOverlay() {
    // Quietly: the owner is going, nothing is reported to it any more.
    if (m_isRegistered && m_router) m_router->clearOverlay(m_owner);
}

void PagedScrollOverlay::registerWith(DockScrollRouter& router, bool blocksScroll, bool acceptsWheelFallback) {
    if (!itemCount || itemCount() < 2) return;
    m_router = &router;
    m_isRegistered = true;
    router.setSelectiveOverlayHandler(nullptr);
    router.setOverlayHandler([alive = std::weak_ptr<bool>(m_alive), this](const ScrollInput& input) {
        if (!alive.expired()) handleScrollInput(input);
    });
    router.setOverlayOwner(m_owner);
    router.setOverlayBlocksScroll(blocksScroll);
    router.setOverlayAcceptsWheelFallback(acceptsWheelFallback);
}

void PagedScrollOverlay::unregister() {
    if (!m_isRegistered) return;
    m_isRegistered = false;
    m_stretchResetTask.cancel();
    stretch(1.0);
    // Leaving in the middle of a gesture lands on the item under the position.
    if (m_state.isActive()) commit();
    // Another control's overlay registered meanwhile stays.
    if (m_router) m_router->clearOverlay(m_owner);
    m_router.clear();
}

double PagedScrollOverlay::pagingValue(const ScrollInput& input, bool usesPagingAxisFallback) {
    if (usesPagingAxisFallback && std::abs(input.lateralDelta) < 1) return -input.delta;
    return input.lateralDelta;
}

double PagedScrollOverlay::stretchFactor(const ScrollInput& input) {
    if (input.device == ScrollInput::Device::wheel) return input.delta > 0 ? 1.03 : 0.97;
    return input.delta <= -1 ? 0.97 : 1 + 0.03 * std::min(input.delta, 1.0);
}

void PagedScrollOverlay::handleScrollInput(const ScrollInput& input) {
    const bool isWheel = input.device == ScrollInput::Device::wheel;
    if (!isWheel && (input.phase == ScrollPhase::ended || input.phase == ScrollPhase::cancelled)) {
        if (m_state.isActive()) commit();
        return;
    }
    const double value = pagingValue(input, m_usesPagingAxisFallback);
    // A wheel turn with nothing along the paging axis (a vertical wheel over a horizontal dock without the
    // fallback) is no step either way.
    if (isWheel && (value == 0 || !std::isfinite(value))) return;

    if (!m_state.isActive()) {
        m_state.activate(currentIndex ? currentIndex() : 0, itemCount ? itemCount() : 0);
        if (const auto activate = onActivate) activate();
    }
    if (onStretch) {
        stretch(stretchFactor(input));
        m_stretchResetTask.schedule(stretchResetDelay, [this] { stretch(1.0); });
    }
    const int before = m_state.currentIndex();
    m_state.handleScroll(isWheel, value, m_pixelsPerItem);
    if (const int after = m_state.currentIndex(); after != before)
        if (const auto preview = onPreviewIndex) preview(after);
    if (isWheel) scheduleIdleCommit();
}

void PagedScrollOverlay::scheduleIdleCommit() {
    const double delay = SettingsStore::read(SettingsKeys::panelDismissDelay());
    m_idleCommitTask.schedule(std::isfinite(delay) ? std::max(0.0, delay) : 0.3, [this] { commit(); });
}

void PagedScrollOverlay::commit() {
    m_idleCommitTask.cancel();
    stretch(1.0);
    // Paging that was ended meanwhile (the picker's dismissal deactivates the state) has no item to land on: its
    // state would name the first one.
    if (!m_state.isActive()) return;
    if (const auto report = onCommit) report(m_state.currentIndex());
    m_state.deactivate();
}

void PagedScrollOverlay::stretch(double factor) {
    if (const auto report = onStretch) report(factor);
}

} // namespace quayline
