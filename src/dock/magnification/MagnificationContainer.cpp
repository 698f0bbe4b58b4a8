/*
 * Turns an element's appearance, movement and departure into register, update and unregister calls
 * on the coordinator, and routes the values that come back. appear stores the measured frame and
 * registers, or leaves the slot waiting until geometryChanged brings a usable centre. The
 * callbacks built in registerAt capture shared pointers rather than the container, so they hold up
 * after it is gone. The id, the owner id and the generation of the last registration together name
 * what a withdrawal may remove.
 */
#include "dock/magnification/MagnificationContainer.h"

#include "dock/magnification/MagnificationLayerHostView.h"

#include <cmath>

namespace quayline {

MagnificationContainer::MagnificationContainer(Inputs inputs)
    : m_inputs(std::move(inputs))
    , m_coordinator(m_inputs.coordinator) {
    *m_nearestSink = m_inputs.nearestSink;
    m_layerProxy->dockPosition = m_inputs.dockPosition;
}

MagnificationContainer::Inputs MagnificationContainer::Inputs::hosted(QString id, double iconSize,
                                                                      DockPosition dockPosition,
                                                                      MagnificationCoordinator* coordinator,
                                                                      MagnificationCoordinator::SlotRegion region,
                                                                      bool magnifies, int slotSpan) {
    Inputs inputs;
    inputs.id = std::move(id);
    inputs.iconSize = iconSize;
    inputs.dockPosition = dockPosition;
    inputs.coordinator = coordinator;
    inputs.slotSpan = slotSpan;
    inputs.region = region;
    inputs.magnifies = magnifies;
    return inputs;
}

// registerAt sets the intended id and disappear clears it, so an element that has already
// disappeared is not withdrawn again and its sink hears nothing twice.
MagnificationContainer::~MagnificationContainer() {
    if (m_intendedSlotId) disappear();
}

bool MagnificationContainer::horizontal() const {
    return m_inputs.dockPosition == DockPosition::bottom || m_inputs.dockPosition == DockPosition::top;
}

double MagnificationContainer::measuredCenter() const {
    return horizontal() ? m_measuredFrame.center().x() : m_measuredFrame.center().y();
}

// Gives the length beyond half an icon, because the coordinator adds half an icon to each slot
// itself. A span of 2 with 48 point icons is 2 * 48 + 4 = 100 long and gives (100 - 48) / 2 = 26;
// a span of 1 gives 0. Flexible content narrower than an icon gives a negative value: 20 wide
// gives -14, and 24 - 14 = 10 is half of 20.
double MagnificationContainer::halfWidth(bool withMeasuredFrame) const {
    if (!m_inputs.flexibleContent) return (slotLength(m_inputs.slotSpan, m_inputs.iconSize) - m_inputs.iconSize) / 2;
    if (!withMeasuredFrame) return 0;
    const double extent = horizontal() ? m_measuredFrame.width() : m_measuredFrame.height();
    return (extent - m_inputs.iconSize) / 2;
}

void MagnificationContainer::appear(const QRectF& measuredFrame) {
    m_measuredFrame = measuredFrame;
    registerIfMeasured();
}

void MagnificationContainer::registerIfMeasured() {
    if (m_measuredFrame.width() >= 1 && m_measuredFrame.height() >= 1) {
        m_needsRegistration = false;
        registerAt(true, m_inputs.centerAxisOverride.value_or(measuredCenter()));
        return;
    }
    m_needsRegistration = true;
}

void MagnificationContainer::registerAt(bool withMeasuredFrame, double center) {
    const double half = halfWidth(withMeasuredFrame);
    // Recorded even without a coordinator, so that setInputs can tell the element is on screen
    // when a coordinator arrives later.
    m_intendedSlotId = m_inputs.id;
    if (!m_coordinator) {
        m_registrationGeneration = 0;
        return;
    }
    const std::shared_ptr<MagnificationTransforms> transforms = m_transforms;
    // Flexible content gets no proxy here, so its values go to the transforms whether or not a
    // host is attached.
    const std::shared_ptr<MagnificationLayerProxy> proxy = m_inputs.flexibleContent ? nullptr : m_layerProxy;
    const std::shared_ptr<std::function<void(bool)>> sink = m_nearestSink;
    auto onUpdate = [transforms, proxy, sink](double scale, double nudge, double tilt, bool isNearest) {
        // Asked at each delivery rather than once at registration, so a host attached or detached
        // later switches the path without a new registration.
        if (proxy && proxy->hostView()) {
            proxy->scale = scale;
            proxy->nudge = nudge;
            proxy->tilt = tilt;
            if (isNearest == proxy->isNearest) {
                proxy->apply(false);
                return;
            }
            proxy->setNearest(isNearest);
            proxy->apply(false);
            if (*sink) (*sink)(isNearest);
            return;
        }
        // Values back at rest land exactly, even when the step to them is below the publishing steps.
        bool force = false;
        // With a delivered scale of 1, a rendered scale of 1.0005 sets force, while 1.00005 with
        // nudge and tilt at 0 does not.
        if (std::abs(scale - 1) < 0.001 && std::abs(nudge) < 0.01 && std::abs(tilt) < 0.01)
            force = std::abs(transforms->renderScale() - 1) > 0.0001 || std::abs(transforms->renderNudge()) > 0.001 ||
                    std::abs(transforms->renderTilt()) > 0.001;
        transforms->update(scale, nudge, tilt, force);
        if (isNearest != transforms->isNearest()) {
            transforms->setNearest(isNearest);
            if (*sink) (*sink)(isNearest);
        }
    };
    auto onBounce = [transforms, proxy](double offset, double rotation) {
        if (proxy && proxy->hostView()) {
            proxy->bounceOffset = offset;
            proxy->bounceRotation = rotation;
            proxy->apply(false);
            return;
        }
        transforms->updateBounce(offset, rotation);
    };
    auto onEaseToRest = [transforms, proxy] {
        if (proxy && proxy->hostView()) {
            proxy->easeToRest();
            return;
        }
        transforms->reset();
    };
    // A view that tracks its own transform draws through its node's transform, as a layer host does.
    auto hitWhereDrawn = [proxy] { return !proxy || proxy->hostView(); };
    // The returned generation has to go with the later withdrawal: the coordinator ignores an
    // unregister call whose generation is not the one it holds for this owner.
    m_registrationGeneration = m_coordinator->registerSlot(
        m_inputs.id, m_ownerID, center, half, m_inputs.region, m_inputs.magnifies, m_inputs.flexibleContent,
        std::move(onUpdate), std::move(onBounce), std::move(onEaseToRest), std::move(hitWhereDrawn));
}

void MagnificationContainer::withdraw() {
    if (m_coordinator) m_coordinator->unregisterSlot(m_inputs.id, m_ownerID, m_registrationGeneration);
}

void MagnificationContainer::geometryChanged(const QRectF& measuredFrame) {
    m_measuredFrame = measuredFrame;
    const double measured = measuredCenter();
    const double center = m_inputs.centerAxisOverride.value_or(measured);
    // A measured centre of exactly 0 counts as geometry that has not arrived yet. The test uses
    // the measured value and not the override, so an override alone does not end the wait.
    if (m_needsRegistration && measured != 0) {
        m_needsRegistration = false;
        registerAt(false, center);
        return;
    }
    if (!m_coordinator) return;
    if (m_coordinator->isSlotRegistered(m_inputs.id, m_ownerID)) {
        m_coordinator->updateSlotCenter(m_inputs.id, m_ownerID, center);
        return;
    }
    // Brings back a slot the coordinator dropped while the element stayed, but never one the bar retired or
    // another element holds.
    if (measured != 0 && m_intendedSlotId == m_inputs.id && !m_coordinator->hasSlotOwners(m_inputs.id) &&
        !m_coordinator->retiredSlotTombstones().contains(m_inputs.id))
        registerAt(false, center);
}

// Clearing the intended id closes the path by which geometryChanged brings back a dropped slot.
// The coordinator removes a slot without calling its update callback, so the nearest flags have to
// be taken down here and the sink told once, whichever of the two paths carried the flag.
void MagnificationContainer::disappear() {
    m_intendedSlotId.reset();
    withdraw();
    const bool wasNearest = m_layerProxy->isNearest || m_transforms->isNearest();
    if (m_layerProxy->isNearest) m_layerProxy->setNearest(false);
    m_transforms->setNearest(false);
    if (wasNearest && *m_nearestSink) (*m_nearestSink)(false);
}

// Works from the widest change to the narrowest. A new coordinator or id returns early, because
// registering hands over all the other values too; a size change falls through, since the
// magnifies flag or the override may have changed in the same call.
void MagnificationContainer::setInputs(Inputs inputs) {
    const Inputs old = std::exchange(m_inputs, std::move(inputs));
    *m_nearestSink = m_inputs.nearestSink;
    m_layerProxy->dockPosition = m_inputs.dockPosition;
    // Only an element on screen (registered or waiting for its geometry) registers again.
    const bool shown = m_intendedSlotId.has_value() || m_needsRegistration;
    if (m_inputs.coordinator != m_coordinator.data()) {
        // m_inputs already holds the new values, so the old registration can be found only under
        // the old id.
        if (m_coordinator) m_coordinator->unregisterSlot(old.id, m_ownerID, m_registrationGeneration);
        m_coordinator = m_inputs.coordinator;
        if (shown) registerIfMeasured();
        return;
    }
    if (old.id != m_inputs.id) {
        if (m_coordinator) m_coordinator->unregisterSlot(old.id, m_ownerID, m_registrationGeneration);
        if (!shown) return;
        m_intendedSlotId = m_inputs.id;
        registerIfMeasured();
        return;
    }
    if (old.iconSize != m_inputs.iconSize || old.slotSpan != m_inputs.slotSpan) {
        if (m_needsRegistration)
            registerIfMeasured();
        else if (m_coordinator)
            m_coordinator->updateSlotHalfWidth(m_inputs.id, m_ownerID, halfWidth(true));
    }
    // The flag reaches the coordinator only through registerAt, so a change needs a withdrawal and
    // a fresh registration.
    if (old.magnifies != m_inputs.magnifies) {
        withdraw();
        if (shown) registerIfMeasured();
        return;
    }
    // An override that is taken away puts the slot back at its last measured centre.
    if (old.centerAxisOverride != m_inputs.centerAxisOverride && m_coordinator &&
        m_coordinator->isSlotRegistered(m_inputs.id, m_ownerID))
        m_coordinator->updateSlotCenter(m_inputs.id, m_ownerID, m_inputs.centerAxisOverride.value_or(measuredCenter()));
}

} // namespace quayline
