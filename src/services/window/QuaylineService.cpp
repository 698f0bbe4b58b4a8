#include "services/window/QuaylineService.h"

#include "paneforge/Paneforge.h"
#include "services/window/NativeDockMenuReader.h"

namespace quayline {

QuaylineService::QuaylineService(platform::Platform& platform)
    : m_platform(platform)
    , m_nativeDockMenu(std::make_unique<NativeDockMenuReader>(platform)) {}

QuaylineService::~QuaylineService() = default;

void QuaylineService::configurePaneforge() {
    if (m_isTrackingActive) return;
    if (auto* paneforge = paneforge::Paneforge::shared()) paneforge->startTracking();
    setTrackingActive(true);
    startTracking();
}

void QuaylineService::startTracking() {
    m_subscribed = true;
}

void QuaylineService::stopTracking() {
    m_subscribed = false;
    if (auto* paneforge = paneforge::Paneforge::shared()) paneforge->stopTracking();
}

// Overlap avoidance arrives with the window service's window handling.
void QuaylineService::reconcileDockOverlapForAllWindows() {}

void QuaylineService::setTrackingActive(bool active) {
    if (m_isTrackingActive == active) return;
    m_isTrackingActive = active;
    Q_EMIT isTrackingActiveChanged(active);
}

} // namespace quayline
