#include "platform/SystemMonitorsFactory.h"

#include "platform/sim/SimSystemMonitors.h"
#include "platform/x11/KernelSystemMonitors.h"

namespace platform {

std::shared_ptr<SystemMonitors> createSystemMonitors(Backend backend, const FileLocations& locations) {
    if (backend == Backend::sim) return std::make_shared<sim::SimSystemMonitors>();
    return std::make_shared<x11::KernelSystemMonitors>(QStringLiteral("/proc"), QStringLiteral("/sys"),
                                                       locations.mountTableFile(), locations.homeDirectory());
}

} // namespace platform
