/*
 * Turns pointer events into presses, clicks, long presses, right clicks and hovers, and reports
 * the outcome through the tile's hooks. Button events go to both gestures; the long-press gesture
 * works on m_press and calls back into the press, click and long-press handlers. Enter and leave
 * go through m_gate, whose decision drives activateHover or its undoing, and activation then
 * schedules the panel. The click and hover paths share m_hoverActivated: once set, no hover panel
 * opens until the hover ends. Callbacks read m_inputs when they run, so setInputs takes effect
 * without rewiring them.
 */
#include "dock/cells/WidgetStackInput.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "kit/DockPointerEvent.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <chrono>

namespace quayline {

WidgetStackInput::WidgetStackInput(platform::Platform& platform, Inputs inputs)
    : m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_rightClick([this] {
        if (m_inputs.hooks.togglePanel) m_inputs.hooks.togglePanel();
    })
    , m_hoverEntryWork(platform.scheduler())
    , m_hoverDeactivateWork(platform.scheduler())
    , m_hoverWorkItem(platform.scheduler())
    , m_pressTicker(platform, [this] {
        // The tile is told before the spring is tested, so the frame on which the spring comes to
        // rest is drawn too.
        if (m_inputs.hooks.pressChanged) m_inputs.hooks.pressChanged();
        return isPressMoving();
    }) {
    m_pressTicker.setClock(frameClock());
    rebuildLongPress();
}

WidgetStackInput::~WidgetStackInput() = default;

void WidgetStackInput::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    m_pressTicker.setClock(frameClock());
    rebuildLongPress();
}

platform::FrameClock& WidgetStackInput::frameClock() const {
    // What moves on a bar runs on the bar's frame clock.
    return m_inputs.magnificationCoordinator ? m_inputs.magnificationCoordinator->frameClock()
                                             : m_platform.frameClock(QString());
}

double WidgetStackInput::now() const {
    return std::chrono::duration<double>(m_platform.clock().monotonicNow()).count();
}

// The constructor's call finds m_longPress null and builds it whatever the delay, which lets
// pointerEvent use the pointer without a check.
void WidgetStackInput::rebuildLongPress() {
    // A press in progress keeps its gesture; the next one gets the new delay.
    if (m_press.isPressed || (m_longPress && m_longPressDelay == m_inputs.settings.longPressDelay)) return;
    m_longPressDelay = m_inputs.settings.longPressDelay;
    m_longPress = std::make_unique<DockLongPressModifier>(
        m_platform.scheduler(), m_platform.clock(), m_press, m_longPressDelay, [this] { handleClick(); },
        [this] { handleLongPress(); });
    m_longPress->setOnChange([this] { pressBindingsChanged(); });
}

bool WidgetStackInput::pointerEvent(const DockPointerEvent& event, const QRectF& bounds) {
    using Kind = DockPointerEvent::Kind;
    if (event.kind == Kind::enter || event.kind == Kind::leave) {
        handleHover(event.kind == Kind::enter);
        return false;
    }
    // Both gestures see the event: |= does not short-circuit, so a press taken by the first is not
    // hidden from the second.
    bool taken = false;
    m_longPress->setBounds(bounds);
    taken |= m_longPress->pointerEvent(event);
    m_rightClick.setBounds(bounds);
    taken |= m_rightClick.pointerEvent(event);
    return taken;
}

// m_press also carries didLongPress, so a change is not always a press or a release. Comparing
// with m_wasPressed lets only those two through, and the spring is not restarted in mid-press.
void WidgetStackInput::pressBindingsChanged() {
    if (m_press.isPressed != m_wasPressed) handlePressing(m_press.isPressed);
}

void WidgetStackInput::handlePressing(bool pressing) {
    m_wasPressed = pressing;
    if (pressing && m_inputs.hooks.dismissDeckHint) m_inputs.hooks.dismissDeckHint();
    // The didLongPress of an ended press is cleared on the next turn by the long-press gesture itself.
    const std::optional<double> response = DockAnimationSpeed::response(pressResponse, DockAnimationSpeed::current());
    if (response)
        m_pressSpring.animateTo(pressing ? 1.0 : 0.0, *response, pressDamping, now());
    else
        m_pressSpring.jumpTo(pressing ? 1.0 : 0.0);
    if (m_inputs.hooks.pressChanged) m_inputs.hooks.pressChanged();
    if (isPressMoving()) m_pressTicker.start();
}

double WidgetStackInput::pressScale() const {
    // The spring's value is 0 at rest and 1 when pressed: 0 gives a scale of 1, 0.5 gives 0.96 and
    // 1 gives 0.92.
    return 1 + (pressedScale - 1) * m_pressSpring.value(now());
}

bool WidgetStackInput::isPressMoving() const {
    return m_pressSpring.isMoving(now());
}

void WidgetStackInput::handleLongPress() {
    const Hooks& h = m_inputs.hooks;
    // A press that belongs to a reorder drag of this tile opens nothing.
    if (h.isBeingDragged && h.isBeingDragged()) return;
    // Showing the panel tells whether there is one: a panel is built once per press.
    m_press.didLongPress = true;
    // The flag is set before the hook runs, so code reached from showPanel already sees it. It
    // goes back to false when no panel opened, and the release can then still count as a click.
    if (!h.showPanel || !h.showPanel()) m_press.didLongPress = false;
}

void WidgetStackInput::handleClick() {
    const Hooks& h = m_inputs.hooks;
    if (m_press.didLongPress || (h.isBeingDragged && h.isBeingDragged())) return;
    // A click is never followed by the hover panel.
    m_hoverWorkItem.cancel();
    // Blocks both scheduling and firing of the hover panel until cancelHoverActivation clears it
    // when the hover ends.
    m_hoverActivated = true;
    const std::optional<QString> typeId = h.activeTypeId ? h.activeTypeId() : std::nullopt;
    if (!typeId) return;
    if (m_inputs.settings.trashClickShowsMenu && *typeId == QLatin1String("trash") && h.hasPanel && h.hasPanel()) {
        if (h.togglePanel) h.togglePanel();
        return;
    }
    if (h.tap) h.tap(*typeId);
}

void WidgetStackInput::handleHover(bool hovering) {
    double entryDelay = 0;
    if (hovering) {
        if (m_inputs.hooks.beginHoverScroll) m_inputs.hooks.beginHoverScroll();
        MagnificationCoordinator* intent =
            m_inputs.hoverIntentCoordinator ? m_inputs.hoverIntentCoordinator : m_inputs.magnificationCoordinator;
        // The sweep test is asked only while the gate is inactive; coming back to a tile still
        // active is no new entry.
        if (!m_gate.isActive() && intent && intent->noteHoverEntry()) entryDelay = sweepEntryDelay;
        // With a hover-intent coordinator the answer above does not matter: the entry delay is
        // 0.16 s. Without one it is 0.16 s or 0, as noteHoverEntry decided.
        if (m_inputs.hoverIntentCoordinator) entryDelay = sweepEntryDelay;
    }
    applyHoverDecision(m_gate.hoverChanged(hovering, entryDelay, exitDelay));
}

void WidgetStackInput::applyHoverDecision(const DockHoverDecision& decision) {
    // handleHover began the hover scroll as soon as the pointer came in, before any entry delay,
    // so an entry cancelled before activation has to end it here.
    if (decision.kind == DockHoverDecision::Kind::cancelEntry && m_inputs.hooks.endHoverScroll)
        m_inputs.hooks.endHoverScroll();
    m_gate.apply(
        decision, m_hoverEntryWork, m_hoverDeactivateWork, [this] { activateHover(); },
        [this] {
            deactivateHover();
            cancelHoverActivation();
        });
}

void WidgetStackInput::activateHover() {
    m_isHovered = true;
    if (m_inputs.hooks.hoverChanged) m_inputs.hooks.hoverChanged(true);
    // This hook has already run once on entry, so it must bear being called twice for one hover.
    if (m_inputs.hooks.beginHoverScroll) m_inputs.hooks.beginHoverScroll();
    if (m_inputs.hooks.prefetchWeather) m_inputs.hooks.prefetchWeather();
    scheduleHoverActivation();
}

void WidgetStackInput::deactivateHover() {
    if (m_isHovered) {
        m_isHovered = false;
        if (m_inputs.hooks.hoverChanged) m_inputs.hooks.hoverChanged(false);
    }
    if (m_inputs.hooks.endHoverScroll) m_inputs.hooks.endHoverScroll();
}

QString WidgetStackInput::hoverCategory(const QString& typeId) {
    return typeId == QLatin1String("trash") ? QStringLiteral("trash") : QStringLiteral("widgets");
}

void WidgetStackInput::scheduleHoverActivation() {
    const WidgetStackSettings& s = m_inputs.settings;
    const Hooks& h = m_inputs.hooks;
    const QString typeId = h.activeTypeId ? h.activeTypeId().value_or(QString()) : QString();
    if (!s.hoverToActivate || s.hoverActivateExcludedCategories.count(hoverCategory(typeId)) > 0) return;
    if (typeId == QLatin1String("controlPanelActions") && !s.controlPanelHoverToActivate) return;
    if (!h.hasPanel || !h.hasPanel() || m_hoverActivated) return;
    const bool instant = s.instantHoverWhenPanelOpen && h.anyPanelShown && h.anyPanelShown();
    // A delay of 0 still uses the work item, so the instant case goes through the same tests in
    // fireHoverActivation.
    m_hoverWorkItem.schedule(instant ? 0.0 : s.hoverActivateDelay, [this] { fireHoverActivation(); });
}

void WidgetStackInput::fireHoverActivation() {
    if (!m_isHovered || m_hoverActivated) return;
    m_hoverActivated = true;
    if (m_inputs.hooks.showPanel) m_inputs.hooks.showPanel();
}

void WidgetStackInput::cancelHoverActivation() {
    m_hoverWorkItem.cancel();
    m_hoverActivated = false;
}

void WidgetStackInput::suppressHoverActivation() {
    m_hoverWorkItem.cancel();
    m_hoverActivated = true;
}

void WidgetStackInput::handleDisappear() {
    // Skips the 0.06 s exit delay that a leave goes through. Clearing m_hoverActivated afterwards
    // lets the next hover open the panel again.
    m_gate.dropAtOnce(m_hoverEntryWork, m_hoverDeactivateWork);
    cancelHoverActivation();
}

} // namespace quayline
