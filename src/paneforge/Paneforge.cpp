#include "paneforge/Paneforge.h"

#include <atomic>

namespace paneforge {
namespace {
std::atomic<Paneforge*> sharedInstance{nullptr};
}

Paneforge::Paneforge(platform::Platform& platform)
    : m_platform(platform) {}

Paneforge::~Paneforge() {
    Paneforge* self = this;
    sharedInstance.compare_exchange_strong(self, nullptr);
}

Paneforge* Paneforge::shared() {
    return sharedInstance.load();
}

void Paneforge::setShared(Paneforge* instance) {
    sharedInstance.store(instance);
}

void Paneforge::setBadgePollInterval(double seconds) {
    m_badgePollInterval = seconds;
}

// Badge tracking is off until the window package reads badges.
void Paneforge::startBadgePolling() {}

void Paneforge::stopBadgePolling() {}

void Paneforge::startTracking() {
    m_tracking = true;
}

void Paneforge::stopTracking() {
    m_tracking = false;
}

} // namespace paneforge
