#include "dock/DockPresenceMonitor.h"

namespace quayline {

DockPresenceMonitor::DockPresenceMonitor(platform::Platform& platform)
    : m_platform(platform) {}

DockPresenceMonitor::~DockPresenceMonitor() = default;

// No dock steps aside until the docks have windows.
void DockPresenceMonitor::refresh() {
    ++m_refreshCount;
}

} // namespace quayline
