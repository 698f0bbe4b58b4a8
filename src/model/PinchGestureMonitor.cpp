#include "model/PinchGestureMonitor.h"

#include "core/HapticFeedback.h"

#include <QCoreApplication>
#include <QEvent>
#include <QNativeGestureEvent>
#include <QObject>

namespace quayline {
namespace {

class GestureEventFilter : public QObject {
public:
    explicit GestureEventFilter(PinchGestureMonitor& monitor)
        : m_monitor(monitor) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::NativeGesture) m_monitor.handleEvent(receiver, event);
        return false;
    }

private:
    PinchGestureMonitor& m_monitor;
};

} // namespace

PinchGestureMonitor::PinchGestureMonitor() = default;

PinchGestureMonitor::~PinchGestureMonitor() {
    if (m_eventFilter && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(m_eventFilter.get());
}

PinchGestureMonitor& PinchGestureMonitor::shared() {
    static PinchGestureMonitor monitor;
    return monitor;
}

void PinchGestureMonitor::registerActions(Guard guard, Action pinchIn, Action pinchOut) {
    m_needsUnregister = false;
    m_pendingGuard = std::move(guard);
    m_pendingPinchIn = std::move(pinchIn);
    m_pendingPinchOut = std::move(pinchOut);
    if (m_eventFilter)
        setListening(true);
    else
        startListening();
}

void PinchGestureMonitor::startListening() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return; // nothing delivers gestures without an application; the next register tries again
    m_eventFilter = std::make_unique<GestureEventFilter>(*this);
    application->installEventFilter(m_eventFilter.get());
    setListening(true);
}

void PinchGestureMonitor::setListening(bool listening) {
    m_listening = listening;
}

void PinchGestureMonitor::unregister() {
    if (m_isGestureActive) {
        m_needsUnregister = true;
        return;
    }
    m_pendingGuard = nullptr;
    m_pendingPinchIn = nullptr;
    m_pendingPinchOut = nullptr;
    if (m_eventFilter) setListening(false);
}

void PinchGestureMonitor::handleEvent(QObject* receiver, QEvent* event) {
    if (!m_listening || event->type() != QEvent::NativeGesture) return;
    // A gesture reaches the window first and is then passed on to its widgets: take it once.
    if (!receiver || !receiver->isWindowType()) return;
    const auto* gesture = static_cast<const QNativeGestureEvent*>(event);
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        handleGesture(phaseBegan, 0);
        break;
    case Qt::EndNativeGesture:
        handleGesture(phaseEnded, 0);
        break;
    case Qt::ZoomNativeGesture:
        handleGesture(0, gesture->value());
        break;
    default:
        break; // rotation, swipes, pans and smart zoom are not pinches
    }
}

void PinchGestureMonitor::handleGesture(quint32 phase, double delta) {
    if (phase & phaseBegan) {
        m_accumulator = 0;
        m_fired = false;
        m_isGestureActive = true;
        m_activeGuard = m_pendingGuard;
        m_activePinchIn = m_pendingPinchIn;
        m_activePinchOut = m_pendingPinchOut;
        return;
    }
    if (phase & (phaseEnded | phaseCancelled)) {
        m_accumulator = 0;
        m_fired = false;
        m_isGestureActive = false;
        m_activeGuard = nullptr;
        m_activePinchIn = nullptr;
        m_activePinchOut = nullptr;
        if (m_needsUnregister) {
            m_needsUnregister = false;
            m_pendingGuard = nullptr;
            m_pendingPinchIn = nullptr;
            m_pendingPinchOut = nullptr;
            if (m_eventFilter) setListening(false);
        }
        return;
    }
    if (!m_isGestureActive || m_fired || (!m_activePinchIn && !m_activePinchOut)) return;
    m_accumulator += delta;
    Action* action = nullptr;
    if (m_accumulator < -threshold)
        action = &m_activePinchIn;
    else if (m_accumulator > threshold)
        action = &m_activePinchOut;
    else
        return;
    m_fired = true;
    // A refused gesture is used up silently: no feedback and no second chance until it ends.
    if (m_activeGuard && !m_activeGuard()) return;
    HapticFeedback::performLevelChange();
    // A copy: the closure may unregister or register anew while it runs.
    const Action run = *action;
    if (run) run();
}

} // namespace quayline
