#include "panels/RerideController.h"

#include "core/DebugLogger.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

RerideController::RerideController(platform::Platform& platform, QuaylineService& quaylineService,
                                   KeyboardInputRouter& keyboardInputRouter)
    : m_platform(platform)
    , m_quaylineService(quaylineService)
    , m_keyboardInputRouter(keyboardInputRouter) {}

RerideController::~RerideController() = default;

void RerideController::start() {
    const bool enabled = SettingsStore::read(SettingsKeys::enableReride());
    DebugLogger::log(QStringLiteral("[Reride] start"),
                     QStringLiteral("enabled=%1").arg(enabled ? QStringLiteral("true") : QStringLiteral("false")));
    if (m_subscribed) return;
    m_subscribed = true;
}

void RerideController::stop() {
    m_subscribed = false;
}

} // namespace quayline
