#include "dock/icon/IconAppearanceMonitor.h"

namespace quayline {

IconAppearanceMonitor::IconAppearanceMonitor(platform::Platform& platform)
    : m_platform(platform) {}

IconAppearanceMonitor::~IconAppearanceMonitor() = default;

// The probe itself comes with the dock icons, which are the ones that follow the icon appearance.
void IconAppearanceMonitor::start() {
    if (m_hasWindow) return;
    m_hasWindow = true;
}

void IconAppearanceMonitor::dropWindow() {
    m_hasWindow = false;
}

} // namespace quayline
