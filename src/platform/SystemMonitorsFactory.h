#pragma once

#include "platform/Platform.h"
#include "platform/SystemMonitors.h"

#include <memory>

namespace platform {

// The backend's system counters: /proc for x11, scripted ones for sim. Nothing is opened or read until the
// first read.
std::shared_ptr<SystemMonitors> createSystemMonitors(Backend backend, const FileLocations& locations);

} // namespace platform
