#include "dock/ScreenCoordinator.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "dock/DockNavController.h"
#include "dock/DockPresenceMonitor.h"
#include "dock/NativeDockMissionControlHider.h"
#include "platform/Platform.h"
#include "widgets/media/MediaServiceProtocol.h"

#include <QMetaObject>

namespace quayline {

ScreenCoordinator::ScreenCoordinator(platform::Platform& platform, MediaServiceProtocol& mediaService,
                                     AudioDeviceServiceProtocol& audioService, QuaylineService& quaylineService,
                                     KeyboardInputRouter& keyboardInputRouter)
    : m_platform(platform)
    , m_mediaService(mediaService)
    , m_audioService(audioService)
    , m_quaylineService(quaylineService)
    , m_keyboardInputRouter(keyboardInputRouter)
    , m_dockNavController(std::make_unique<DockNavController>(platform, keyboardInputRouter))
    , m_presenceMonitor(std::make_unique<DockPresenceMonitor>(platform)) {
    m_mediaService.activate();
    // Stable screen identifiers are recomputed after every configuration change, before anyone reads them.
    connect(&m_platform.displays(), &platform::Displays::displaysChanged, this,
            [] { ScreenIdentity::advanceScreenConfigurationGeneration(); });
    DebugLogger::log(QStringLiteral("[Screen] init"),
                     QStringLiteral("screens=%1").arg(m_platform.displays().displays().size()));
    // Queued on this object: nothing runs when the coordinator is gone by then.
    QMetaObject::invokeMethod(this, &ScreenCoordinator::setupWindows, Qt::QueuedConnection);
}

ScreenCoordinator::~ScreenCoordinator() = default;

// Dock windows come with the dock window subsystem; the coordinator owns none yet.
void ScreenCoordinator::setupWindows() {}

void ScreenCoordinator::teardownWindows() {
    DebugLogger::log(QStringLiteral("[Screen] teardownWindows"),
                     QStringLiteral("closing %1 windows").arg(m_windowCount));
    m_windowCount = 0;
}

void ScreenCoordinator::collapseAllShelves() {}

} // namespace quayline
