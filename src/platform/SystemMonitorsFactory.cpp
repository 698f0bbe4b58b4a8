/*
 * Chooses by backend between the scripted sources and the ones that read the real machine, and
 * hands each out through its shared interface, so callers need not know which they hold.
 */
#include "platform/SystemMonitorsFactory.h"

#include "platform/sim/SimAccessoryBatteries.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimSystemMonitors.h"
#include "platform/x11/DBusAccessoryBatteries.h"
#include "platform/x11/KernelSystemMonitors.h"

namespace platform {

std::shared_ptr<SystemMonitors> createSystemMonitors(Backend backend, const FileLocations& locations,
                                                     const ProcessTable* processes) {
    if (backend == Backend::sim) {
        auto monitors = std::make_shared<sim::SimSystemMonitors>();
        // The cast gives null when `processes` is null, its default, or another kind of table, and
        // that null is what gets attached.
        monitors->attachProcessTable(dynamic_cast<const sim::SimProcessTable*>(processes));
        return monitors;
    }
    return std::make_shared<x11::KernelSystemMonitors>(locations.procDirectory(), locations.sysDirectory(),
                                                       locations.mountTableFile(), locations.homeDirectory(),
                                                       locations.diskLabelsDirectory());
}

std::shared_ptr<AccessoryBatteries> createAccessoryBatteries(Backend backend) {
    if (backend == Backend::sim) return std::make_shared<sim::SimAccessoryBatteries>();
    // Qt shares one system bus connection per process, so this opens no private one.
    return std::make_shared<x11::DBusAccessoryBatteries>(QDBusConnection::systemBus());
}

} // namespace platform
