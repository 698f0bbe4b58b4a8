/*
 * Turns scroll events routed from the dock into steps through a paged control's items. The overlay
 * holds the router only with two or more items, while the control is engaged or a gesture runs.
 * handle() opens a gesture on its first event, moves the paged state and previews when the index
 * changes; end() settles the state, gives up the router if nothing needs it and commits.
 */
#include "dock/cells/PagedScrollOverlay.h"

#include "dock/magnification/PagedScrollState.h"

#include <chrono>
#include <cmath>

namespace quayline {

PagedScrollOverlay::PagedScrollOverlay(DockScrollRouter& router, platform::Scheduler& scheduler, Inputs inputs)
    : m_router(&router)
    , m_scheduler(scheduler)
    , m_inputs(std::move(inputs)) {
    registerOrClear();
}

PagedScrollOverlay::~PagedScrollOverlay() {
    // The timer's task captures this object, so it must not outlive it.
    if (m_wheelEnd) m_scheduler.cancel(*m_wheelEnd);
    if (m_router) m_router->clearOverlay(m_inputs.owner);
}

void PagedScrollOverlay::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    registerOrClear();
}

bool PagedScrollOverlay::isRegistered() const {
    return m_router && m_router->hasOverlay() && m_router->overlayOwnerIfAny() == m_inputs.owner;
}

void PagedScrollOverlay::registerOrClear() {
    if (!m_router) return;
    if (m_inputs.liveItemCount < 2 || (!m_inputs.isEngaged && !m_inGesture)) {
        m_router->clearOverlay(m_inputs.owner);
        return;
    }
    // The installed handler reads the inputs when it runs, so new inputs reach it without another
    // registration.
    if (isRegistered()) return;
    m_router->setOverlayOwner(m_inputs.owner);
    m_router->setOverlayHandler([this](const ScrollInput& input) { handle(input); });
}

void PagedScrollOverlay::handle(const ScrollInput& input) {
    PagedScrollState* state = m_inputs.state;
    if (!state || m_inputs.liveItemCount < 2 || m_inputs.pixelsPerItem <= 0) return;
    double delta = input.delta;
    if (delta == 0 && m_inputs.usesPagingAxisFallback) delta = input.lateralDelta;
    // A wheel turned across the paging axis pages nowhere: it neither starts a gesture nor steps back.
    if (delta == 0 && input.device == ScrollInput::Device::wheel) return;
    if (!m_inGesture) {
        m_inGesture = true;
        state->setItemCount(m_inputs.liveItemCount);
        state->setPosition(m_inputs.liveCurrentIndex);
        state->setActive(true);
        m_previewed = state->currentIndex();
        if (m_inputs.onActivate) m_inputs.onActivate();
    }
    // Scrolling away from the screen edge moves forward.
    state->addDelta(-delta / m_inputs.pixelsPerItem);
    // The callback is copied before the call, so one that sets new inputs does not destroy itself
    // while running. With 35 points per item, a delta of -70 adds 2 to the position.
    if (const int index = state->currentIndex(); index != m_previewed) {
        m_previewed = index;
        if (const auto preview = m_inputs.onPreview) preview(index);
    }

    const bool ended = input.device == ScrollInput::Device::fluidGesture &&
                       (input.phase == ScrollPhase::ended || input.phase == ScrollPhase::cancelled) &&
                       input.momentumPhase == ScrollPhase::none;
    // Each event cancels the earlier timer, so a wheel gesture ends one cooldown after its last
    // step.
    if (m_wheelEnd) m_scheduler.cancel(*m_wheelEnd);
    m_wheelEnd.reset();
    if (ended) {
        end();
    } else if (input.device == ScrollInput::Device::wheel) {
        m_wheelEnd = m_scheduler.scheduleAfter(std::chrono::nanoseconds(PagedScrollState::snapCooldown), [this] {
            m_wheelEnd.reset();
            end();
        });
    }
}

void PagedScrollOverlay::followPager() {
    if (m_inGesture && m_inputs.state) m_previewed = m_inputs.state->currentIndex();
}

void PagedScrollOverlay::end() {
    PagedScrollState* state = m_inputs.state;
    // Cleared first, or the registration below would still count a gesture as running.
    m_inGesture = false;
    if (!state) return;
    const int index = state->currentIndex();
    state->setPosition(index);
    state->setLastSnappedIndex(index);
    state->setActive(false);
    // A gesture that outlived the hover lets the dock's scrolling go now.
    registerOrClear();
    if (const auto commit = m_inputs.onCommit) commit(index);
}

} // namespace quayline
