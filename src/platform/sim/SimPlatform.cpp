#include "platform/sim/SimPlatform.h"

#include "platform/sim/SimAppLifecycle.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimHapticFeedback.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimScriptRunner.h"
#include "platform/sim/SimStatusItem.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimUpdater.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

namespace platform::sim {

Platform::Facilities createFacilities(const FileLocations& locations) {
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
    facilities.systemDock = std::make_unique<SimSystemDock>();
    facilities.scriptRunner = std::make_unique<SimScriptRunner>();
    facilities.audioHardware = std::make_unique<SimAudioHardware>();
    facilities.hapticFeedback = std::make_unique<SimHapticFeedback>();
    facilities.permissions = std::make_unique<SimPermissions>();
    facilities.fileViewer = std::make_unique<SimFileViewer>();
    facilities.processTable = std::make_unique<SimProcessTable>();
    facilities.desktopEntries =
        std::make_unique<DesktopEntries>(QStringList{locations.roots().dataHome + QStringLiteral("/applications")});
    return facilities;
}

} // namespace platform::sim
