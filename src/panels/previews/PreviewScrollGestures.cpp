/*
 * Turns wheel steps and trackpad swipes over a preview strip into window actions on the card under
 * the pointer. The tracker passes each event to handleScroll, which fires at once for a wheel step
 * and sums the deltas of a swipe until they pass a threshold. fire() then applies the cool-down,
 * picks the up or down action by sign and looks up the card again. Sums, the fired flag and the
 * last fire time live in a shared box that the caller may supply.
 */
#include "panels/previews/PreviewScrollGestures.h"

#include "dock/bar/ScrollWheelTracker.h"
#include "platform/Clock.h"

#include <QWidget>

#include <cmath>

namespace quayline {

PreviewScrollGestures::PreviewScrollGestures(const platform::Clock& clock, Inputs inputs)
    : m_clock(clock)
    , m_inputs(std::move(inputs)) {
    if (!m_inputs.state) m_inputs.state = std::make_shared<MutableBox<PreviewScrollGestureState>>();
}

bool PreviewScrollGestures::wantsTracker(const PreviewConfiguration& configuration) {
    return configuration.scrollUpAction != PreviewScrollAction::none ||
           configuration.scrollDownAction != PreviewScrollAction::none;
}

ScrollWheelTracker* PreviewScrollGestures::install(QWidget& strip, const platform::Clock& clock, Inputs inputs) {
    if (inputs.scrollUpAction == PreviewScrollAction::none && inputs.scrollDownAction == PreviewScrollAction::none)
        return nullptr;
    // The handler's shared pointer is what keeps the gestures alive after this function returns;
    // the tracker itself is a child of the strip.
    auto gestures = std::make_shared<PreviewScrollGestures>(clock, std::move(inputs));
    auto* tracker = new ScrollWheelTracker(&strip, &strip);
    tracker->update(DockPosition::bottom, false,
                    [gestures](const ScrollEvent& event) { return gestures->handleScroll(event); });
    return tracker;
}

std::optional<WindowPreview> PreviewScrollGestures::targetCard() const {
    // The key-hovered id comes first. Once it is set, the other hover source is not asked, even
    // when no visible card has that id.
    std::optional<QString> id = m_inputs.keyHoveredPreviewId ? m_inputs.keyHoveredPreviewId->value : std::nullopt;
    if (!id && m_inputs.hoveredPreviewId) id = m_inputs.hoveredPreviewId();
    if (!id || !m_inputs.visiblePreviews) return std::nullopt;
    for (const WindowPreview& preview : m_inputs.visiblePreviews())
        if (preview.id == *id) return preview;
    return std::nullopt;
}

bool PreviewScrollGestures::handleScroll(const ScrollEvent& event) {
    PreviewScrollGestureState& state = m_inputs.state->value;
    // Momentum after a swipe that fired belongs to that swipe.
    if (event.momentumPhase != ScrollPhase::none) return state.firedThisGesture;
    if (!targetCard()) return false;
    // Undoes the direction setting so that the sign follows the device: an inverted delta of -30
    // becomes 30 and picks the scroll-up action.
    const auto physical = [&event](double delta) { return event.isDirectionInvertedFromDevice ? -delta : delta; };
    switch (event.phase) {
    case ScrollPhase::none:
        if (std::abs(event.scrollingDeltaY) <= wheelThreshold) return false;
        fire(physical(event.scrollingDeltaY));
        return true;
    case ScrollPhase::began:
        state.cumulativeDeltaX = state.cumulativeDeltaY = 0;
        state.firedThisGesture = false;
        return true;
    case ScrollPhase::ended:
    // The fired flag is left as it is until the next gesture begins, because the momentum events
    // that follow still read it.
    case ScrollPhase::cancelled:
        state.cumulativeDeltaX = state.cumulativeDeltaY = 0;
        return true;
    default:
        break;
    }
    state.cumulativeDeltaY += event.scrollingDeltaY;
    state.cumulativeDeltaX += event.scrollingDeltaX;
    // The vertical sum must also outweigh the horizontal one: 40 down against 50 sideways does not
    // fire, however low the threshold.
    if (!state.firedThisGesture && std::abs(state.cumulativeDeltaY) > gestureThreshold &&
        std::abs(state.cumulativeDeltaY) > std::abs(state.cumulativeDeltaX)) {
        // Set before firing, so a swipe is spent even when the cool-down turns it away.
        state.firedThisGesture = true;
        fire(physical(state.cumulativeDeltaY));
    }
    return true;
}

void PreviewScrollGestures::fire(double amount) {
    PreviewScrollGestureState& state = m_inputs.state->value;
    const double now = m_clock.monotonicSeconds();
    if (state.lastFireTime && now - *state.lastFireTime <= coolDown) return;
    const std::optional<PreviewAction> action =
        previewAction(amount > 0 ? m_inputs.scrollUpAction : m_inputs.scrollDownAction);
    if (!action) return;
    const std::optional<WindowPreview> target = targetCard();
    if (!target) return;
    // The time is noted only here, so a scroll without an action or a card starts no cool-down.
    state.lastFireTime = now;
    if (m_inputs.performCardAction) m_inputs.performCardAction(*action, *target);
}

} // namespace quayline
