#include "platform/SystemMonitorsFactory.h"

#include "platform/sim/SimSystemMonitors.h"
#include "platform/x11/ProcSystemMonitors.h"

namespace platform {

std::shared_ptr<SystemMonitors> createSystemMonitors(Backend backend) {
    if (backend == Backend::sim) return std::make_shared<sim::SimSystemMonitors>();
    return std::make_shared<x11::ProcSystemMonitors>(QStringLiteral("/proc"));
}

} // namespace platform
