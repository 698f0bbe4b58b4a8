#pragma once

#include "platform/Platform.h"
#include "platform/AccessoryBatteries.h"
#include "platform/SystemMonitors.h"

#include <memory>

namespace platform {

// The backend's system counters: the kernel's under `locations`' roots for x11, scripted ones for sim (its processes
// those of `processes`, the simulated desktop's table, which outlives them). Nothing is opened or read until the first read.
std::shared_ptr<SystemMonitors> createSystemMonitors(Backend backend, const FileLocations& locations,
                                                     const ProcessTable* processes = nullptr);

// The backend's accessory batteries: UPower's and BlueZ's on the system bus for x11, scripted ones for sim. Nothing
// is asked until the first read.
std::shared_ptr<AccessoryBatteries> createAccessoryBatteries(Backend backend);

} // namespace platform
