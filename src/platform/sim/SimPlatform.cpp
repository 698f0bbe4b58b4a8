#include "platform/sim/SimPlatform.h"

#include "platform/sim/SimAppLifecycle.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimStatusItem.h"
#include "platform/sim/SimUpdater.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

namespace platform::sim {

Platform::Facilities createFacilities(const FileLocations&) {
    Platform::Facilities facilities;
    auto time = std::make_shared<VirtualTime>();
    facilities.clock = std::make_unique<VirtualClock>(time);
    facilities.scheduler = std::make_unique<VirtualScheduler>(time);
    facilities.workspace = std::make_unique<SimWorkspace>();
    facilities.displays = std::make_unique<SimDisplays>();
    facilities.appLifecycle = std::make_unique<SimAppLifecycle>();
    facilities.statusItem = std::make_unique<SimStatusItem>();
    facilities.updater = std::make_unique<SimUpdater>();
    facilities.appearance = std::make_unique<SimAppearance>();
    return facilities;
}

} // namespace platform::sim
