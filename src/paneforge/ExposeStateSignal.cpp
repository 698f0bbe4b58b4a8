#include "paneforge/ExposeStateSignal.h"

#include "paneforge/WindowStash.h"
#include "platform/Platform.h"

#include <QPointer>

namespace paneforge {

namespace {
constexpr double spaceCreationQuietTime = 0.25;
}

ExposeStateSignal::ExposeStateSignal(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform) {}

ExposeStateSignal::~ExposeStateSignal() = default;

void ExposeStateSignal::start() {
    if (m_notifier) return;
    QPointer<ExposeStateSignal> self(this);
    m_notifier = SkyLightConnectionNotifier::create(
        m_platform.connectionNotifier(), {SkyLightEvent::exposeTransitionBegan, SkyLightEvent::dockExposeStateChanged},
        [self](SkyLightEvent event, const QByteArray&) {
            if (self) self->handleEvent(event);
        });
}

void ExposeStateSignal::stop() {
    m_notifier.reset();
}

void ExposeStateSignal::handleEvent(SkyLightEvent event) {
    if (event == SkyLightEvent::exposeTransitionBegan) {
        const WindowStash::SpaceCreationActivity activity = WindowStash::spaceCreationActivity(m_platform);
        if (activity.inFlight > 0) return;
        if (activity.hasFinished &&
            WindowStash::absoluteTime(m_platform) - activity.lastFinished < spaceCreationQuietTime)
            return;
        Q_EMIT events(ExposeEvent::transitionBegan);
    } else if (event == SkyLightEvent::dockExposeStateChanged) {
        Q_EMIT events(ExposeEvent::stateChanged);
    }
}

} // namespace paneforge
